// System-wide hot keys, pressed by another X client that holds the focus.
#include "OtherXClient.h"
#include "app/GlobalHotkey.h"
#include "app/LanguageTexts.h"
#include "app/PreferenceManager.h"
#include "support/DialogCatcher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <X11/keysym.h>

#include <vector>

namespace {

// Plain values copied out of an event, since the event object is gone by the time a test looks at
// them.
struct Received {
    int id;
    int keyCode;
    bool alt, control, shift;
};

// Every test starts with the frame shown but the focus held by the other client, so a key press
// can reach the frame only through a system-wide grab. Handler, key sender and list of arrivals
// are shared through the fixture's fields.
class GlobalHotkeyTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "hot keys", wxPoint(10, 10), wxSize(200, 100));
        frame->Bind(MIREL_EVT_HOTKEY, [this](wxKeyEvent& event) {
            received.push_back({event.GetId(), event.GetKeyCode(), event.AltDown(),
                                event.ControlDown(), event.ShiftDown()});
        });
        frame->Show();
        ASSERT_TRUE(mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); }));
        // A window manager activates the new window once it has framed it,
        // which would take the focus back from the other client.
        if (mireltest::underWindowManager()) {
            ASSERT_TRUE(mireltest::pumpUntil([&] { return frame->IsActive(); }));
        }
        ASSERT_TRUE(other.connected());
        other.takeFocus();
        ASSERT_TRUE(other.hasFocus());
    }
    void TearDown() override
    {
        // Destroy only queues a top-level window for deletion; running events briefly lets it
        // happen, so that the frame does not linger into the next test.
        frame->Destroy();
        mireltest::pumpFor(20);
    }
    // Presses the keys and waits for one event to reach the frame (briefly,
    // when none is expected).
    void press(const std::vector<KeySymbol>& keys, bool expectEvent = true)
    {
        // Counting from here, rather than from zero, lets a test press several times without
        // clearing the list.
        const size_t before = received.size();
        other.press(keys);
        mireltest::pumpUntil([&] { return received.size() > before; }, expectEvent ? 2000 : 150);
        // The wait above ends at the first event. These extra 30 ms let a surplus one arrive too,
        // which the tests' checks for exactly one event would then catch.
        mireltest::pumpFor(30);
    }

    wxFrame* frame = nullptr;
    // Its connection closes with the fixture, and the X server then drops whatever grabs it still
    // holds.
    OtherXClient other;
    std::vector<Received> received;
};

// keyCode is what registration is given, virtualKeyCode what the event must report: F9 goes in as
// WXK_F9 and comes back as 120. The last entry of keys is the main key, with its modifiers before
// it.
struct HotkeyCase {
    const char* name;
    int modifiers, keyCode, virtualKeyCode;
    std::vector<KeySymbol> keys;
    bool underNumLock;
};

TEST_F(GlobalHotkeyTest, GrabbedKeyReachesTheWindowWhileAnotherClientHasTheFocus)
{
    const HotkeyCase cases[] = {
        {"Ctrl+Shift+F9", HOTKEY_MOD_CONTROL | HOTKEY_MOD_SHIFT, WXK_F9, 120,
         {XK_Control_L, XK_Shift_L, XK_F9}, false},
        {"Ctrl+S", HOTKEY_MOD_CONTROL, 'S', 83, {XK_Control_L, XK_s}, false},
        {"Alt+Up", HOTKEY_MOD_ALT, WXK_UP, 38, {XK_Alt_L, XK_Up}, false},
        {"Alt+9", HOTKEY_MOD_ALT, '9', 57, {XK_Alt_L, XK_9}, false},
        {"F9 with NumLock on", 0, WXK_F9, 120, {XK_F9}, true},
        {"keypad plus", 0, WXK_NUMPAD_ADD, 107, {XK_KP_Add}, false},
    };
    // A new id for each case, 137 to 142, ties the event to the registration just made.
    int id = 137;
    for (const HotkeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        ASSERT_TRUE(registerGlobalHotkey(frame, id, c.modifiers, c.keyCode, c.virtualKeyCode));
        // X matches a grab's modifiers exactly and counts NumLock as one, so a grab of bare F9
        // alone would miss this press.
        if (c.underNumLock)
            other.press({XK_Num_Lock});
        if (c.keys.size() > 1) {
            press({c.keys.back()}, false);  // the key without its modifiers is not ours
            EXPECT_TRUE(received.empty());
        }
        press(c.keys);
        // Switched back before the assertion below can leave the test, or NumLock would stay on
        // for later ones.
        if (c.underNumLock)
            other.press({XK_Num_Lock});
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].id, id);
        EXPECT_EQ(received[0].keyCode, c.virtualKeyCode);
        EXPECT_EQ(received[0].alt, (c.modifiers & HOTKEY_MOD_ALT) != 0);
        EXPECT_EQ(received[0].control, (c.modifiers & HOTKEY_MOD_CONTROL) != 0);
        EXPECT_EQ(received[0].shift, (c.modifiers & HOTKEY_MOD_SHIFT) != 0);
        // Delivering the hot key must not pull the focus away from the program the user is typing
        // in.
        EXPECT_TRUE(other.hasFocus());
        EXPECT_TRUE(unregisterGlobalHotkey(frame, id));
        ++id;
    }
}

TEST_F(GlobalHotkeyTest, KeyHeldByAnotherClientIsRefused)
{
    // X gives a combination on a window to one client at a time, so the frame's request for the
    // same one has to fail.
    ASSERT_TRUE(other.grab(XK_F9, X_CONTROL | X_SHIFT));
    EXPECT_FALSE(registerGlobalHotkey(frame, 190, HOTKEY_MOD_CONTROL | HOTKEY_MOD_SHIFT, WXK_F9, 120));
    EXPECT_FALSE(hasGlobalHotkey(frame, 190));
    // The program is still alive and can take another key.
    EXPECT_TRUE(registerGlobalHotkey(frame, 190, HOTKEY_MOD_CONTROL, WXK_F9, 120));
}

TEST_F(GlobalHotkeyTest, ReRegisteringReleasesTheOldKey)
{
    ASSERT_TRUE(registerGlobalHotkey(frame, 190, 0, WXK_F9, 120));
    ASSERT_TRUE(registerGlobalHotkey(frame, 190, 0, WXK_F10, 121));
    // The other client can get F9 only if the move of id 190 to F10 has let it go.
    EXPECT_TRUE(other.grab(XK_F9, 0));
    press({XK_F10});
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].keyCode, 121);
}

TEST_F(GlobalHotkeyTest, RefusedNewKeyLeavesTheOldOneInForce)
{
    ASSERT_TRUE(registerGlobalHotkey(frame, 190, 0, WXK_F9, 120));
    ASSERT_TRUE(other.grab(XK_F10, 0));
    // The id already owns F9 when F10 is refused; the failed change must leave both the entry and
    // the working grab as they were.
    EXPECT_FALSE(registerGlobalHotkey(frame, 190, 0, WXK_F10, 121));
    EXPECT_TRUE(hasGlobalHotkey(frame, 190));
    press({XK_F9});
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].keyCode, 120);
}

TEST_F(GlobalHotkeyTest, OneCombinationServesOneBinding)
{
    ASSERT_TRUE(registerGlobalHotkey(frame, 137, 0, WXK_F9, 120));
    // X lets one client repeat its own grab without an error, so this refusal has to come from the
    // program's own record of bindings.
    EXPECT_FALSE(registerGlobalHotkey(frame, 138, 0, WXK_F9, 120));
    EXPECT_TRUE(registerGlobalHotkey(frame, 137, 0, WXK_F9, 120));  // the same again is kept
    EXPECT_FALSE(registerGlobalHotkey(frame, 139, 0, 0, 0));        // no key at all
}

TEST_F(GlobalHotkeyTest, UnregisteringAndDestroyingReleaseTheKey)
{
    ASSERT_TRUE(registerGlobalHotkey(frame, 137, 0, WXK_F9, 120));
    EXPECT_TRUE(unregisterGlobalHotkey(frame, 137));
    EXPECT_FALSE(unregisterGlobalHotkey(frame, 137));
    EXPECT_TRUE(other.grab(XK_F9, 0));

    // The same id on another window is a separate registration.
    auto* second = new wxFrame(nullptr, wxID_ANY, "second");
    ASSERT_TRUE(registerGlobalHotkey(second, 137, HOTKEY_MOD_ALT, WXK_F9, 120));
    EXPECT_FALSE(other.grab(XK_F9, X_ALT));
    // Deleted directly, not through Destroy, so the key must be free at once, with no events run
    // before the next grab.
    delete second;
    EXPECT_TRUE(other.grab(XK_F9, X_ALT));
    EXPECT_TRUE(registerGlobalHotkey(frame, 137, HOTKEY_MOD_CONTROL, WXK_F9, 120));
}

// The binding texts of the key-binding pickers, as the main window hands
// them over.
TEST_F(GlobalHotkeyTest, BindingTextsBecomeHotkeys)
{
    // A binding is modifier names in either order, then a wxWidgets key code. For function keys
    // the reported code is 228 lower: 348 (F9) gives 120, 343 (F4) gives 115.
    const struct {
        const char* binding;
        std::vector<KeySymbol> keys;
        int virtualKeyCode;
        bool control, shift;
    } cases[] = {
        {"CTRL+SHIFT+348", {XK_Control_L, XK_Shift_L, XK_F9}, 120, true, true},
        {"SHIFT+CTRL+348", {XK_Control_L, XK_Shift_L, XK_F9}, 120, true, true},
        {"CTRL+83", {XK_Control_L, XK_s}, 83, true, false},
        {"343", {XK_F4}, 115, false, false},
        {"CTRL+315", {XK_Control_L, XK_Up}, 38, true, false},
    };
    mireltest::DialogCatcher catcher;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binding);
        received.clear();
        // One id serves all cases, so each call replaces the binding before it. The first two
        // texts mean the same combination, which must go on working.
        changeGlobalHotkey(frame, 190, c.binding);
        press(c.keys);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].id, 190);
        EXPECT_EQ(received[0].keyCode, c.virtualKeyCode);
        EXPECT_EQ(received[0].control, c.control);
        EXPECT_EQ(received[0].shift, c.shift);
        EXPECT_FALSE(received[0].alt);
    }
    // A refused binding would have raised a message, so an empty list means that all five were
    // accepted.
    EXPECT_TRUE(catcher.seen.empty());
}

TEST_F(GlobalHotkeyTest, RefusedBindingIsNamedAndTheOldKeyStays)
{
    PreferenceManager texts("lang");
    applyInterfaceTexts(texts, "en");
    PreferenceManager* saved = languagePrefs;
    // The expected messages are English, so the global is pointed at a local set of texts until
    // the last message has been caught.
    languagePrefs = &texts;
    mireltest::DialogCatcher catcher;

    // Alt+F3: a window manager holds Alt+F4 (its close).
    changeGlobalHotkey(frame, 137, "ALT+342");
    // Two grabs are needed because Ctrl+Shift+F9 and plain F9 are different combinations to X.
    ASSERT_TRUE(other.grab(XK_F9, X_CONTROL | X_SHIFT));
    ASSERT_TRUE(other.grab(XK_F9, 0));
    changeGlobalHotkey(frame, 137, "CTRL+SHIFT+348");
    changeGlobalHotkey(frame, 137, "348");
    changeGlobalHotkey(frame, 137, "83");  // a typing key: not even tried
    // Several refusals in one message: the held ones first, then the typing keys.
    reportRefusedHotkeys({"348", "49", "CTRL+SHIFT+348", "SHIFT+83"});
    languagePrefs = saved;

    // ALT+342 is accepted silently, the next three changes give one message each, and the joint
    // report gives the fourth.
    ASSERT_EQ(catcher.seen.size(), 4u);
    EXPECT_EQ(catcher.seen[0].message, "An Hotkey is not available for global use: CTRL+SHIFT+F9");
    EXPECT_EQ(catcher.seen[1].message, "An Hotkey is not available for global use: F9");
    EXPECT_EQ(catcher.seen[2].message,
              "A system-wide hot key needs Ctrl or Alt, unless it is a function, keypad or media key: S");
    EXPECT_EQ(catcher.seen[3].message,
              "An Hotkey is not available for global use: F9, CTRL+SHIFT+F9\n"
              "A system-wide hot key needs Ctrl or Alt, unless it is a function, keypad or media key: 1, SHIFT+S");
    OtherXClient probe;
    EXPECT_TRUE(probe.grab(XK_s, 0)) << "the typing key was grabbed";
    EXPECT_EQ(catcher.seen[0].caption, "");
    EXPECT_TRUE(catcher.seen[0].style & wxSTAY_ON_TOP);
    // After three refusals id 137 still answers to its first binding: 342 is F3, reported as 114.
    press({XK_Alt_L, XK_F3});
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].keyCode, 114);
}

}  // namespace
