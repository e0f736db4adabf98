// Key-binding texts as data.
#include "app/KeyBindings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mireltest::utf8;

// Runs tables of binding texts through the functions that match, take apart, name and judge them.
// A binding is a row of modifier words and a decimal key number, joined by plus signs, as in
// CTRL+SHIFT+83. The functions are called directly with plain values, without a window or shared
// state, so the tests can run in any order.
TEST(BindingMatches, ModifiersMustBeExactlyAsBound)
{
    struct Case {
        const char* binding;
        int modifiers;
        int code;
        bool matches;
    };
    // The order of the words does not count, but the set does: CTRL+83 fails when Shift is held as
    // well, and a bare 83 fails when Ctrl is.
    const Case cases[] = {
        {"CTRL+SHIFT+83", HOTKEY_MOD_CONTROL | HOTKEY_MOD_SHIFT, 'S', true},
        {"SHIFT+CTRL+83", HOTKEY_MOD_CONTROL | HOTKEY_MOD_SHIFT, 'S', true},
        {"CTRL+83", HOTKEY_MOD_CONTROL | HOTKEY_MOD_SHIFT, 'S', false},
        {"CTRL+83", HOTKEY_MOD_CONTROL, 'S', true},
        {"83", HOTKEY_MOD_CONTROL, 'S', false},
        {"83", 0, 'S', true},
        {"348", 0, WXK_F9, true},
        {"348", HOTKEY_MOD_ALT, WXK_F9, false},
        {"ALT+48", HOTKEY_MOD_ALT, '0', true},
        {"ALT+48", 0, '0', false},
        {"ALT+315", HOTKEY_MOD_ALT, WXK_UP, true},
        {"CTRL+ALT+SHIFT+65", HOTKEY_MOD_CONTROL | HOTKEY_MOD_ALT | HOTKEY_MOD_SHIFT, 'A', true},
        {"ctrl+83", HOTKEY_MOD_CONTROL, 'S', false},   // the words are case-sensitive
        {"CTRL+83", HOTKEY_MOD_CONTROL, 'T', false},
        {" 83", 0, 'S', true},              // read like a plain text-to-integer conversion
        {"83abc", 0, 'S', true},
        // No key number, or 0: never a match, not even for keys without a
        // Latin code, which arrive with key code 0.
        {"", 0, 0, false},
        {"CTRL+", HOTKEY_MOD_CONTROL, 0, false},
        {"0", 0, 0, false},
        {"ALT+x", HOTKEY_MOD_ALT, 0, false},
    };
    // EXPECT lets every row run after a failure; the message names the binding, code and modifiers
    // because the rows have no names.
    for (const Case& c : cases)
        EXPECT_EQ(bindingMatches(c.binding, c.modifiers, c.code), c.matches)
            << c.binding << " vs code " << c.code << " with modifiers " << c.modifiers;
}

// A press also carries the character it types, because the key for a character differs between
// layouts.
TEST(BindingMatchesPress, CharacterBindingsTakeTheKeyThatTypesThemOnAnyLayout)
{
    struct Case {
        const char* name;
        const char* binding;
        // Key code, held modifiers and typed character, in this order; the character is 0 when
        // none is known.
        KeyPress press;
        bool matches;
    };
    const int ctrl = HOTKEY_MOD_CONTROL, shift = HOTKEY_MOD_SHIFT;
    // CTRL+43 asks for a plus. On a US layout the press is the key '=' with Ctrl and Shift typing
    // '+', which matches although Shift is not bound, since Shift was needed to type it. Letters
    // are stricter: Ctrl+Shift+B is not CTRL+66, so both can be bound apart. With character 0 only
    // key code and modifiers are left, and '=' is not 43.
    const Case cases[] = {
        {"UsPlusIsShiftedEquals", "CTRL+43", {'=', ctrl | shift, '+'}, true},
        {"UsEqualsIsNoPlus", "CTRL+43", {'=', ctrl, '='}, false},
        {"GermanPlusKey", "CTRL+43", {'+', ctrl, '+'}, true},
        {"PadPlus", "CTRL+43", {WXK_NUMPAD_ADD, ctrl, 0}, true},
        {"PadMinus", "CTRL+45", {WXK_NUMPAD_SUBTRACT, ctrl, 0}, true},
        {"PadPlusWithoutCtrl", "CTRL+43", {WXK_NUMPAD_ADD, 0, 0}, false},
        {"PadPlusBoundAsItself", "CTRL+388", {WXK_NUMPAD_ADD, ctrl, 0}, true},
        {"ShiftedEqualsBoundAsPicked", "CTRL+SHIFT+61", {'=', ctrl | shift, '+'}, true},
        {"GermanShiftedPlusIsAsterisk", "CTRL+43", {'+', ctrl | shift, '*'}, false},
        {"CtrlShiftLetterIsNoCtrlLetter", "CTRL+66", {'B', ctrl | shift, 'B'}, false},
        {"SmallLetterIsTheCapitalsKey", "CTRL+66", {'B', ctrl, 'b'}, true},
        {"NoCharacterKeepsTheKeyCode", "CTRL+43", {'=', ctrl | shift, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bindingMatchesPress(c.binding, c.press), c.matches) << c.name;
}

// A text without a plus is read as a number from its start. A missing number gives 0, the value
// that bindingMatches refuses in every case.
TEST(KeyNumberOfBinding, NumberAfterTheLastPlus)
{
    EXPECT_EQ(keyNumberOfBinding("CTRL+SHIFT+83"), 83);
    EXPECT_EQ(keyNumberOfBinding("348"), 348);
    EXPECT_EQ(keyNumberOfBinding("ALT+"), 0);
    EXPECT_EQ(keyNumberOfBinding(""), 0);
}

TEST(KeyCodeToString, NamesOfBindableKeys)
{
    // The function keys run without a gap from 340 (F1) to 363 (F24), so 348 is F9 and 364, just
    // past the end, has no name. An empty name is the answer for keys such as Escape and Tab. The
    // escaped bytes are arrows in UTF-8, hence the conversion before comparing.
    const std::pair<int, const char*> cases[] = {
        {13, ""}, {65, "A"}, {32, " "}, {48, "0"}, {127, "\x7F"}, {126, "~"},
        {348, "F9"}, {340, "F1"}, {363, "F24"}, {364, ""},
        {314, "\xE2\x86\x90"}, {315, "\xE2\x86\x91"}, {316, "\xE2\x86\x92"}, {317, "\xE2\x86\x93"},
        {334, "*"}, {335, "+"}, {337, "-"}, {339, "/"},
        {376, "NUM \xE2\x86\x90"}, {379, "NUM \xE2\x86\x93"},
        {387, "NUM *"}, {388, "NUM +"}, {390, "NUM -"}, {392, "NUM /"},
        {324, ""}, {WXK_ESCAPE, ""}, {WXK_TAB, ""}, {WXK_HOME, ""}, {WXK_SHIFT, ""}, {-1, ""}, {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(keyCodeToString(c.first)), c.second) << c.first;
}

TEST(WxKeyToVKey, ConversionTable)
{
    // Function keys keep their distance: 340 gives 112, so 348 gives 112 + 8 = 120 and 363 gives
    // 135. Pad and plain arrows share a result, 314 and 376 both giving 37, so the table cannot be
    // reversed. Codes outside it, such as 364, come back unchanged.
    const std::pair<int, int> cases[] = {
        {314, 37}, {376, 37}, {315, 38}, {377, 38}, {316, 39}, {378, 39}, {317, 40}, {379, 40},
        {334, 106}, {387, 106}, {335, 107}, {388, 107}, {337, 109}, {390, 109}, {339, 111}, {392, 111},
        {340, 112}, {348, 120}, {363, 135}, {65, 65}, {48, 48}, {364, 364}, {1000, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxKeyToVKey(c.first), c.second) << c.first;
}

TEST(ReadableBinding, ModifierWordsAndTheKeysName)
{
    // The modifier words stay and only the number is replaced by the key's name. CTRL+S has no
    // number after its plus, so no name follows and CTRL+ is left.
    struct Case {
        const char* binding;
        const char* shown;
    } cases[] = {
        {"CTRL+SHIFT+83", "CTRL+SHIFT+S"}, {"348", "F9"}, {"CTRL+", "CTRL+"},
        {"", ""},                          {"CTRL+S", "CTRL+"}, {"ALT+49", "ALT+1"},
        {"CTRL+SHIFT+348", "CTRL+SHIFT+F9"}, {"SHIFT+315", "SHIFT+\xE2\x86\x91"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(readableBinding(c.binding)), c.shown) << c.binding;
}

TEST(ModifiersOfBinding, FlagsOfTheWordsPresent)
{
    EXPECT_EQ(modifiersOfBinding("CTRL+SHIFT+83"), HOTKEY_MOD_CONTROL | HOTKEY_MOD_SHIFT);
    EXPECT_EQ(modifiersOfBinding("ALT+48"), HOTKEY_MOD_ALT);
    EXPECT_EQ(modifiersOfBinding("348"), 0);
}

// A system-wide hot key takes its key away from other programs, so one that types or edits text
// needs Ctrl or Alt. Shift alone is not enough, because SHIFT+83 is simply a capital S.
TEST(AllowedGlobalHotkey, TypingKeysNeedCtrlOrAlt)
{
    const int media = WXK_MEDIA_PLAY_PAUSE;
    struct Case {
        // A wxString, since several rows build their number from a wx key constant at run time.
        wxString binding;
        bool allowed;
    } cases[] = {
        // Keys that type or edit text, alone or with Shift only.
        {"83", false}, {"49", false}, {"32", false}, {"44", false},
        {"SHIFT+83", false}, {wxString::Format("%d", WXK_LEFT), false},
        {wxString::Format("%d", WXK_RETURN), false}, {"", false}, {"CTRL+", false},
        // With Ctrl or Alt, or keys that type nothing.
        {"CTRL+83", true}, {"ALT+49", true}, {"CTRL+SHIFT+83", true},
        {"348", true}, {"SHIFT+348", true}, {wxString::Format("%d", WXK_F24), true},
        {wxString::Format("%d", WXK_NUMPAD5), true}, {wxString::Format("%d", WXK_NUMPAD_ADD), true},
        {wxString::Format("%d", WXK_ADD), true}, {wxString::Format("%d", media), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAllowedGlobalHotkey(c.binding), c.allowed) << utf8(c.binding);
}

}  // namespace
