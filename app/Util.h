// The shared text forms of key bindings, colours, fonts and time stamps, and
// the folder helper. Plain functions without state: safe on any thread
// (the font and colour ones only build toolkit values).
#pragma once

#include <cstdint>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/string.h>

// Colour text: "r,g,b" in decimal.
wxString colourToText(const wxColour& colour);
// Reads three numbers separated by ","; each is taken modulo 256. Missing
// numbers read as 0. The colour is opaque.
wxColour textToColour(const wxString& text);

// Font text: "face:points:bold:underlined:italic", flags "1" or "0".
wxString fontToText(const wxFont& font);
// A text beginning with "!" keeps the surrounding font: wxNullFont.
// Otherwise bold or light weight, italic or normal style, underlined or not.
wxFont textToFont(const wxString& text);

// True when the key event matches the binding text: each of the words
// "CTRL", "ALT", "SHIFT" present exactly when that modifier is down, and the
// number after the last "+" equal to the key code. A binding without a key
// number (or with 0) never matches.
bool isKeyCodeEQString(const wxString& binding, const wxKeyEvent& event);
// The key number of a binding text: the decimal number after the last "+"
// (the whole text without "+"), 0 when there is none.
int keyNumberOfBinding(const wxString& binding);
// The readable name of a toolkit key code; empty for keys that cannot be bound.
wxString keyCodeToString(int code);
// Toolkit key code to the virtual-key number that the system-wide hot keys
// report (arrows, arithmetic keys, F1 to F24 converted; others unchanged).
int wxKeyToVKey(int code);

// The pattern with H, M, S and m replaced by the parts of the time
// (milliseconds): HH/H hours, MM/M minutes, SS/S seconds, mmm/mm/m fraction.
wxString timeToString(int32_t time, const wxString& pattern);
// Finds the first stamp of the pattern in the text at or after start. Returns
// its index and sets stamp and time (ms); -1, "" and -1 when there is none.
// A caller walking a text continues at the result plus the stamp's length.
int findTimeStamp(const wxString& text, int start, const wxString& pattern,
                  wxString& stamp, int32_t& time);

// The folder base/sub, made when missing; the fallback, unchanged, when the
// base does not exist or the folder cannot be made. No trailing separator.
wxString checkAndCreateDir(const wxString& base, const wxString& fallback, const wxString& sub);
