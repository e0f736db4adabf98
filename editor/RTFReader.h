// The reading side of the RTF handler: one pass over the bytes of a document
// that fills a rich-text buffer with paragraphs and styled text runs.
#pragma once

#include <wx/colour.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class RTFReader {
public:
    // Replaces the buffer's content with the document. False, with the
    // buffer left as it was, when the bytes do not begin an RTF document.
    bool read(const std::string& bytes, wxRichTextBuffer& buffer);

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
        bool questionMarkSkipped = false;  // after \uN
        int32_t number = 0;      // saturated at the 32-bit range
        char symbol = 0;
        unsigned byte = 0;       // hex escape
        wxString extra;          // text that a stamp tag or an open tag carries
        int32_t ms = 0;          // stamp tag time
        bool is(const char* n) const { return kind == Control && name == n; }
        bool isNumbered(const char* n) const { return is(n) && hasNumber; }
    };
    enum class FollowUp { None, Pard };

    bool atEnd() const { return pos >= end; }
    int peek() const { return atEnd() ? -1 : static_cast<unsigned char>(*pos); }
    bool nextIsEscapedChar() const;

    Word readTag();
    void readHexOrStampTag(Word& word);
    void readNumber(Word& word);
    void handleWord(const Word& word);
    void handleCharacterWord(const Word& word);
    bool handleStyleWord(const Word& word);
    void handleUnicode(int32_t number);

    void readFontTable();
    void readColourTable();
    void readField();
    bool isStampWord(const std::string& word) const;
    wxString stampOfWord(const std::string& word) const;
    void skipGroup();
    template <class OnWord, class OnChar, class OnBrace>
    void walkGroup(OnWord onWord, OnChar onChar, OnBrace onBrace);
    void skipBinary(int32_t count);

    void push();
    void pop();
    wxRichTextAttr& styleForChange();
    void ensureParagraph();
    void newParagraph();
    void addChar(wxUniChar ch);
    void addText(const wxString& text);
    void flush();
    void finish();

    static wxUniChar ansiChar(unsigned byte);
    wxRichTextAttr defaultCharacterStyle(wxRichTextAttr base) const;

    const char* pos = nullptr;
    const char* end = nullptr;
    wxRichTextBuffer* buffer = nullptr;
    std::vector<wxRichTextAttr> styles;
    size_t overflowDepth = 0;
    wxRichTextParagraph* paragraph = nullptr;
    bool autoParagraph = false;
    wxString pending;
    unsigned highSurrogate = 0;
    int defaultFont = -1;
    FollowUp followUp = FollowUp::None;
    // Fallback bytes (hexadecimal escapes) that stand in for the Unicode
    // character just read, as many as \ucN says (1 unless told otherwise).
    int fallbackLength = 1;
    int fallbackBytes = 0;
    std::map<int, wxString> fonts;
    std::vector<wxColour> colours;
};
