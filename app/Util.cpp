#include "app/Util.h"

#include <wx/filename.h>

#include <algorithm>
#include <limits>

namespace {

bool isSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// Reads a decimal integer the way "%d" of formatted input does: leading white
// space, an optional sign, at least one digit. Reading starts at pos and looks
// at no character at or after end. Returns false when no digit is found; pos
// is then unchanged. Values beyond the int range are clamped.
bool readInt(const wxString& text, size_t& pos, size_t end, long long& value)
{
    end = std::min(end, text.length());
    size_t i = pos;
    while (i < end && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= end || !isDigit(text[i]))
        return false;
    long long v = 0;
    const long long limit = std::numeric_limits<int>::max();
    for (; i < end && isDigit(text[i]); ++i)
        v = std::min(limit + 1, v * 10 + (text[i] - '0'));
    value = negative ? -v : std::min(v, limit);
    pos = i;
    return true;
}

// A plain text-to-integer conversion: 0 when the text holds no number.
long long leadingInt(const wxString& text)
{
    size_t pos = 0;
    long long value = 0;
    return readInt(text, pos, text.length(), value) ? value : 0;
}

// Reads numbers separated by sep; numbers that are missing stay 0.
template <size_t N>
void readSeparatedInts(const wxString& text, size_t pos, wxUniChar sep, long long (&out)[N])
{
    for (long long& v : out)
        v = 0;
    for (size_t n = 0; n < N; ++n) {
        if (!readInt(text, pos, text.length(), out[n]))
            return;
        if (n + 1 < N) {
            if (pos >= text.length() || text[pos] != sep)
                return;
            ++pos;
        }
    }
}

wxString replaceAll(wxString text, const char* what, const wxString& with)
{
    text.Replace(what, with, true);
    return text;
}

bool isPatternLetter(wxUniChar c)
{
    return c == 'H' || c == 'M' || c == 'S' || c == 'm';
}

}  // namespace

wxString colourToText(const wxColour& colour)
{
    return wxString::Format("%d,%d,%d", colour.Red(), colour.Green(), colour.Blue());
}

wxColour textToColour(const wxString& text)
{
    long long rgb[3];
    readSeparatedInts(text, 0, ',', rgb);
    auto low8 = [](long long v) { return static_cast<unsigned char>(v & 0xFF); };
    return wxColour(low8(rgb[0]), low8(rgb[1]), low8(rgb[2]));
}

wxString fontToText(const wxFont& font)
{
    if (!font.IsOk())
        return wxString();
    return wxString::Format("%s:%d:%s:%s:%s", font.GetFaceName(), font.GetPointSize(),
                            font.GetWeight() >= wxFONTWEIGHT_BOLD ? "1" : "0",
                            font.GetUnderlined() ? "1" : "0",
                            font.GetStyle() == wxFONTSTYLE_ITALIC ? "1" : "0");
}

wxFont textToFont(const wxString& text)
{
    if (text.StartsWith("!"))
        return wxNullFont;
    const int colon = text.Find(':');
    const wxString face = colon == wxNOT_FOUND ? text : text.Left(colon);
    long long fields[4];  // size, bold, underlined, italic
    readSeparatedInts(text, colon == wxNOT_FOUND ? text.length() : colon + 1, ':', fields);
    // Font texts also come from preset files that users share: a size the
    // toolkit cannot sensibly render falls back to 12 or is capped.
    int size = fields[0] < 1 ? 12 : static_cast<int>(std::min<long long>(fields[0], 400));
    return wxFont(size, wxFONTFAMILY_DEFAULT,
                  fields[3] == 1 ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                  fields[1] == 1 ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_LIGHT,
                  fields[2] == 1, face, wxFONTENCODING_DEFAULT);
}

int keyNumberOfBinding(const wxString& binding)
{
    const int plus = binding.Find('+', true);
    const wxString number = plus == wxNOT_FOUND ? binding : binding.Mid(plus + 1);
    return static_cast<int>(leadingInt(number));
}

bool isKeyCodeEQString(const wxString& binding, const wxKeyEvent& event)
{
    if (binding.Contains("CTRL") != event.ControlDown())
        return false;
    if (binding.Contains("ALT") != event.AltDown())
        return false;
    if (binding.Contains("SHIFT") != event.ShiftDown())
        return false;
    // Keys without a Latin code arrive with code 0: an empty binding must
    // not take them.
    const int number = keyNumberOfBinding(binding);
    return number > 0 && number == event.GetKeyCode();
}

wxString keyCodeToString(int code)
{
    if (code >= 32 && code <= 127)
        return wxString(wxUniChar(code));
    switch (code) {
    case WXK_LEFT: return L"\u2190";
    case WXK_UP: return L"\u2191";
    case WXK_RIGHT: return L"\u2192";
    case WXK_DOWN: return L"\u2193";
    case WXK_MULTIPLY: return "*";
    case WXK_ADD: return "+";
    case WXK_SUBTRACT: return "-";
    case WXK_DIVIDE: return "/";
    case WXK_NUMPAD_LEFT: return L"NUM \u2190";
    case WXK_NUMPAD_UP: return L"NUM \u2191";
    case WXK_NUMPAD_RIGHT: return L"NUM \u2192";
    case WXK_NUMPAD_DOWN: return L"NUM \u2193";
    case WXK_NUMPAD_MULTIPLY: return "NUM *";
    case WXK_NUMPAD_ADD: return "NUM +";
    case WXK_NUMPAD_SUBTRACT: return "NUM -";
    case WXK_NUMPAD_DIVIDE: return "NUM /";
    default: break;
    }
    if (code >= WXK_F1 && code <= WXK_F24)
        return wxString::Format("F%d", code - WXK_F1 + 1);
    return wxString();
}

int wxKeyToVKey(int code)
{
    switch (code) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return 37;
    case WXK_UP: case WXK_NUMPAD_UP: return 38;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return 39;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return 40;
    case WXK_MULTIPLY: case WXK_NUMPAD_MULTIPLY: return 106;
    case WXK_ADD: case WXK_NUMPAD_ADD: return 107;
    case WXK_SUBTRACT: case WXK_NUMPAD_SUBTRACT: return 109;
    case WXK_DIVIDE: case WXK_NUMPAD_DIVIDE: return 111;
    default: break;
    }
    if (code >= WXK_F1 && code <= WXK_F24)
        return 112 + code - WXK_F1;
    return code;
}

wxString timeToString(int32_t time, const wxString& pattern)
{
    // Hours are not wrapped: a recording of more than 60 hours keeps its hours.
    const int hours = time / 3600000;
    const int minutes = (time / 60000) % 60;
    const int seconds = (time / 1000) % 60;
    const int fraction = time % 1000;
    wxString text = pattern;
    text = replaceAll(text, "HH", wxString::Format("%02d", hours));
    text = replaceAll(text, "H", wxString::Format("%d", hours));
    text = replaceAll(text, "MM", wxString::Format("%02d", minutes));
    text = replaceAll(text, "M", wxString::Format("%d", minutes));
    text = replaceAll(text, "SS", wxString::Format("%02d", seconds));
    text = replaceAll(text, "S", wxString::Format("%d", seconds));
    text = replaceAll(text, "mmm", wxString::Format("%03d", fraction));
    text = replaceAll(text, "mm", wxString::Format("%02d", fraction / 10));
    text = replaceAll(text, "m", wxString::Format("%d", fraction / 100));
    return text;
}

namespace {

// One attempt to match the pattern from the character at begin on. Characters
// outside printable ASCII are passed over without ending the attempt. On a
// match, end is the position after the last consumed character.
bool matchStampAt(const wxString& text, size_t begin, const wxString& pattern,
                  wxString& collected, int32_t& time, size_t& end)
{
    long long hours = 0, minutes = 0, seconds = 0, fraction = 0;
    long long scale = 100;
    size_t pos = begin;
    size_t index = 0;
    collected.clear();
    while (pos < text.length() && index < pattern.length()) {
        const wxUniChar c = text[pos];
        if (c < 32 || c > 126) {
            ++pos;
            continue;
        }
        const wxUniChar p = pattern[index];
        if (!isPatternLetter(p)) {
            if (c != p)
                return false;
            collected += c;
            ++pos;
            ++index;
            continue;
        }
        size_t runEnd = index + 1;
        while (runEnd < pattern.length() && isPatternLetter(pattern[runEnd]))
            ++runEnd;
        for (size_t k = index + 1; k < runEnd; ++k)
            if (pattern[k] == 'm')
                scale /= 10;
        long long value = 0;
        size_t after = pos;
        if (!readInt(text, after, pos + 7, value))
            return false;
        switch (static_cast<char>(p)) {
        case 'H': hours = value; break;
        case 'M': minutes = value; break;
        case 'S': seconds = value; break;
        default: fraction = value; break;
        }
        // The stamp holds the field's first character and every digit
        // directly after it, even past the seven characters read.
        collected += c;
        ++pos;
        while (pos < text.length() && isDigit(text[pos]))
            collected += text[pos++];
        index = runEnd;
    }
    if (index < pattern.length())
        return false;
    const long long ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + scale * fraction;
    if (ms > std::numeric_limits<int32_t>::max() || ms < std::numeric_limits<int32_t>::min())
        return false;  // no valid time: rejected rather than wrapped
    time = static_cast<int32_t>(ms);
    end = pos;
    return true;
}

}  // namespace

int findTimeStamp(const wxString& text, int start, const wxString& pattern,
                  wxString& stamp, int32_t& time)
{
    stamp.clear();
    time = -1;
    if (pattern.empty())
        return -1;
    // A failed attempt is retried from the character after the one where it
    // began, so a doubled opening character does not hide the stamp.
    for (size_t begin = static_cast<size_t>(std::max(start, 0)); begin < text.length(); ++begin) {
        const wxUniChar c = text[begin];
        if (c < 32 || c > 126)
            continue;
        wxString collected;
        int32_t found = 0;
        size_t end = 0;
        if (!matchStampAt(text, begin, pattern, collected, found, end))
            continue;
        collected.Trim(false);
        stamp = collected;
        time = found;
        return static_cast<int>(end - stamp.length());
    }
    return -1;
}

wxString checkAndCreateDir(const wxString& base, const wxString& fallback, const wxString& sub)
{
    if (base.empty() || !wxFileName::DirExists(base))
        return fallback;
    wxString path = base;
    while (path.length() > 1 && path.EndsWith("/"))
        path.RemoveLast();
    path += "/" + sub;
    // One level only: the toolkit's mkdir without the full-path flag.
    if (!wxFileName::DirExists(path) && !wxFileName::Mkdir(path, 0777))
        return fallback;
    wxFileName dir = wxFileName::DirName(path);
    dir.MakeAbsolute();
    dir.Normalize(wxPATH_NORM_DOTS);
    return dir.GetPath();
}
