// The application key filter with real key presses on the test's display:
// the bound keys go to the main window's dispatcher, never to the focused
// control; all other keys take their normal way.
#include "app/Defaults.h"
#include "app/GlobalHotkey.h"
#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/main.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

// Collects the log messages without time stamps.
class CaptureLog : public wxLog {
public:
    // In order of arrival; press() empties it, so it holds the messages of the latest key only.
    std::vector<wxString> lines;

protected:
    // Overriding this early hook keeps the bare message, which actions() can then compare by its
    // start; the level is ignored.
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override { lines.push_back(msg); }
};

// Runs the application's filter logic for the test's own main window (the
// test program's application object is not MirelApp).
class AppFilter : public wxEventFilter {
public:
    // Null stands for the time before the main window exists.
    MainFrame* frame = nullptr;
    // wxWidgets calls this for every event while the filter is installed. The result -1 lets the
    // event go on, 1 ends its processing there.
    int FilterEvent(wxEvent& event) override { return filterBoundKey(event, frame); }
};

// One simulated key and its expected outcome; the binding's name only labels failures and is not
// looked up.
struct Press {
    const char* binding;
    int key;
    int modifiers;
    const char* action;  // the dispatcher's log line
};

// Sends real key presses down the whole path: the simulator types, the filter sees the event
// first, and then either the frame's dispatcher logs an action or the editor records the key code.
// The two lists, log.lines and editorKeys, thus tell who received the key.
class KeyFilter : public testing::Test {
protected:
    void SetUp() override
    {
        // The call returns the target it replaces, which TearDown needs to put back before the log
        // member is destroyed.
        previousLog = wxLog::SetActiveTarget(&log);
        // Bindings are looked up in this global, so it is filled with the defaults before any key
        // can arrive.
        hotKeyPrefs = new PreferenceManager("unused");
        addKeyBindingDefaults(*hotKeyPrefs);
        mainPrefs = new PreferenceManager("unused");
        frame = new MainFrame("Mirel", wxPoint(50, 50), wxSize(600, 400));
        // The panel owns the control, which therefore goes with the frame and is never deleted
        // here.
        editor = new wxTextCtrl(frame->getMainPanel(), wxID_ANY, "", wxPoint(10, 10), wxSize(400, 300),
                                wxTE_MULTILINE);
        editor->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            // The modifier keys themselves are never bound.
            const int code = e.GetKeyCode();
            // A simulated Ctrl+S begins with a key-down of Ctrl itself. Recorded, it would end the
            // wait in press() too early and make a bound key look as if it had reached the editor.
            if (code != WXK_CONTROL && code != WXK_ALT && code != WXK_SHIFT)
                editorKeys.push_back(code);
            // Without Skip the control would not process the key, and the checks of its text would
            // mean nothing.
            e.Skip();
        });
        frame->Show();
        ASSERT_TRUE(mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); }));
        // Without a window manager the keyboard follows the pointer.
        sim.MouseMove(editor->GetScreenPosition() + wxPoint(50, 50));
        frame->Raise();
        // Focus arrives through the event loop, so it is awaited; a key sent earlier could go to
        // another control.
        editor->SetFocus();
        ASSERT_TRUE(mireltest::pumpUntil([&] { return wxWindow::FindFocus() == editor; }));
        filter.frame = frame;
        // Installed last, when its frame is set. The list of filters is global to the program, so
        // TearDown must take this one out before the fixture dies.
        wxEvtHandler::AddFilter(&filter);
    }

    void TearDown() override
    {
        wxLog::SetActiveTarget(previousLog);
        wxEvtHandler::RemoveFilter(&filter);
        // Destroy only schedules the deletion of a frame. Pumping events afterwards lets it happen
        // while the preferences still exist; only then are they freed and their globals set to
        // null for the next test.
        frame->Destroy();
        mireltest::pumpFor(50);
        delete hotKeyPrefs;
        hotKeyPrefs = nullptr;
        delete mainPrefs;
        mainPrefs = nullptr;
    }

    // Presses and releases the key; waits until the dispatcher or the
    // editor has seen it.
    void press(int key, int modifiers)
    {
        // Emptied before the key is sent, so that the wait cannot end on what an earlier press
        // left behind.
        log.lines.clear();
        editorKeys.clear();
        sim.Char(key, modifiers);
        // A key that nobody receives runs into the time limit and leaves both lists empty, which
        // the callers' expectations then report.
        mireltest::pumpUntil([&] { return !log.lines.empty() || !editorKeys.empty(); }, 3000);
        // The wait ends at the first sign of the key. This extra time lets a second effect show,
        // such as a key that is dispatched and still reaches the editor.
        mireltest::pumpFor(30);
    }

    std::vector<wxString> actions() const
    {
        std::vector<wxString> out;
        // The prefix is one tab and twelve characters, 13 in all, so Mid(13) leaves just the
        // action: "\tkey action: save" becomes "save". Other log lines are passed over.
        for (const wxString& line : log.lines)
            if (line.StartsWith("\tkey action: "))
                out.push_back(line.Mid(13));
        return out;
    }

    wxUIActionSimulator sim;
    MainFrame* frame = nullptr;
    wxTextCtrl* editor = nullptr;
    std::vector<int> editorKeys;
    AppFilter filter;
    CaptureLog log;
    wxLog* previousLog = nullptr;
};

TEST_F(KeyFilter, EachDefaultBindingReachesTheDispatcherNotTheFocusedControl)
{
    // Letters are given in lower case, with Shift as a modifier of its own, since the simulator
    // presses keys rather than characters.
    const Press presses[] = {
        {"PLAY_HOTKEY", WXK_F9, wxMOD_NONE, "play"},
        {"PLAYPAUSE_HOTKEY", WXK_F4, wxMOD_NONE, "play/pause"},
        {"REWIND_HOTKEY", WXK_F3, wxMOD_NONE, "rewind"},
        {"FORWARD_HOTKEY", WXK_F5, wxMOD_NONE, "forward"},
        {"STOP_HOTKEY", WXK_F2, wxMOD_NONE, "stop"},
        {"TIMESTAMP_HOTKEY", WXK_F8, wxMOD_NONE, "time stamp"},
        {"TIMESTAMP_AREA_HOTKEY", WXK_F7, wxMOD_NONE, "time area"},
        {"SAVE_KEY", 's', wxMOD_CONTROL, "save"},
        {"SAVEAS_KEY", 's', wxMOD_CONTROL | wxMOD_SHIFT, "save as"},
        {"LOAD_KEY", 'o', wxMOD_CONTROL, "open"},
        {"NEW_KEY", 'n', wxMOD_CONTROL, "new"},
        {"VOLUME_PLUS_KEY", WXK_UP, wxMOD_ALT, "volume +5"},
        {"VOLUME_MINUS_KEY", WXK_DOWN, wxMOD_ALT, "volume -5"},
        {"RATE_PLUS_KEY", WXK_RIGHT, wxMOD_ALT, "rate +5"},
        {"RATE_MINUS_KEY", WXK_LEFT, wxMOD_ALT, "rate -5"},
        {"AUTOTEXTKEY_0", '0', wxMOD_ALT, "auto-text 0"},
        {"AUTOTEXTKEY_1", '1', wxMOD_ALT, "auto-text 1"},
        {"AUTOTEXTKEY_2", '2', wxMOD_ALT, "auto-text 2"},
        {"AUTOTEXTKEY_3", '3', wxMOD_ALT, "auto-text 3"},
        {"AUTOTEXTKEY_4", '4', wxMOD_ALT, "auto-text 4"},
        {"AUTOTEXTKEY_5", '5', wxMOD_ALT, "auto-text 5"},
        {"AUTOTEXTKEY_6", '6', wxMOD_ALT, "auto-text 6"},
        {"AUTOTEXTKEY_7", '7', wxMOD_ALT, "auto-text 7"},
        {"AUTOTEXTKEY_8", '8', wxMOD_ALT, "auto-text 8"},
        {"AUTOTEXTKEY_9", '9', wxMOD_ALT, "auto-text 9"},
    };
    for (const Press& p : presses) {
        press(p.key, p.modifiers);
        // Comparing the whole list also fails when a key acts twice or sets off a second action.
        EXPECT_EQ(actions(), std::vector<wxString>{p.action}) << p.binding;
        EXPECT_TRUE(editorKeys.empty()) << p.binding << " reached the focused control";
    }
    // Looks at the text after all presses, which also finds a character that came in without a
    // recorded key-down.
    EXPECT_EQ(editor->GetValue(), "") << "a bound key produced a character";
}

// The filter leaves the formatting keys to the focused control, though they have binding names
// too. Ctrl+Alt+S shows that an added Alt keeps the press from counting as save.
TEST_F(KeyFilter, FormattingAndOtherKeysTakeTheirNormalWay)
{
    const Press presses[] = {
        {"BOLD_KEY", 'b', wxMOD_CONTROL, ""},
        {"ITALIC_KEY", 'i', wxMOD_CONTROL, ""},
        {"UNDERLINE_KEY", 'u', wxMOD_CONTROL, ""},
        {"FONTSMALLER_KEY", '-', wxMOD_CONTROL, ""},
        {"(unbound F6)", WXK_F6, wxMOD_NONE, ""},
        {"(plain s)", 's', wxMOD_NONE, ""},
        {"(Ctrl+Alt+S)", 's', wxMOD_CONTROL | wxMOD_ALT, ""},
    };
    for (const Press& p : presses) {
        press(p.key, p.modifiers);
        EXPECT_TRUE(actions().empty()) << p.binding;
        EXPECT_EQ(editorKeys.size(), 1u) << p.binding << " did not reach the focused control";
    }
    // Of all these presses only the plain s types a character.
    EXPECT_EQ(editor->GetValue(), "s");
}

TEST_F(KeyFilter, ChangedBindingIsReadAtTheNextPress)
{
    // Key 80 is P. Nothing but the preference changes, so a filter or dispatcher working from a
    // stored copy of the bindings would still stop on F2.
    hotKeyPrefs->ChangePref("STOP_HOTKEY", "CTRL+80");
    press(WXK_F2, wxMOD_NONE);
    EXPECT_TRUE(actions().empty());
    EXPECT_EQ(editorKeys, std::vector<int>{WXK_F2});
    press('p', wxMOD_CONTROL);
    EXPECT_EQ(actions(), std::vector<wxString>{"stop"});
    EXPECT_TRUE(editorKeys.empty());
}

TEST_F(KeyFilter, KeyBoundTwiceIsTakenOnceAndTheDispatcherOrderDecides)
{
    // The filter tests play/pause before play; the dispatcher play first.
    hotKeyPrefs->ChangePref("PLAYPAUSE_HOTKEY", "348");
    // 348 is F9, the default key of play, so the press now fits two bindings and must still give
    // one action.
    press(WXK_F9, wxMOD_NONE);
    EXPECT_EQ(actions(), std::vector<wxString>{"play"});
    // Every matching auto-text key acts, when no other binding matched.
    hotKeyPrefs->ChangePref("AUTOTEXTKEY_7", "ALT+51");
    // 51 is the digit 3, so Alt+3 now fits auto-text 3 and 7, and they act in the order of their
    // numbers.
    press('3', wxMOD_ALT);
    EXPECT_EQ(actions(), (std::vector<wxString>{"auto-text 3", "auto-text 7"}));
}

TEST_F(KeyFilter, BeforeTheMainWindowExistsEveryKeyTakesItsNormalWay)
{
    filter.frame = nullptr;
    press(WXK_F4, wxMOD_NONE);
    EXPECT_TRUE(actions().empty());
    EXPECT_EQ(editorKeys, std::vector<int>{WXK_F4});
}

TEST_F(KeyFilter, SystemWideHotKeysReachTheDispatcherByTheirId)
{
    const std::pair<int, const char*> hotkeys[] = {
        {ID_HOTKEY_PLAY, "play"}, {ID_HOTKEY_PLAYPAUSE, "play/pause"},
        {ID_HOTKEY_REWIND, "rewind"}, {ID_HOTKEY_FORWARD, "forward"},
    };
    for (const auto& hotkey : hotkeys) {
        log.lines.clear();
        // The event carries an id but no key code, so the action can only have been chosen by the
        // id.
        wxKeyEvent event(MIREL_EVT_HOTKEY);
        event.SetId(hotkey.first);
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(actions(), std::vector<wxString>{hotkey.second}) << hotkey.first;
        EXPECT_EQ(log.lines.front(), "KEY IS GLOBAL");
    }
}

// Calls the filter function directly, without the fixture, so its return value can be seen for
// each type of event.
TEST(KeyFilterEvents, OnlyKeyDownsAreTaken)
{
    hotKeyPrefs = new PreferenceManager("unused");
    addKeyBindingDefaults(*hotKeyPrefs);
    auto* frame = new MainFrame("Mirel", wxPoint(50, 50), wxSize(300, 200));
    // Silences logging until the end of the test, as no capturing target is installed here.
    wxLogNull quiet;
    for (wxEventType type : {wxEVT_KEY_UP, wxEVT_CHAR, wxEVT_CHAR_HOOK}) {
        wxKeyEvent event(type);
        // The same bound key for every type, so only the type can explain why these pass and the
        // key-down below is taken.
        event.m_keyCode = WXK_F4;
        EXPECT_EQ(filterBoundKey(event, frame), -1);
    }
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_F4;
    EXPECT_EQ(filterBoundKey(down, frame), 1);
    // A filter is handed events of all classes, so the type has to be checked before an event is
    // treated as a key event.
    wxCommandEvent command(wxEVT_BUTTON);
    EXPECT_EQ(filterBoundKey(command, frame), -1);
    frame->Destroy();
    mireltest::pumpFor(30);
    delete hotKeyPrefs;
    hotKeyPrefs = nullptr;
}

}  // namespace
