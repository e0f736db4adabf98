// The first-start language chooser: real clicks on its buttons store the
// language, closing it otherwise leaves the question open, its layout keeps
// all four buttons inside the dialog.
#include "app/Ids.h"
#include "app/images.h"
#include "app/languageDlg.h"
#include "controls/MirelButton.h"
#include "support/DialogCatcher.h"
#include "support/RealInput.h"
#include "support/ScreenGrab.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

namespace {

class LanguageChooser : public testing::Test {
protected:
    // The image database is a global made by whichever test comes first. It is not freed here, so
    // later tests find it set and go on using the same one.
    void SetUp() override
    {
        if (!images)
            images = new ImageDB;
    }
};

wxDialog* shownChooser()
{
    // Looks the dialog up by its dynamic type, since chooseLanguageIfUnset makes it and hands out
    // no pointer. A dialog that exists but is not yet on screen does not count; the null result
    // then makes whenShown try again at its next tick.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<LanguageDlg*>(window); dialog && dialog->IsShownOnScreen())
            return dialog;
    return nullptr;
}

// Runs the action inside the dialog's modal loop once the dialog is on
// screen.
void whenShown(const std::function<void(wxDialog*)>& action)
{
    // Call this before the function that opens the dialog, because that one blocks until the
    // dialog is answered. The timer is on the heap since it has to outlive this function. The
    // action is copied into the handler, but what it captures by reference must last until the
    // modal loop ends.
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, action](wxTimerEvent&) {
        wxDialog* dialog = shownChooser();
        if (!dialog)
            return;
        // Stopped before any events are pumped: the timer repeats every 50 ms, so during the 150
        // ms below it would otherwise tick again and run the action a second time.
        timer->Stop();
        mireltest::pumpFor(150);  // let it paint
        action(dialog);
        // Deleted at the next idle time, or when the application ends.
        wxTheApp->ScheduleForDestruction(timer);
    });
    timer->Start(50);
}

void clickButton(wxDialog* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxUIActionSimulator mouse;
    // The point is 30 pixels right of and 10 below the button's corner, well within a face 276
    // wide and 21 high.
    mouse.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(30, 10));
    // Lets the dialog handle the pointer's move before the press arrives.
    mireltest::pumpFor(50);
    mouse.MouseClick();
}

}  // namespace

TEST_F(LanguageChooser, RealClicksStoreTheLanguage)
{
    struct Case { int id; const char* stored; };
    for (const Case& c : {Case{ID_LANG_FR, "fr"}, Case{ID_LANG_ES, "es"}, Case{ID_LANG_DE, "de"},
                          Case{ID_LANG_EN, "en"}}) {
        PreferenceManager settings("prefs.pref");
        // "NONE" is the value that makes the question appear; NotShownOnceALanguageIsStored covers
        // values that do not.
        settings.Add("LANGUAGE", "NONE");
        // Armed first, as the next call returns only after the click has ended the dialog.
        whenShown([&](wxDialog* dialog) { clickButton(dialog, c.id); });
        chooseLanguageIfUnset(settings, "");
        EXPECT_EQ(settings.GetPref("LANGUAGE"), c.stored);
    }
}

TEST_F(LanguageChooser, ClosedWithoutAChoiceKeepsTheQuestion)
{
    PreferenceManager settings("prefs.pref");
    settings.Add("LANGUAGE", "NONE");
    whenShown([](wxDialog* dialog) {
        // a click on the prompt's background does nothing
        wxUIActionSimulator mouse;
        // The point lies left of the button column, which starts at x = 144, so the click hits
        // bare background.
        mouse.MouseMove(dialog->GetScreenPosition() + wxPoint(60, 150));
        mouse.MouseClick();
        mireltest::pumpFor(200);
        EXPECT_TRUE(dialog->IsModal());
        // Ends the modal loop so that chooseLanguageIfUnset can return; without it the test would
        // wait for ever.
        dialog->EndModal(wxID_CANCEL);
    });
    chooseLanguageIfUnset(settings, "");
    EXPECT_EQ(settings.GetPref("LANGUAGE"), "NONE");
}

// Answered from the keyboard: the focus starts on English and shows on its
// button, Tab and the arrows move it, Return chooses, Escape closes without a
// choice (the English texts for this run, the question again next time).
TEST_F(LanguageChooser, TheKeyboardChoosesToo)
{
    struct Case { std::vector<int> keys; const char* stored; };
    // The moves follow the buttons from top to bottom: German, English, Spanish, French. From
    // English, one Down gives "es", two give "fr" and one Up gives "de". Down then Up is back at
    // English, where Space chooses just as Return does.
    const Case cases[] = {
        {{WXK_RETURN}, "en"},
        {{WXK_DOWN, WXK_RETURN}, "es"},
        {{WXK_DOWN, WXK_DOWN, WXK_RETURN}, "fr"},
        {{WXK_UP, WXK_RETURN}, "de"},
        {{WXK_TAB, WXK_RETURN}, "es"},
        {{WXK_DOWN, WXK_UP, WXK_SPACE}, "en"},
        {{WXK_ESCAPE}, "NONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PreferenceManager settings("prefs.pref");
        settings.Add("LANGUAGE", "NONE");
        whenShown([&](wxDialog* dialog) {
            wxWindow* english = dialog->FindWindow(ID_LANG_EN);
            wxWindow* german = dialog->FindWindow(ID_LANG_DE);
            wxUIActionSimulator().MouseMove(0, 0);  // no button under the pointer
            // Keys typed before the button has the focus would go elsewhere, so the focus is
            // awaited first.
            EXPECT_TRUE(mireltest::pumpUntil([&] { return wxWindow::FindFocus() == english; }))
                << "no button has the keyboard";
            // The focused button's face stands out from the others'.
            wxImage focused, other;
            // Compares one pixel near the left edge, halfway down the face, on both buttons. It is
            // polled because the repaint may come later than the focus change, and a grab can fail
            // at first.
            EXPECT_TRUE(mireltest::pumpUntil([&] {
                focused = mireltest::grabWindow(english);
                other = mireltest::grabWindow(german);
                return focused.IsOk() && other.IsOk() &&
                       wxColour(focused.GetRed(4, 10), focused.GetGreen(4, 10), focused.GetBlue(4, 10)) !=
                           wxColour(other.GetRed(4, 10), other.GetGreen(4, 10), other.GetBlue(4, 10));
            })) << "the focus is not shown";
            for (int key : c.keys)
                mireltest::typeKey(key);
            // The typed keys are handled only while events are pumped. If they do not end the
            // dialog within 5 seconds, it is ended by hand, so the test fails instead of hanging.
            if (!mireltest::pumpUntil([&] { return !dialog->IsModal(); }, 5000)) {
                ADD_FAILURE() << "the keys did not answer the dialog";
                dialog->EndModal(wxID_CANCEL);
            }
        });
        chooseLanguageIfUnset(settings, "");
        EXPECT_EQ(settings.GetPref("LANGUAGE"), c.stored);
    }
}

TEST_F(LanguageChooser, NotShownOnceALanguageIsStored)
{
    // Each of these counts as an answer, even the empty string and the upper-case "DE". The value
    // must also come back unchanged, so it is not turned into lower case or replaced by a default.
    for (const char* stored : {"en", "fr", "DE", ""}) {
        // Made anew for each value, so a dialog seen in one round cannot be charged to the next.
        mireltest::DialogCatcher catcher;
        PreferenceManager settings("prefs.pref");
        settings.Add("LANGUAGE", stored);
        chooseLanguageIfUnset(settings, "");
        EXPECT_TRUE(catcher.seen.empty()) << stored;
        EXPECT_EQ(settings.GetPref("LANGUAGE"), stored);
    }
}

TEST(LanguageChoice, ResultsMapToCodes)
{
    // The literal numbers pin the dialog's results themselves, and cancelling gives the empty
    // string instead of a code.
    EXPECT_EQ(languageOfChoice(650), "de");
    EXPECT_EQ(languageOfChoice(651), "en");
    EXPECT_EQ(languageOfChoice(652), "fr");
    EXPECT_EQ(languageOfChoice(653), "es");
    EXPECT_EQ(languageOfChoice(wxID_CANCEL), "");
}

TEST_F(LanguageChooser, ButtonsStandInOrderInsideTheDialog)
{
    LanguageDlg dialog("");
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_FALSE(dialog.HasFlag(wxCAPTION));
    EXPECT_TRUE(dialog.HasFlag(wxSTAY_ON_TOP));
    const wxSize size = dialog.GetClientSize();
    EXPECT_EQ(size.GetWidth(), 440);
    EXPECT_GE(size.GetHeight(), dialog.GetSizer()->GetMinSize().GetHeight());
    int lastBottom = 0;
    int width = -1;
    // The ids are listed in the expected order from top to bottom; each button is checked against
    // the bottom edge of the one before.
    for (int id : {ID_LANG_DE, ID_LANG_EN, ID_LANG_ES, ID_LANG_FR}) {
        auto* button = dynamic_cast<MirelButton*>(dialog.FindWindow(id));
        ASSERT_NE(button, nullptr) << id;
        const wxRect r = button->GetRect();
        SCOPED_TRACE(testing::Message() << id);
        EXPECT_EQ(r.x, 144);
        // GetRight() is the last pixel inside the rectangle, so 1 is added to get the edge: 420,
        // which leaves a margin of 20 in the width of 440.
        EXPECT_EQ(r.GetRight() + 1, 440 - 20);
        // For the first button lastBottom is 0, so the same check asks for 20 pixels above it as
        // well as between the buttons.
        EXPECT_GE(r.y, lastBottom + 20);
        EXPECT_LE(r.GetBottom() + 1 + 20, size.GetHeight());
        EXPECT_EQ(r.height, 21);
        // The first button has none to compare with, which the -1 marks; the others must match the
        // width before them.
        if (width >= 0) {
            EXPECT_EQ(r.width, width);
        }
        width = r.width;
        lastBottom = r.GetBottom() + 1;
    }
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxRect at = dialog.GetRect();
    // One pixel of tolerance allows for the halves being rounded down when a size is odd.
    EXPECT_NEAR(at.x + at.width / 2, screen.width / 2, 1);
    EXPECT_NEAR(at.y + at.height / 2, screen.height / 2, 1);
}
