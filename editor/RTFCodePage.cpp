#include "editor/RTFCodePage.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <string>

namespace {

// The characters of codes 0x80 to 0x9F in the Windows Western code page; the
// five undefined codes keep their Latin-1 meaning.
const unsigned cp1252High[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
};

wxString windows1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return wxString(wxUniChar(cp1252High[byte - 0x80]));
    return wxString(wxUniChar(static_cast<unsigned>(byte)));
}

}  // namespace

RTFCodePage::~RTFCodePage()
{
    for (auto& entry : converters)
        if (entry.second)
            ucnv_close(entry.second);
}

int RTFCodePage::ofCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;    // ANSI: Western, whatever the document's code page
    case 2: return symbol;
    case 128: return 932;   // Japanese
    case 129: return 949;   // Korean
    case 134: return 936;   // simplified Chinese
    case 136: return 950;   // traditional Chinese
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Cyrillic
    case 222: return 874;   // Thai
    case 238: return 1250;  // Central European
    default: return 0;
    }
}

void RTFCodePage::use(int codePage)
{
    if (codePage <= 0)
        codePage = 1252;
    if (codePage == current)
        return;
    reset();
    current = codePage;
}

void RTFCodePage::reset()
{
    if (pending) {
        if (UConverter* converter = converterOf(current))
            ucnv_resetToUnicode(converter);
        pending = false;
    }
}

UConverter* RTFCodePage::converterOf(int codePage)
{
    auto found = converters.find(codePage);
    if (found != converters.end())
        return found->second;
    UErrorCode error = U_ZERO_ERROR;
    const std::string name = codePage == 874 ? "windows-874" : "windows-" + std::to_string(codePage);
    UConverter* converter = ucnv_open(name.c_str(), &error);
    if (U_FAILURE(error))
        converter = nullptr;
    converters[codePage] = converter;
    return converter;
}

wxString RTFCodePage::add(unsigned char byte)
{
    // A symbol font's characters are kept in the private-use area, as other
    // programs keep them, but for its bullet, which lists put before items.
    if (current == symbol)
        return wxString(wxUniChar(byte == 0xB7 ? 0x2022u : 0xF000u + byte));
    UConverter* converter = current == 1252 ? nullptr : converterOf(current);
    // A code page without a converter is read as Windows-1252.
    if (!converter)
        return windows1252(byte);
    UChar units[4];
    UChar* out = units;
    const char* in = reinterpret_cast<const char*>(&byte);
    UErrorCode error = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &out, units + 4, &in, in + 1, nullptr, false, &error);
    if (U_FAILURE(error)) {
        ucnv_resetToUnicode(converter);
        pending = false;
        return wxString();
    }
    pending = out == units && ucnv_toUCountPending(converter, &error) > 0;
    wxString text;
    for (const UChar* unit = units; unit < out; ++unit) {
        if (U16_IS_LEAD(*unit) && unit + 1 < out && U16_IS_TRAIL(unit[1])) {
            text += wxUniChar(static_cast<unsigned>(U16_GET_SUPPLEMENTARY(unit[0], unit[1])));
            ++unit;
        } else if (!U16_IS_SURROGATE(*unit)) {
            text += wxUniChar(static_cast<unsigned>(*unit));
        }
    }
    return text;
}
