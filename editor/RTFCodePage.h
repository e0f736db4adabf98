// The characters of an RTF document's \'hh escapes: bytes in the code page
// of the current font (its \cpg or character set) or of the document (a
// Windows, DOS or Mac code page, or UTF-8), one byte per character or, in
// the East Asian code pages, a lead byte and a trail byte for one.
#pragma once

#include <wx/string.h>

#include <map>

struct UConverter;

class RTFCodePage {
public:
    RTFCodePage() = default;
    ~RTFCodePage();
    RTFCodePage(const RTFCodePage&) = delete;
    RTFCodePage& operator=(const RTFCodePage&) = delete;

    // The Windows code page of a font's \fcharsetN (symbol for a symbol
    // font's set); 0 when the character set names none (the default set and
    // unknown ones), so the document's code page holds.
    static int ofCharset(int charset);
    static constexpr int symbol = 42;
    // The Symbol font itself, whose letters show as Greek letters and whose
    // other bytes as mathematical signs and arrows (no Windows code page).
    static constexpr int symbolFace = 43;
    static bool isSymbol(int codePage) { return codePage == symbol || codePage == symbolFace; }
    // Symbol fonts' characters as other programs store them: in the
    // private-use area at 0xF000 and up, byte for byte.
    static bool isSymbolPrivateUse(unsigned code) { return code >= 0xF020 && code <= 0xF0FF; }

    // The code page the next bytes are in; 0 or one that is not known means
    // Windows-1252. A change drops a lead byte still waiting.
    void use(int codePage);
    // The character a byte completes, if any (empty after a lead byte).
    wxString add(unsigned char byte);
    // A lead byte is waiting for its trail byte.
    bool waiting() const { return pending; }
    // Drops a lead byte still waiting: something else came between.
    void reset();

private:
    UConverter* converterOf(int codePage);
    wxString symbolChar(unsigned char byte) const;

    int current = 1252;
    bool pending = false;
    std::map<int, UConverter*> converters;
};
