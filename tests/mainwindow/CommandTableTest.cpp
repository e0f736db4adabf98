// The command table: which binding, hot key, button and pedal asks for which
// command, and a key press matched once against the bindings.
#include "app/Defaults.h"
#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "mainwindow/CommandTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Checks the lookups that turn input into a Command: key presses through the bindings, hot key
// ids, button ids and pedal codes. Key matching reads its bindings through the global hotKeyPrefs,
// so those tests fill a PreferenceManager with defaults, rebind a few keys and swap it in for the
// length of a scope. The order of boundKeys() carries meaning, since it decides which of two equal
// bindings wins, and the tests pin both that order and the resulting matches. The remaining tests
// compare each lookup with a written-out table and also try values that must give no command.
TEST(BoundKeys, EveryKeyOnceWithADefaultAndTheAutoTextsLast)
{
    PreferenceManager defaults("");
    addKeyBindingDefaults(defaults);
    std::set<std::string> seen;
    bool autoTextSeen = false;
    int autoTexts = 0;
    for (const BoundKey& key : boundKeys()) {
        // insert() reports false in its second member when the binding is already in the set, so a
        // repeated entry fails here by name.
        EXPECT_TRUE(seen.insert(key.binding).second) << key.binding << " twice";
        EXPECT_TRUE(defaults.has(key.binding)) << key.binding << " has no default binding";
        if (key.command == Command::AutoText) {
            // The number must agree with the name: number 3 belongs to AUTOTEXTKEY_3.
            EXPECT_EQ(std::string(key.binding), "AUTOTEXTKEY_" + std::to_string(key.number));
            autoTextSeen = true;
            ++autoTexts;
        } else {
            // Once an auto-text has been seen, any other command behind it fails, which keeps the
            // auto-texts together at the end.
            EXPECT_FALSE(autoTextSeen) << key.binding << " after an auto-text key";
        }
    }
    EXPECT_EQ(autoTexts, 10);
    // The dispatcher's precedence where two bindings could be equal.
    EXPECT_EQ(std::string(boundKeys().front().binding), "PLAY_HOTKEY");
    EXPECT_EQ(std::string(boundKeys()[1].binding), "PLAYPAUSE_HOTKEY");
}

// The store in place of the program's key bindings while it lives.
class KeyStoreInUse {
public:
    // The old pointer is saved in the initializer list, before the body overwrites the global.
    explicit KeyStoreInUse(PreferenceManager* store) : before(hotKeyPrefs) { hotKeyPrefs = store; }
    ~KeyStoreInUse() { hotKeyPrefs = before; }

private:
    // Not owned, and may be null; it is only put back.
    PreferenceManager* const before;
};

using Names = std::vector<std::string>;

// The bindings the press matched, by their keys in the store.
Names matched(const KeyPress& press)
{
    // Keeps the order of the matches, so comparing two Names checks precedence as well as content.
    Names names;
    for (const BoundKey* key : matchBoundKeys(press))
        names.push_back(key->binding);
    return names;
}

TEST(MatchBoundKeys, APressMatchesOnceAndTheFirstOfTwoBindingsWins)
{
    const int ctrl = HOTKEY_MOD_CONTROL, alt = HOTKEY_MOD_ALT, shift = HOTKEY_MOD_SHIFT;
    struct Case {
        const char* name;
        // Bindings changed on top of the defaults; an empty list tests the defaults alone.
        std::vector<std::pair<const char*, const char*>> rebound;
        KeyPress press;
        Names matches;
    };
    const Case cases[] = {
        {"StampKey", {}, {WXK_F8, 0, 0}, {"TIMESTAMP_HOTKEY"}},
        {"SaveKey", {}, {'S', ctrl, 's'}, {"SAVE_KEY"}},
        {"ShiftMakesSaveAs", {}, {'S', ctrl | shift, 'S'}, {"SAVEAS_KEY"}},
        {"VolumeDown", {}, {WXK_DOWN, alt, 0}, {"VOLUME_MINUS_KEY"}},
        {"AutoText", {}, {'3', alt, '3'}, {"AUTOTEXTKEY_3"}},
        {"Unbound", {}, {WXK_F6, 0, 0}, {}},
        {"StampKeyWithCtrlIsNoStampKey", {}, {WXK_F8, ctrl, 0}, {}},
        // Stop comes before the stamp: on a shared key only stop.
        {"SharedKeyFirstWins", {{"STOP_HOTKEY", "347"}}, {WXK_F8, 0, 0}, {"STOP_HOTKEY"}},
        // A key bound to a command and to an auto-text: the command alone.
        {"CommandBeforeAutoText", {{"NEW_KEY", "ALT+51"}}, {'3', alt, '3'}, {"NEW_KEY"}},
        // Every auto-text bound to the key, in rising order.
        {"EveryAutoText", {{"AUTOTEXTKEY_7", "ALT+51"}}, {'3', alt, '3'}, {"AUTOTEXTKEY_3", "AUTOTEXTKEY_7"}},
        // An empty binding takes no key, not even one without a Latin code.
        {"EmptyBinding", {{"STOP_HOTKEY", ""}}, {0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        PreferenceManager store("");
        addKeyBindingDefaults(store);
        // Applied after the defaults, so only the named keys change. In SharedKeyFirstWins the
        // stamp keeps F8, key code 347, and stop now has it too.
        for (const auto& [key, binding] : c.rebound)
            store.ChangePref(key, binding);
        // Declared after the store, so it is destroyed first and the global never points to a dead
        // store.
        KeyStoreInUse use(&store);
        EXPECT_EQ(matched(c.press), c.matches) << c.name;
    }
}

TEST(MatchBoundKeys, NothingMatchesWithoutAStore)
{
    KeyStoreInUse none(nullptr);
    EXPECT_TRUE(matchBoundKeys({WXK_F8, 0, 0}).empty());
}

TEST(Hotkeys, EachIdNamesItsBindingAndCommand)
{
    struct Case {
        int id;
        const char* binding;
        Command command;
    };
    // In the order they are registered.
    const Case cases[] = {
        {ID_HOTKEY_PLAY, "PLAY_HOTKEY", Command::Play},
        {ID_HOTKEY_PLAYPAUSE, "PLAYPAUSE_HOTKEY", Command::PlayPause},
        {ID_HOTKEY_REWIND, "REWIND_HOTKEY", Command::Rewind},
        {ID_HOTKEY_FORWARD, "FORWARD_HOTKEY", Command::Forward},
    };
    // Stops the test on a size mismatch, because the loop indexes hotkeys() by the positions of
    // cases.
    ASSERT_EQ(hotkeys().size(), std::size(cases));
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        EXPECT_EQ(hotkeys()[n].id, c.id) << n;
        // Looked up by id as well as by position, so both ways into the table must agree.
        const Hotkey* hotkey = hotkeyOf(c.id);
        ASSERT_NE(hotkey, nullptr) << c.binding;
        EXPECT_EQ(std::string(hotkey->binding), c.binding);
        EXPECT_EQ(hotkey->command, c.command) << c.binding;
    }
    EXPECT_EQ(hotkeyOf(ID_PLAYPAUSE), nullptr) << "the transport button's id is no hot key";
}

TEST(CommandOfButton, ToolAndTransportButtons)
{
    const std::pair<int, Command> cases[] = {
        {ID_SAVE, Command::Save},         {ID_SAVEAS, Command::SaveAs},     {ID_NEW, Command::New},
        {ID_LOAD, Command::Load},         {ID_SYNCHRO, Command::Synchro},   {ID_UNDO, Command::Undo},
        {ID_REDO, Command::Redo},         {ID_PREFERENCES, Command::Preferences},
        {ID_FULLSCREEN, Command::FullScreen}, {ID_SHOW_PLAYER, Command::ShowPlayer},
        {ID_REWIND, Command::Rewind},     {ID_PLAYPAUSE, Command::PlayPause}, {ID_FORWARD, Command::Forward},
        {ID_ZOOM_IN, Command::ZoomIn},    {ID_ZOOM_OUT, Command::ZoomOut},  {ID_COPY, Command::Copy},
        {ID_CUT, Command::Cut},           {ID_PASTE, Command::Paste},
    };
    for (const auto& [id, command] : cases) {
        // Must be an ASSERT: the next line dereferences the optional.
        ASSERT_TRUE(commandOfButton(id).has_value()) << id;
        EXPECT_EQ(*commandOfButton(id), command) << id;
    }
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (int id : {int(ID_TOGGLE_TOP_BAR), int(ID_HOTKEY_PLAY), int(ID_TIMESTAMP_CLICK), 0})
        EXPECT_FALSE(commandOfButton(id).has_value()) << id;
}

TEST(CommandOfPedal, FourStatesAndNothingElse)
{
    const Command expected[] = {Command::PauseWithRewind, Command::Rewind, Command::Play, Command::Forward};
    // The code is the index into expected: 0 pauses with rewind, 3 goes forward.
    for (int code = 0; code < 4; ++code) {
        ASSERT_TRUE(commandOfPedal(code).has_value()) << code;
        EXPECT_EQ(*commandOfPedal(code), expected[code]) << code;
    }
    // -1 and 4 lie just outside the valid range 0 to 3.
    for (int code : {-1, 4, 7})
        EXPECT_FALSE(commandOfPedal(code).has_value()) << code;
}

}  // namespace
