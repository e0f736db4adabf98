#include "app/TextEncoding.h"

#include <wx/strconv.h>

namespace {

bool startsWith(const std::string& bytes, const char* mark, size_t n)
{
    return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0;
}

// Windows-1252 at 0x80 to 0x9F; 0 where the code page defines no character
// (0x81, 0x8D, 0x8F, 0x90, 0x9D), which are then read as Latin-1.
const wchar_t windows1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// The bytes read as Windows-1252, the undefined five as Latin-1.
wxString decodeWindows1252(const std::string& bytes)
{
    wxString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool high = byte >= 0x80 && byte < 0xA0 && windows1252High[byte - 0x80] != 0;
        text += wxUniChar(high ? windows1252High[byte - 0x80] : byte);
    }
    return text;
}

}  // namespace

wxString decodeText(const std::string& bytes)
{
    struct Mark { const char* bytes; size_t size; wxFontEncoding encoding; };
    static const Mark marks[] = {
        {"\x00\x00\xFE\xFF", 4, wxFONTENCODING_UTF32BE},
        {"\xFF\xFE\x00\x00", 4, wxFONTENCODING_UTF32LE},
        {"\xEF\xBB\xBF", 3, wxFONTENCODING_UTF8},
        {"\xFE\xFF", 2, wxFONTENCODING_UTF16BE},
        {"\xFF\xFE", 2, wxFONTENCODING_UTF16LE},
    };
    for (const Mark& mark : marks) {
        if (!startsWith(bytes, mark.bytes, mark.size))
            continue;
        wxCSConv conv(mark.encoding);
        const std::string body = bytes.substr(mark.size);
        return wxString(body.data(), conv, body.size());
    }
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = decodeWindows1252(bytes);
    return text;
}
