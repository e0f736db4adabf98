#include "app/PlainUtil.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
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

bool isPatternLetter(wxUniChar c)
{
    return c == 'H' || c == 'M' || c == 'S' || c == 'm';
}

}  // namespace

int hexDigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int readNumber(const wxString& text)
{
    return static_cast<int>(leadingInt(text));
}

bool settingOn(const wxString& text)
{
    return readNumber(text) == 1;
}

wxString colourNumbersToText(const ColourNumbers& colour)
{
    return wxString::Format("%d,%d,%d", colour.red, colour.green, colour.blue);
}

ColourNumbers textToColourNumbers(const wxString& text)
{
    long long rgb[3];
    readSeparatedInts(text, 0, ',', rgb);
    auto low8 = [](long long v) { return static_cast<unsigned char>(v & 0xFF); };
    ColourNumbers colour;
    colour.red = low8(rgb[0]);
    colour.green = low8(rgb[1]);
    colour.blue = low8(rgb[2]);
    return colour;
}

wxString fontFieldsToText(const FontFields& font)
{
    return wxString::Format("%s%s:%d:%s:%s:%s", font.keepSurrounding ? "!" : "", font.face,
                            font.points, font.bold ? "1" : "0", font.underlined ? "1" : "0",
                            font.italic ? "1" : "0");
}

FontFields textToFontFields(const wxString& text)
{
    FontFields font;
    if (text.StartsWith("!")) {
        font.keepSurrounding = true;
        return font;
    }
    const int colon = text.Find(':');
    font.face = colon == wxNOT_FOUND ? text : text.Left(colon);
    long long fields[4];  // size, bold, underlined, italic
    readSeparatedInts(text, colon == wxNOT_FOUND ? text.length() : colon + 1, ':', fields);
    // Font texts also come from preset files that users share: a size the
    // toolkit cannot sensibly render falls back to 12 or is capped.
    font.points = fields[0] < 1 ? 12 : static_cast<int>(std::min<long long>(fields[0], 400));
    font.bold = fields[1] == 1;
    font.underlined = fields[2] == 1;
    font.italic = fields[3] == 1;
    return font;
}

wxString timeToString(int32_t time, const wxString& pattern)
{
    // Hours are not wrapped: a recording of more than 60 hours keeps its hours.
    const int hours = time / 3600000;
    const int minutes = (time / 60000) % 60;
    const int seconds = (time / 1000) % 60;
    const int fraction = time % 1000;
    // In this order, each field of the pattern is replaced by its digits
    // (at least `width` of them); only the fields that occur are written, as
    // the displays write several times a second.
    const struct {
        const char* field;
        int width;
        int value;
    } fields[] = {{"HH", 2, hours},          {"H", 0, hours},          {"MM", 2, minutes},
                  {"M", 0, minutes},         {"SS", 2, seconds},       {"S", 0, seconds},
                  {"mmm", 3, fraction},      {"mm", 2, fraction / 10}, {"m", 0, fraction / 100}};
    wxString text = pattern;
    for (const auto& f : fields) {
        if (text.find(f.field) == wxString::npos)
            continue;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%0*d", f.width, f.value);
        text.Replace(f.field, wxString::FromAscii(digits), true);
    }
    return text;
}

wxString displayTime(int32_t time)
{
    // A negative time's fields are negative each, as the pattern's
    // replacement writes them.
    if (time < 0)
        return timeToString(time, "HH:MM:SS-m");
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d-%d", time / 3600000, (time / 60000) % 60, (time / 1000) % 60,
                  (time % 1000) / 100);
    return wxString::FromAscii(text);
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

bool folderTakesNewFiles(const wxString& folder)
{
    if (folder.empty() || !wxFileName::DirExists(folder))
        return false;
    wxLogNull quiet;  // a refusal is the answer, not an error to report
    const wxString probe = wxFileName::CreateTempFileName(folder + "/.mirel-probe");
    if (probe.empty())
        return false;
    wxRemoveFile(probe);
    return true;
}
