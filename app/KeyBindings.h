// Key-binding texts as data. A binding text is zero or more of the modifier
// words "CTRL+", "ALT+" and "SHIFT+" (the key-binding picker writes them in
// this order), then the toolkit's key code in decimal: Ctrl+Shift+S is
// "CTRL+SHIFT+83". Plain functions without state: safe on any thread.
#pragma once

#include <wx/string.h>

// Modifier flags of a binding or a hot key (they add up).
enum HotkeyModifier {
    HOTKEY_MOD_ALT = 1,
    HOTKEY_MOD_CONTROL = 2,
    HOTKEY_MOD_SHIFT = 4,
};

// The key number of a binding text: the decimal number after the last "+"
// (the whole text without "+"), read as readNumber does; 0 when there is none.
int keyNumberOfBinding(const wxString& binding);
// The modifier flags whose words the binding holds.
int modifiersOfBinding(const wxString& binding);
// True when each of the words "CTRL", "ALT", "SHIFT" is present exactly when
// that modifier flag is set, and the key number equals the key code. A
// binding without a key number (or with 0) never matches.
bool bindingMatches(const wxString& binding, int modifiers, int keyCode);

// A key press as the toolkit reports it: the key code is the key's lowest
// level (letters in capitals), so on a US keyboard Ctrl+plus arrives as 61
// with Shift and Ctrl; the character is what the key typed with its
// modifiers ('+' there), 0 when it typed no plain ASCII character.
struct KeyPress {
    int keyCode;
    int modifiers;
    int character;
};
// bindingMatches on the key code; failing that, a binding that names a
// character matches the key that typed it on the user's layout (the Shift
// that the character took is part of the character) and the number pad's
// key for it: "CTRL+43" takes Ctrl+plus on every layout and Ctrl with the
// pad's plus.
bool bindingMatchesPress(const wxString& binding, const KeyPress& press);

// The readable name of a toolkit key code; empty for keys that cannot be bound.
wxString keyCodeToString(int code);
// Toolkit key code to the virtual-key number that the system-wide hot keys
// report (arrows, arithmetic keys, F1 to F24 converted; others unchanged).
int wxKeyToVKey(int code);
// The readable form of a binding, as the picker shows it and messages quote
// it: the text before the last "+", that "+" when the text is not empty, then
// the key's name. "CTRL+SHIFT+83" reads "CTRL+SHIFT+S", "348" reads "F9".
wxString readableBinding(const wxString& binding);

// Whether the binding may be grabbed for the whole display. A key that types
// or edits text (a letter, a digit, a sign, space, the arrows, ...) would be
// taken from every program, so it needs Ctrl or Alt (Shift alone still
// types); function, keypad and media keys may stand alone.
bool isAllowedGlobalHotkey(const wxString& binding);
