#include "app/TextEncoding.h"

#include <wx/strconv.h>

namespace {

bool startsWith(const std::string& bytes, const char* mark, size_t n)
{
    return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0;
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
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}
