#include "app/TextEncoding.h"

#include <wx/strconv.h>

namespace {

bool startsWith(const std::string& bytes, const char* mark, size_t n)
{
    return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0;
}

// Windows-1252 at 0x80 to 0x9F; the five codes it leaves undefined keep
// their Latin-1 meaning.
const char32_t windows1252High[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
};

// The bytes read as Windows-1252.
wxString decodeWindows1252(const std::string& bytes)
{
    wxString text;
    text.reserve(bytes.size());
    for (const char c : bytes)
        text += wxUniChar(static_cast<wxUint32>(windows1252Char(static_cast<unsigned char>(c))));
    return text;
}

// The length of the well-formed UTF-8 character at bytes[at]: 1 to 4, or 0
// when the bytes there are none (a stray or missing trail byte, an overlong
// form, a surrogate, a code beyond U+10FFFF).
size_t utf8Length(const std::string& bytes, size_t at)
{
    const auto byte = [&](size_t i) { return at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u; };
    const unsigned lead = byte(0);
    const auto trail = [&](size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return trail(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return trail(1, low, high) && trail(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return trail(1, low, high) && trail(2) && trail(3) ? 4 : 0;
    }
    return 0;
}

// The bytes as UTF-8, each byte that is none as the replacement character,
// if the text is UTF-8 for the most part: it holds at least as many
// characters of more than one byte as such broken bytes. Text in a legacy
// code page has its letters in single high bytes, which are nearly never
// well-formed UTF-8.
bool decodeMostlyUTF8(const std::string& bytes, wxString& text, size_t& broken)
{
    std::string mended;
    mended.reserve(bytes.size() + 16);
    size_t wide = 0;
    broken = 0;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = utf8Length(bytes, at);
        if (length == 0) {
            mended += "\xEF\xBF\xBD";
            ++broken;
            ++at;
            continue;
        }
        wide += length > 1;
        mended.append(bytes, at, length);
        at += length;
    }
    if (wide < broken)
        return false;
    text = wxString::FromUTF8(mended.data(), mended.size());
    return true;
}

}  // namespace

wxString decodeText(const std::string& bytes, size_t* replaced)
{
    if (replaced)
        *replaced = 0;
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
    if (!text.empty() || bytes.empty())
        return text;
    size_t broken = 0;
    if (!decodeMostlyUTF8(bytes, text, broken))
        return decodeWindows1252(bytes);
    if (replaced)
        *replaced = broken;
    return text;
}

char32_t windows1252Char(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? windows1252High[byte - 0x80] : byte;
}
