/*
 * Splits binding texts into a key number and modifier flags and decides from them whether a key
 * press fits and whether a hot key may be global. A press goes through bindingMatchesPress, which
 * tries at most two readings of it, each compared by bindingMatches. wxKeyToVKey takes no binding:
 * its results follow another numbering and must not be compared with a binding's number.
 */
#include "app/KeyBindings.h"

#include "app/PlainUtil.h"

int keyNumberOfBinding(const wxString& binding)
{
    // Searching from the end skips the signs between modifiers: in "CTRL+SHIFT+83" it finds index
    // 10, and the text from index 11 on is "83".
    const int plus = binding.Find('+', true);
    return readNumber(plus == wxNOT_FOUND ? binding : binding.Mid(plus + 1));
}

int modifiersOfBinding(const wxString& binding)
{
    int modifiers = 0;
    if (binding.Contains("ALT"))
        modifiers |= HOTKEY_MOD_ALT;
    if (binding.Contains("CTRL"))
        modifiers |= HOTKEY_MOD_CONTROL;
    if (binding.Contains("SHIFT"))
        modifiers |= HOTKEY_MOD_SHIFT;
    return modifiers;
}

bool bindingMatches(const wxString& binding, int modifiers, int keyCode)
{
    // The mask drops any other bits of the press, so only these three flags can make the
    // comparison fail.
    const int all = HOTKEY_MOD_ALT | HOTKEY_MOD_CONTROL | HOTKEY_MOD_SHIFT;
    if (modifiersOfBinding(binding) != (modifiers & all))
        return false;
    // Keys without a Latin code arrive with code 0: an empty binding must
    // not take them.
    const int number = keyNumberOfBinding(binding);
    return number > 0 && number == keyCode;
}

namespace {

// The character of the number pad's arithmetic keys, 0 for any other key.
int padCharacter(int code)
{
    switch (code) {
    case WXK_NUMPAD_ADD: return '+';
    case WXK_NUMPAD_SUBTRACT: return '-';
    case WXK_NUMPAD_MULTIPLY: return '*';
    case WXK_NUMPAD_DIVIDE: return '/';
    default: return 0;
    }
}

}  // namespace

bool bindingMatchesPress(const wxString& binding, const KeyPress& press)
{
    if (bindingMatches(binding, press.modifiers, press.keyCode))
        return true;
    // The pad's plus has its own key code, so a binding to 43 misses it above and is tried again
    // here. Shift still counts, as the pad's sign does not need it.
    const int pad = padCharacter(press.keyCode);
    if (pad != 0)
        return bindingMatches(binding, press.modifiers, pad);
    const int c = press.character;
    // Only printable ASCII (33 to 126) counts. A character equal to the key code was already
    // compared, with its Shift.
    const bool otherCharacter = c > ' ' && c < 127 && c != press.keyCode;
    // A letter's binding holds its capital as key code: the small letter
    // is that key already.
    if (!otherCharacter || (c >= 'a' && c <= 'z'))
        return false;
    // On a US keyboard Ctrl+plus has flags 6 and character 43. Without Shift the flags are 2,
    // which fits "CTRL+43".
    return bindingMatches(binding, press.modifiers & ~HOTKEY_MOD_SHIFT, c);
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
    // F1 to F24 become 112 to 135, so F9 gives 112 + 8 = 120.
    if (code >= WXK_F1 && code <= WXK_F24)
        return 112 + code - WXK_F1;
    return code;
}

namespace {

bool isKeypadKey(int code)
{
    switch (code) {
    case WXK_MULTIPLY: case WXK_ADD: case WXK_SUBTRACT: case WXK_DECIMAL: case WXK_DIVIDE:
        return true;
    default:
        // The range relies on the toolkit numbering its pad keys in one run; it takes in the pad's
        // arrows too.
        return code >= WXK_NUMPAD0 && code <= WXK_NUMPAD_DIVIDE;
    }
}

bool isMediaKey(int code)
{
    return code >= WXK_BROWSER_BACK && code <= WXK_LAUNCH_F;
}

}  // namespace

bool isAllowedGlobalHotkey(const wxString& binding)
{
    const int code = keyNumberOfBinding(binding);
    if (code <= 0)
        return false;
    if ((code >= WXK_F1 && code <= WXK_F24) || isKeypadKey(code) || isMediaKey(code))
        return true;
    // Shift alone leaves 4 & 3 = 0 and is refused.
    return (modifiersOfBinding(binding) & (HOTKEY_MOD_CONTROL | HOTKEY_MOD_ALT)) != 0;
}

wxString readableBinding(const wxString& binding)
{
    const int plus = binding.Find('+', true);
    const wxString modifiers = plus == wxNOT_FOUND ? wxString() : binding.Left(plus);
    const wxString text = modifiers.empty() ? wxString() : modifiers + "+";
    return text + keyCodeToString(keyNumberOfBinding(binding));
}
