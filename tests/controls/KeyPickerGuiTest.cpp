// The key-binding picker with real key presses: storing, refusing, what it
// reports, where the focus goes, and its painted field.
#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "ControlTestKit.h"
#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "controls/KeyPicker.h"
#include "support/TestSupport.h"

using namespace controltest;

namespace {

// Keeps the log lines of the test.
class LogLines : public wxLog {
public:
    // Grows until a test empties it; the refusal test does so in each round.
    std::vector<wxString> lines;
    bool has(const wxString& line) const
    {
        // A line may carry a time stamp in front.
        for (const wxString& text : lines)
            if (text.EndsWith(line))
                return true;
        return false;
    }

protected:
    // wxLog calls this with the finished text, after its formatter has added any time stamp or
    // prefix. That is why has() compares only the end of a line.
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { lines.push_back(text); }
};

// Answers message boxes without showing them and keeps their texts.
class BoxAnswer : public wxModalDialogHook {
public:
    // The hook works from construction to destruction, so its scope decides which message boxes
    // are answered.
    BoxAnswer() { Register(); }
    ~BoxAnswer() override { Unregister(); }
    // Any result other than wxID_NONE makes ShowModal return it at once without opening the
    // dialog. This holds for dialogs of every kind, but only message boxes have their text kept; a
    // box that really opened would block the test.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            texts.push_back(box->GetMessage());
        return wxID_OK;
    }
    // Pure virtual in the base class, so it needs a body even with nothing to do.
    void Exit(wxDialog*) override {}
    std::vector<wxString> texts;
};

// Each test gets new preference stores behind the global pointers, a log target that collects
// lines, and an editor field that plays the window the user came from.
struct Picker : ::testing::Test {
    HostFrame* frame = new HostFrame();
    wxTextCtrl* editor = nullptr;
    LogLines* log = new LogLines;
    wxLog* oldLog = nullptr;
    void SetUp() override
    {
        ensureImages();
        hotKeyPrefs = new PreferenceManager("");
        languagePrefs = new PreferenceManager("");
        languagePrefs->Add("ERROR_HOTKEY_IS_USED", "This shortcut is already used.");
        // 348 is the key code of F9, and 83 below is that of S. Bindings are stored as modifier
        // words followed by the decimal code.
        hotKeyPrefs->Add("PLAY_HOTKEY", "348");
        hotKeyPrefs->Add("SAVE_KEY", "CTRL+83");
        oldLog = wxLog::SetActiveTarget(log);
        editor = new wxTextCtrl(frame->host, wxID_ANY, "", wxPoint(200, 200), wxSize(120, -1));
    }
    void TearDown() override
    {
        parkPointer();
        frame->Destroy();
        // The frame and its pickers have to be gone before the stores and the log target they use
        // are deleted below.
        mireltest::pumpFor(30);
        // The old target goes back in first, otherwise wxLog would keep a pointer to the deleted
        // one.
        wxLog::SetActiveTarget(oldLog);
        delete log;
        delete hotKeyPrefs;
        delete languagePrefs;
        hotKeyPrefs = languagePrefs = nullptr;
    }
    KeyPicker* make(int eventId, const wxString& key = "PLAY_HOTKEY")
    {
        // The host panel is the parent and deletes the picker along with itself, so tests never
        // delete it.
        return new KeyPicker(frame->host, key, wxPoint(20, 20), wxSize(75, 20), eventId);
    }
    // Starts an entry the way a user does: the editor has the focus, then
    // the picker is clicked.
    void startEntry(KeyPicker* picker)
    {
        // The picker returns the focus to the window that had it before, so the editor must own it
        // before the click.
        editor->SetFocus();
        mireltest::pumpFor(30);
        clickAt(picker, wxPoint(10, 10));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(wxWindow::FindFocus(), picker);
    }
};

}  // namespace

TEST_F(Picker, StoresANewCombinationReportsItAndGivesTheFocusBack)
{
    KeyPicker* picker = make(ID_HOTKEY_PLAY);
    showAndSettle(frame);
    startEntry(picker);
    typeKey('s', wxMOD_CONTROL | wxMOD_SHIFT);
    // The lower-case 's' is stored as the code of the upper-case letter, 83, behind the modifier
    // words.
    EXPECT_EQ(hotKeyPrefs->GetPref("PLAY_HOTKEY"), "CTRL+SHIFT+83");
    EXPECT_EQ(frame->host->count(wxEVT_TEXT, ID_HOTKEY_PLAY), 1);
    EXPECT_EQ(wxWindow::FindFocus(), editor);
    EXPECT_TRUE(log->has("LOST FOCUS"));
    EXPECT_TRUE(picker->getPressedKeys().empty());
}

TEST_F(Picker, WithoutAnEventIdItStoresSilently)
{
    // With -1 for the event id the binding is still stored, but no event is sent.
    KeyPicker* picker = make(-1);
    showAndSettle(frame);
    startEntry(picker);
    typeKey(WXK_F5, wxMOD_ALT);
    EXPECT_EQ(hotKeyPrefs->GetPref("PLAY_HOTKEY"), wxString::Format("ALT+%d", WXK_F5));
    EXPECT_EQ(frame->host->count(wxEVT_TEXT), 0);
}

TEST_F(Picker, AModifierAloneStoresNothing)
{
    KeyPicker* picker = make(ID_HOTKEY_PLAY);
    showAndSettle(frame);
    startEntry(picker);
    // Press and release are sent separately here, because the state between them is part of what
    // is checked.
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_CONTROL);
    mireltest::pumpFor(60);
    EXPECT_EQ(picker->getPressedKeys(), "CTRL+");
    sim.KeyUp(WXK_CONTROL);
    mireltest::pumpFor(60);
    EXPECT_EQ(picker->getPressedKeys(), "CTRL+") << "shown until another key or the focus goes";
    EXPECT_EQ(wxWindow::FindFocus(), picker);
    EXPECT_EQ(hotKeyPrefs->GetPref("PLAY_HOTKEY"), "348");

    clickAt(editor, wxPoint(10, 5));
    EXPECT_TRUE(picker->getPressedKeys().empty()) << "losing the focus ends the entry";
    EXPECT_EQ(hotKeyPrefs->GetPref("PLAY_HOTKEY"), "348");
    EXPECT_EQ(frame->host->count(wxEVT_TEXT), 0);
}

TEST_F(Picker, ACombinationInUseIsRefused)
{
    // PLAY_HOTKEY (the picker's own) holds F9; SAVE_KEY holds the text given.
    struct Case {
        // Names the row in failure messages through SCOPED_TRACE.
        const char* name;
        const char* saveKeyHolds;
        int code;
        int modifiers;
        const char* entered;  // empty: the entry is stored
    } cases[] = {
        {"another binding holds it", "CTRL+83", 's', wxMOD_CONTROL, "CTRL+83"},
        {"the picker's own binding holds it", "CTRL+83", WXK_F9, 0, "348"},
        {"the same words in another order are another text", "SHIFT+CTRL+83", 's',
         wxMOD_CONTROL | wxMOD_SHIFT, ""},
    };
    KeyPicker* picker = make(ID_HOTKEY_PLAY);
    showAndSettle(frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stored round leaves CTRL+SHIFT+83 behind, so both bindings are set again each time.
        hotKeyPrefs->ChangePref("PLAY_HOTKEY", "348");
        hotKeyPrefs->ChangePref("SAVE_KEY", c.saveKeyHolds);
        frame->host->clear();
        log->lines.clear();
        // Built inside the loop, so every round starts with an empty list of texts and the hook is
        // removed at its end.
        BoxAnswer boxes;
        startEntry(picker);
        typeKey(c.code, c.modifiers);
        if (*c.entered) {
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0], "This shortcut is already used.");
            EXPECT_EQ(hotKeyPrefs->GetPref("PLAY_HOTKEY"), "348");
            // The log names the refused entry in its stored form, such as 348 for F9, not in the
            // readable one.
            EXPECT_TRUE(log->has(wxString("Failed to set KeyCode: ") + c.entered));
            EXPECT_EQ(frame->host->count(wxEVT_TEXT), 0);
        } else {
            EXPECT_TRUE(boxes.texts.empty());
            EXPECT_EQ(hotKeyPrefs->GetPref("PLAY_HOTKEY"), "CTRL+SHIFT+83");
        }
        EXPECT_EQ(hotKeyPrefs->GetPref("SAVE_KEY"), c.saveKeyHolds);
        // The focus goes back after a refusal just as after a stored entry.
        EXPECT_EQ(wxWindow::FindFocus(), editor);
    }
}

TEST_F(Picker, AReleaseItNeverSawPressedKeepsTheBinding)
{
    hotKeyPrefs->Add("EMPTY_ONE", "x");
    KeyPicker* picker = make(ID_HOTKEY_PLAY);
    showAndSettle(frame);
    startEntry(picker);
    // The release of a key pressed while another window had the focus.
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = 'S';
    // ProcessEvent runs the handler before it returns, so the binding and the focus can be checked
    // at once, without pumping.
    picker->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(hotKeyPrefs->GetPref("PLAY_HOTKEY"), "348");
    EXPECT_EQ(wxWindow::FindFocus(), picker);
    // A posted report would arrive only while events are processed, so the zero below needs this
    // wait.
    mireltest::pumpFor(20);
    EXPECT_EQ(frame->host->count(wxEVT_TEXT), 0);
}

TEST_F(Picker, ClickingTheFocusedPickerKeepsTheWindowToGoBackTo)
{
    KeyPicker* picker = make(ID_HOTKEY_PLAY);
    showAndSettle(frame);
    startEntry(picker);
    // The picker already has the focus here. If this click noted the focused window again, the
    // picker would remember itself and the editor would not get the focus back.
    clickAt(picker, wxPoint(12, 10));
    typeKey(WXK_F7);
    EXPECT_EQ(hotKeyPrefs->GetPref("PLAY_HOTKEY"), wxString::Format("%d", WXK_F7));
    EXPECT_EQ(wxWindow::FindFocus(), editor);
}

TEST_F(Picker, TheFieldStandsRightOfItsCaptionAndShowsTheReadableBinding)
{
    KeyPicker* fixed = make(-1);
    wxFont font(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    fixed->setLabel("Play", font, wxColour(0, 0, 0), 90);
    // The caption's width is added to the 75 asked for, which leaves the field its full size: 165
    // in all.
    EXPECT_EQ(fixed->GetSize().x, 75 + 90);
    KeyPicker* measured = make(-1, "ABSENT_KEY");
    measured->Move(20, 60);
    // A width of -1 lets the picker measure the caption. The test measures the same text in the
    // same font to get the width to expect.
    measured->setLabel("A longer caption", font, wxColour(0, 0, 0), -1);
    int tw = 0;
    measured->GetTextExtent("A longer caption", &tw, nullptr, nullptr, nullptr, &font);
    EXPECT_EQ(measured->GetSize().x, 75 + tw);
    showAndSettle(frame);
    editor->SetFocus();

    wxImage face = grab(fixed);
    // The outline stands 2 pixels right of the caption's width, 90 + 2, and 94 is already inside
    // the field. The measured picker below is probed at the same offsets from tw.
    EXPECT_EQ(pixel(face, 92, 10), wxColour(207, 207, 207)) << "the field's outline at 92";
    EXPECT_EQ(pixel(face, 94, 2), wxColour(255, 255, 255)) << "white while unfocused";
    const wxImage& tile = *images->grey_bg;
    EXPECT_EQ(pixel(face, 91, 2), wxColour(tile.GetRed(91, 2), tile.GetGreen(91, 2), tile.GetBlue(91, 2)))
        << "the tiled background left of the field";
    wxImage other = grab(measured);
    EXPECT_EQ(pixel(other, tw + 2, 10), wxColour(207, 207, 207));
    EXPECT_EQ(pixel(other, tw + 4, 2), wxColour(255, 255, 255));
    // The test never adds this key. It is in the store, with an empty text, because the picker
    // looked it up.
    EXPECT_TRUE(hotKeyPrefs->has("ABSENT_KEY")) << "painting asks the store for the key";
    EXPECT_TRUE(hotKeyPrefs->GetPref("ABSENT_KEY").empty());

    // The click lands at x 10, on the caption, so the caption starts an entry as well as the field
    // does.
    startEntry(fixed);
    EXPECT_EQ(pixel(grab(fixed), 94, 2), wxColour(250, 156, 80)) << "orange while entering";
}
