// The text-preset control and its dialog: what a confirmation stores and
// posts, the without-font choice, reloading, and the preview.
#include "TextPanelTestKit.h"
#include "app/Ids.h"
#include "app/Util.h"
#include "controls/BitmapButton.h"
#include "editor/TextCtrlPanel.h"
#include "editor/formatedTextCtrl.h"
#include "editor/formatedTextDlg.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

using namespace editortest;

namespace {

// Works three preset controls with simulated clicks and checks what reaches the settings and the
// frame. Each control is given the keys of a text, a font and a colour; a click on it opens its
// dialog, and OK there writes the keys. The frame records the events that arrive, together with
// the value stored under the watched key, so a test can tell whether writing or posting came
// first. The settings are a member and therefore exist before SetUp builds the controls and until
// after TearDown.
class Preset : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new RecordingFrame(wxID_ANY, wxSize(420, 200));
        frame->watchedKey = "TIMESTAMP_FORMAT";
        stamp = new formTextCtrl(frame->panel, wxPoint(20, 20), wxSize(300, 24), "TIMESTAMP_FORMAT",
                                 "TIMESTAMP_FONT", "TIMESTAMP_COLOUR", ID_TIMESTAMP_FORMAT);
        // With -1 instead of an id of its own, this is the control whose confirmation is expected
        // to post nothing.
        speaker = new formTextCtrl(frame->panel, wxPoint(20, 60), wxSize(300, 24), "SPEAKER01_TEXT",
                                   "SPEAKER01_FONT", "SPEAKER01_COLOUR", -1);
        note = new formTextCtrl(frame->panel, wxPoint(20, 100), wxSize(300, 24), "AUTOTEXT_0",
                                "AUTOTEXT_FONT_0", "AUTOTEXT_COLOUR_0", ID_AUTOTEXT_EDIT);
        showAndSettle(frame);
    }
    void TearDown() override
    {
        frame->Destroy();
        mireltest::pumpFor(80);
    }
    PreferenceManager& prefs() { return settings.main(); }
    formTextDlg* open(formTextCtrl* control)
    {
        clickAt(control, wxPoint(30, 12));
        // The pointer is null if the click opened nothing, so the wait is guarded and the tests
        // assert on the result before they use it.
        formTextDlg* dialog = control->getDialog();
        if (dialog)
            mireltest::pumpUntil([&] { return dialog->IsShownOnScreen(); });
        mireltest::pumpFor(100);
        return dialog;
    }
    void confirm(formTextDlg* dialog)
    {
        clickAt(dialog->FindWindow(wxID_OK), wxPoint(20, 10));
        // Lets the events caused by the click arrive before a test counts them.
        frame->settle();
    }
    wxColour pixelOf(wxWindow* window, int x, int y)
    {
        // Refresh only marks the window for painting and Update paints it at once. The pumping
        // gives the screen time to follow before the picture is taken.
        window->Refresh();
        window->Update();
        mireltest::pumpFor(80);
        const wxImage shot = mireltest::grabWindow(window);
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    }

    EditorSettings settings;
    RecordingFrame* frame = nullptr;
    formTextCtrl *stamp = nullptr, *speaker = nullptr, *note = nullptr;
};

TEST_F(Preset, ConfirmingPostsThePreviousTextAfterTheKeysAreWritten)
{
    formTextDlg* dialog = open(stamp);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getText(), "#HH:MM:SS-m#");
    // The default stamp font is "without font": box checked, bar greyed, and
    // the face Times New Roman kept although this system lacks it.
    EXPECT_TRUE(dialog->getWithoutFontBox()->IsChecked());
    EXPECT_FALSE(dialog->getFormatBar()->FindWindow(ID_FONT_BOLD)->IsEnabled());
    EXPECT_EQ(dialog->getFont().GetFaceName(), "Times New Roman");
    dialog->getTextField()->SetValue("[HH:MM:SS]");
    confirm(dialog);
    EXPECT_FALSE(dialog->IsShown());
    ASSERT_EQ(frame->count(wxEVT_TEXT, ID_TIMESTAMP_FORMAT), 1);
    // The event carries the former text while the settings already hold the new one. A handler can
    // therefore compare the two, which would fail if the event went out before the writing.
    EXPECT_EQ(frame->events.back().text, "#HH:MM:SS-m#");
    EXPECT_EQ(frame->events.back().storedText, "[HH:MM:SS]");
    // The leading sign stands for "without font". The 1 after the size is bold, and the last field
    // is italic, which the click in the speaker test turns from 0 to 1.
    EXPECT_EQ(prefs().GetPref("TIMESTAMP_FONT"), "!Times New Roman:12:1:0:0");
    EXPECT_EQ(prefs().GetPref("TIMESTAMP_COLOUR"), "128,128,128");

    // Without a change it still posts and writes.
    dialog = open(stamp);
    confirm(dialog);
    EXPECT_EQ(frame->count(wxEVT_TEXT, ID_TIMESTAMP_FORMAT), 2);
    EXPECT_EQ(frame->events.back().text, "[HH:MM:SS]");
}

TEST_F(Preset, SpeakerPresetPostsNothingAndStoresItsFont)
{
    formTextDlg* dialog = open(speaker);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->getWithoutFontBox()->IsChecked());
    EXPECT_TRUE(dynamic_cast<BitmapButton*>(dialog->getFormatBar()->FindWindow(ID_FONT_BOLD))->isSelected());
    clickAt(dialog->getFormatBar()->FindWindow(ID_FONT_ITALIC), wxPoint(12, 12));
    dialog->getTextField()->SetValue("Interviewer: ");
    confirm(dialog);
    EXPECT_TRUE(frame->events.empty());
    EXPECT_EQ(prefs().GetPref("SPEAKER01_TEXT"), "Interviewer: ");
    EXPECT_EQ(prefs().GetPref("SPEAKER01_FONT"), "Times New Roman:12:1:0:1");
}

TEST_F(Preset, WithoutFontStoresTheBarsFontBehindTheSign)
{
    formTextDlg* dialog = open(speaker);
    ASSERT_TRUE(dialog);
    // A point near the left edge at half the height hits the box itself, whatever the height of
    // the control.
    clickAt(dialog->getWithoutFontBox(), wxPoint(8, dialog->getWithoutFontBox()->GetSize().y / 2));
    EXPECT_TRUE(dialog->getWithoutFontBox()->IsChecked());
    EXPECT_FALSE(dialog->getFormatBar()->FindWindow(ID_FONT_SIZE)->IsEnabled());
    confirm(dialog);
    EXPECT_EQ(prefs().GetPref("SPEAKER01_FONT"), "!Times New Roman:12:1:0:0");
    dialog = open(speaker);
    EXPECT_TRUE(dialog->getWithoutFontBox()->IsChecked());
    EXPECT_FALSE(dialog->getFormatBar()->FindWindow(ID_FONT_BOLD)->IsEnabled());
    // The font behind the sign is read back in full: the bar is greyed, but bold is not lost.
    EXPECT_EQ(dialog->getFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(Preset, OpeningAgainDropsWhatWasNotConfirmed)
{
    formTextDlg* dialog = open(note);
    ASSERT_TRUE(dialog);
    dialog->getTextField()->SetValue("unconfirmed");
    // A second click gives the same dialog again, with its text read afresh from the settings,
    // where nothing has been stored yet.
    EXPECT_EQ(open(note), dialog);
    EXPECT_EQ(dialog->getText(), "");
    // Neither the close box nor Escape confirms.
    dialog->getTextField()->SetValue("unconfirmed");
    dialog->Close();
    mireltest::pumpFor(50);
    EXPECT_FALSE(dialog->IsShown());
    open(note);
    // The key goes to the window with the focus, so the focus has to be in the dialog first.
    dialog->getTextField()->SetFocus();
    typeKey(WXK_ESCAPE);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(frame->events.empty());
    EXPECT_EQ(prefs().GetPref("AUTOTEXT_0"), "");
}

TEST_F(Preset, PreviewShowsTheNoteGreyAndADisabledControlGrey)
{
    prefs().ChangePref("AUTOTEXT_0", "Yes <--agreement");
    // The stored text splits at the hint sign. The point at x 200 lies in the grey part of the
    // note, and the one at x 3 in the white part of the text.
    EXPECT_EQ(pixelOf(note, 200, 12), wxColour(240, 240, 240));
    EXPECT_EQ(pixelOf(note, 3, 12), *wxWHITE);
    speaker->Enable(false);
    EXPECT_EQ(pixelOf(speaker, 200, 12), wxColour(200, 200, 200));

    formTextDlg* dialog = open(stamp);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(mireltest::saveScreen(mireltest::grabWindow(frame), "presets.png"));
    EXPECT_TRUE(mireltest::saveScreen(mireltest::grabWindow(dialog), "preset-dialog.png"));
}

}  // namespace
