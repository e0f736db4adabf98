// The half of the shared text forms that needs no window: numbers in
// settings, time stamps, colours as numbers, font texts as fields, and the
// folder helper. Plain functions without state: safe on any thread. app/Util.h
// includes this header and adds the forms built on toolkit values (wxColour,
// wxFont, wxKeyEvent).
#pragma once

#include <cstdint>
#include <wx/string.h>

// A number in a setting or a field, read as a plain text-to-integer
// conversion does: leading white space, an optional sign, the digits up to
// the first other character; a text without such digits reads as 0. Numbers
// beyond the range of int are held at its ends.
int readNumber(const wxString& text);
// A switch setting is on when its text reads as 1.
bool settingOn(const wxString& text);
// The value of a hexadecimal digit (either case); -1 for any other character.
int hexDigitValue(int c);

// The pattern with H, M, S and m replaced by the parts of the time
// (milliseconds): HH/H hours, MM/M minutes, SS/S seconds, mmm/mm/m fraction.
wxString timeToString(int32_t time, const wxString& pattern);
// The time as the displays and the title show it, HH:MM:SS-m: the text that
// timeToString gives for that pattern, made without searching the pattern,
// as it is made several times at every tenth of a second of playback.
wxString displayTime(int32_t time);
// Finds the first stamp of the pattern in the text at or after start. Returns
// its index and sets stamp and time (ms); -1, "" and -1 when there is none.
// A caller walking a text continues at the result plus the stamp's length.
int findTimeStamp(const wxString& text, int start, const wxString& pattern,
                  wxString& stamp, int32_t& time);

// A colour as its three numbers.
struct ColourNumbers {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};
// Colour text: "r,g,b" in decimal.
wxString colourNumbersToText(const ColourNumbers& colour);
// Reads three numbers separated by ","; each is taken modulo 256. Missing
// numbers read as 0.
ColourNumbers textToColourNumbers(const wxString& text);

// A font text "face:points:bold:underlined:italic" (flags "1" or "0") as
// its fields. A text beginning with "!" keeps the surrounding font.
struct FontFields {
    bool keepSurrounding = false;
    wxString face;
    int points = 12;
    bool bold = false;
    bool underlined = false;
    bool italic = false;
};
wxString fontFieldsToText(const FontFields& font);
// A size below 1 reads as 12, one above 400 as 400; a flag is on only when
// it is 1. The fields after "!" are not read.
FontFields textToFontFields(const wxString& text);

// The folder base/sub, made when missing; the fallback, unchanged, when the
// base does not exist or the folder cannot be made. No trailing separator.
wxString checkAndCreateDir(const wxString& base, const wxString& fallback, const wxString& sub);

// True when a new file can be made in the folder: tried with a file that is
// removed again at once, since access rights alone do not tell (read-only
// mounts, root, network shares).
bool folderTakesNewFiles(const wxString& folder);
