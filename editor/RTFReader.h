// The reading side of the RTF handler: one pass over the bytes of a document
// that fills a rich-text buffer with paragraphs and styled text runs.
#pragma once

#include "editor/RTFCodePage.h"

#include <wx/colour.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class RTFReader {
public:
    // Replaces the buffer's content with the document. False, with the
    // buffer left as it was, when the bytes do not begin an RTF document.
    // A UTF-8 byte-order mark before the document is passed over.
    bool read(const std::string& bytes, wxRichTextBuffer& buffer);
    // The last document ended with groups still open: it was cut short, and
    // the buffer holds what could be read of it.
    bool endedEarly() const { return cutShort; }

    // Told now and then during a read how many of the bytes are read; when
    // it answers false the read stops there and returns false (the buffer
    // then holds what was read so far). A long read shows its progress and
    // can be cancelled this way.
    using Progress = std::function<bool(size_t done, size_t total)>;
    void setProgress(Progress progress) { onProgress = std::move(progress); }
    static constexpr size_t progressStep = 1 << 16;

    // Limits that keep hostile input cheap: style copies kept for nested
    // groups (deeper groups share the innermost style), point sizes, and
    // the length of the words and numbers taken from the file.
    static constexpr size_t maxStyleDepth = 256;
    static constexpr int minPointSize = 1;
    static constexpr int maxPointSize = 1638;
    static constexpr size_t maxWordLength = 32;
    static constexpr size_t maxFieldWordLength = 1024;
    static constexpr size_t maxStampTagLength = 256;

private:
    struct Word {
        enum Kind { None, Control, Symbol, Hex, StampTag } kind = None;
        std::string name;        // control word, lower case
        bool hasNumber = false;
        int32_t number = 0;      // saturated at the 32-bit range
        char symbol = 0;
        unsigned byte = 0;       // hex escape
        wxString extra;          // text that a stamp tag or an open tag carries
        int32_t ms = 0;          // stamp tag time
        bool is(const char* n) const { return kind == Control && name == n; }
        bool isNumbered(const char* n) const { return is(n) && hasNumber; }
    };
    // What each open group keeps besides its style: how many characters
    // stand in for a Unicode character (\ucN, 1 unless told otherwise), the
    // code page of its font's character set (0: the document's), and
    // whether its text is hidden (\v).
    struct Group {
        int fallbackLength = 1;
        int codePage = 0;
        bool hidden = false;
    };
    // A list item's numbering as older word processors write it.
    struct Numbering {
        enum Kind { None, Bullet, Number } kind = None;
        std::string format = "pndec";
        int32_t start = 1;
        wxString before, after;
        int codePage = 0;
    };
    // The current paragraph is open, or has been ended by a paragraph word
    // or a table cell's end with the next paragraph not begun yet.
    enum class Ended { No, ByPar, ByCell };

    bool atEnd() const { return pos >= end; }
    bool goesOn();
    int peek() const { return atEnd() ? -1 : static_cast<unsigned char>(*pos); }
    bool nextIsEscapedChar() const;
    bool nextIsWord(const char* name) const;

    Word readTag();
    void readHexOrStampTag(Word& word);
    void readNumber(Word& word);
    void handleWord(const Word& word);
    void handleCharacterWord(const Word& word);
    bool handleSymbolWord(const Word& word);
    static bool handleSymbolWordInto(const Word& word, wxString& text);
    void handleStyleWord(const Word& word);
    bool handleUnicode(int32_t number);
    wxString symbolFontChar(unsigned unit);
    void skipAnsiForm();
    static bool isFallbackChar(const Word& word);
    bool takeFallback();

    void readFontTable();
    void readColourTable();
    void readField();
    size_t stampStart(const std::string& word) const;
    wxString stampOfWord(const std::string& word) const;
    void readNumbering();
    void applyNumbering(const Numbering& numbering);
    bool paragraphIsBlank() const;
    static wxString numberText(int32_t number, const std::string& format);
    void skipGroup();
    template <class OnWord, class OnChar, class OnBrace>
    void walkGroup(OnWord onWord, OnChar onChar, OnBrace onBrace);
    void skipBinary(int32_t count);

    void push();
    void pop();
    wxRichTextAttr& styleForChange();
    void ensureParagraph();
    void newParagraph();
    void appendParagraph();
    void endParagraph(Ended by, bool opensGroup);
    void resetParagraph(bool opensGroup);
    void beginListText();
    void endListText();
    void addChar(wxUniChar ch);
    void addText(const wxString& text);
    void flush();
    void finish();

    wxString hexChar(unsigned byte, int codePage);
    int currentCodePage() const;
    int codePageOfFont(int number) const;
    wxRichTextAttr defaultCharacterStyle(wxRichTextAttr base) const;

    Progress onProgress;
    const char* begin = nullptr;
    const char* nextReport = nullptr;
    const char* pos = nullptr;
    const char* end = nullptr;
    wxRichTextBuffer* buffer = nullptr;
    std::vector<wxRichTextAttr> styles;
    size_t overflowDepth = 0;
    wxRichTextParagraph* paragraph = nullptr;
    bool autoParagraph = false;
    Ended ended = Ended::No;
    bool groupJustOpened = false;
    wxString pending;
    unsigned highSurrogate = 0;
    int defaultFont = -1;
    // Characters that stand in for the Unicode character just read (a
    // letter, a hexadecimal escape or a control symbol each), still to be
    // dropped.
    int fallbackLeft = 0;
    std::vector<Group> groups;
    int footnotes = 0;
    std::map<int, wxString> fonts;
    std::map<int, int> fontCodePages;
    int documentCodePage = 0;  // \ansicpgN, \mac, \pc, \pca
    RTFCodePage hexBytes;
    bool cutShort = false;
    // The group depth of a list item's marker being read (0: none), whether
    // that marker begins its paragraph, and whether the paragraph holds
    // nothing but the marker yet.
    size_t listTextDepth = 0;
    bool listMarkerBegins = false;
    bool listMarkerOnly = false;
    // The numbering of the last numbered item, its number, and whether the
    // current paragraph has a numbering.
    Numbering lastNumbering;
    int32_t lastNumber = 0;
    bool paragraphNumbered = false;
    std::vector<wxColour> colours;
};
