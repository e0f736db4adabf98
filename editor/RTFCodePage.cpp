#include "editor/RTFCodePage.h"

#include "app/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <string>

namespace {

// The Symbol font: its letters are Greek, its other bytes signs, arrows and
// the pieces of tall brackets; ASCII where it keeps the ASCII character.
const char32_t symbolCapitals[] = U"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
const char32_t symbolSmall[] = U"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
const char32_t symbolHigh[] =
    U"€ϒ′≤⁄∞ƒ♣♦♥♠↔←↑→↓"
    U"°±″≥×∝∂•÷≠≡≈…⏐⎯↵"
    U"ℵℑℜ℘⊗⊕∅∩∪⊃⊇⊄⊂⊆∈∉"
    U"∠∇®©™∏√⋅¬∧∨⇔⇐⇑⇒⇓"
    U"◊〈®©™∑⎛⎜⎝⎡⎢⎣⎧⎨⎩⎪"
    U"\uF0F0〉∫⌠⎮⌡⎞⎟⎠⎤⎥⎦⎫⎬⎭\uF0FF";
static_assert(sizeof(symbolCapitals) / sizeof(char32_t) == 27 && sizeof(symbolHigh) / sizeof(char32_t) == 97);
const struct {
    unsigned char byte;
    char32_t code;
} symbolSigns[] = {
    {0x22, U'∀'}, {0x24, U'∃'}, {0x27, U'∋'}, {0x2A, U'∗'}, {0x2D, U'−'},
    {0x40, U'≅'}, {0x5C, U'∴'}, {0x5E, U'⊥'}, {0x60, U'‾'}, {0x7E, U'∼'},
};

// Mac code pages that are Mac Roman but for a few letters of their language.
const struct {
    int codePage;
    unsigned char byte;
    char32_t code;
} macRomanVariants[] = {
    // Romanian
    {10010, 0xAE, U'Ă'}, {10010, 0xAF, U'Ș'}, {10010, 0xBE, U'ă'}, {10010, 0xBF, U'ș'},
    {10010, 0xDE, U'Ț'}, {10010, 0xDF, U'ț'},
    // Icelandic
    {10079, 0xA0, U'Ý'}, {10079, 0xDC, U'Ð'}, {10079, 0xDD, U'ð'}, {10079, 0xDE, U'Þ'},
    {10079, 0xDF, U'þ'}, {10079, 0xE0, U'ý'},
    // Croatian
    {10082, 0xA9, U'Š'}, {10082, 0xAE, U'Ž'}, {10082, 0xB4, U'∆'}, {10082, 0xB9, U'š'},
    {10082, 0xBE, U'ž'}, {10082, 0xC6, U'Ć'}, {10082, 0xC8, U'Č'}, {10082, 0xD0, U'Đ'},
    {10082, 0xD8, 0xF8FF}, {10082, 0xD9, U'©'}, {10082, 0xDE, U'Æ'}, {10082, 0xDF, U'»'},
    {10082, 0xE0, U'–'}, {10082, 0xE6, U'ć'}, {10082, 0xE8, U'č'}, {10082, 0xF0, U'đ'},
    {10082, 0xF9, U'π'}, {10082, 0xFA, U'Ë'}, {10082, 0xFD, U'Ê'}, {10082, 0xFE, U'æ'},
};

char32_t macVariantChar(int codePage, unsigned char byte)
{
    for (const auto& entry : macRomanVariants)
        if (entry.codePage == codePage && entry.byte == byte)
            return entry.code;
    return 0;
}

// The converter of a code page number. The Mac code pages that have a
// converter of their own use it; the East Asian ones are their Windows
// counterparts' encodings, Arabic and Hebrew have their letters where the
// ISO sets have them, Thai is TIS-620 as Windows-874 is, and the rest are
// Mac Roman, the Mac's base.
std::string converterName(int codePage)
{
    switch (codePage) {
    case 65001: return "UTF-8";
    case 10000: return "macintosh";
    case 10001: return "Shift_JIS";
    case 10002: return "Big5";
    case 10003: return "EUC-KR";
    case 10004: return "ISO-8859-6";
    case 10005: return "ISO-8859-8";
    case 10006: return "x-mac-greek";
    case 10007:
    case 10017: return "x-mac-cyrillic";
    case 10008: return "GB2312";
    case 10021: return "windows-874";
    case 10029: return "x-mac-centraleurroman";
    case 10081: return "x-mac-turkish";
    default: break;
    }
    if (codePage > 10000 && codePage <= 10082)
        return "macintosh";
    return "windows-" + std::to_string(codePage);
}

wxString windows1252(unsigned char byte)
{
    return wxString(wxUniChar(static_cast<wxUint32>(windows1252Char(byte))));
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
    UConverter* converter = ucnv_open(converterName(codePage).c_str(), &error);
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
    if (current == symbolFace)
        return symbolChar(byte);
    if (const char32_t variant = macVariantChar(current, byte))
        return wxString(wxUniChar(static_cast<unsigned>(variant)));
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

wxString RTFCodePage::symbolChar(unsigned char byte) const
{
    char32_t code = byte < 0x20 || (byte >= 0x7F && byte < 0xA0) ? 0xF000u + byte : byte;
    if (byte >= 'A' && byte <= 'Z')
        code = symbolCapitals[byte - 'A'];
    else if (byte >= 'a' && byte <= 'z')
        code = symbolSmall[byte - 'a'];
    else if (byte >= 0xA0)
        code = symbolHigh[byte - 0xA0];
    for (const auto& sign : symbolSigns)
        if (sign.byte == byte)
            code = sign.code;
    return wxString(wxUniChar(static_cast<unsigned>(code)));
}
