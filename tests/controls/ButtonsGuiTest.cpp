// Image and colour buttons under real pointer input: what counts as a click,
// toggling, auto-repeat, the faces, and the colour dialog.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/colordlg.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "ControlTestKit.h"
#include "controls/BitmapButton.h"
#include "controls/ColourChooserButton.h"
#include "support/TestSupport.h"

using namespace controltest;

namespace {

const wxColour RED(220, 30, 30);
const wxColour BLUE(30, 30, 220);

// Makes picture buttons on the striped host, which records the clicks that reach it. The red
// picture is the normal face and the blue one the alternate, so one pixel tells which is shown.
struct Buttons : ::testing::Test {
    HostFrame* frame = new HostFrame();
    BitmapButton* make(bool toggle, bool repeat, bool alternate = true,
                       wxColour colour = wxNullColour)
    {
        auto* button = new BitmapButton(frame->host, 4711, wxDefaultPosition, wxDefaultSize,
                                        makePicture(wxSize(24, 20), RED),
                                        alternate ? makePicture(wxSize(24, 20), BLUE) : nullptr,
                                        toggle, repeat, colour);
        // The place is set after creation, at a column that is not a multiple of 10, so a
        // background taken from the wrong offset can show up as the wrong stripe.
        button->Move(37, 20);
        return button;
    }
    void TearDown() override
    {
        // The pointer is taken away while the frame still stands, so the next test's button, made
        // at the same place, does not start out hovered.
        parkPointer();
        frame->Destroy();
        mireltest::pumpFor(30);
    }
};

}  // namespace

TEST_F(Buttons, SizeIsThePictureAndAClickIsQueuedToTheParent)
{
    BitmapButton* button = make(false, false);
    EXPECT_EQ(button->GetSize(), wxSize(24, 20));
    EXPECT_EQ(button->GetBestSize(), wxSize(24, 20));
    showAndSettle(frame);

    // The release alone, handed in as the toolkit would: the click is queued,
    // not delivered during the release.
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(5, 5));
    up.SetEventObject(button);
    // ProcessEvent runs the handlers before it returns. The count of 0 right after it and 1 after
    // the loop has turned show that the click went through the event queue.
    button->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON), 0);
    mireltest::pumpFor(20);
    // An assertion that ends the test, because the next line reads the first recorded event.
    ASSERT_EQ(frame->host->count(wxEVT_BUTTON, 4711), 1);
    EXPECT_TRUE(frame->host->events[0].text.empty());

    // The recorded click is dropped so that the real gesture is counted from zero.
    frame->host->clear();
    clickAt(button, wxPoint(10, 10));
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON, 4711), 1);
}

TEST_F(Buttons, OnlyAPressAndReleaseInsideMakeAClick)
{
    BitmapButton* button = make(false, false);
    showAndSettle(frame);
    pressAt(button, wxPoint(10, 10));
    // The button is 24 wide, so column 60 is well beside it while the press began on it.
    moveTo(button, wxPoint(60, 10));
    release();
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON), 0) << "pressed on it, released beside it";

    pressAt(button, wxPoint(60, 10));
    moveTo(button, wxPoint(10, 10));
    release();
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON), 0) << "pressed beside it, released on it";
}

TEST_F(Buttons, AGestureFromAnotherXClientCountsTheSameWay)
{
    BitmapButton* button = make(false, false);
    showAndSettle(frame);
    // xdotool moves the pointer in screen coordinates, so the points are converted before the
    // command is built.
    wxPoint on = button->ClientToScreen(wxPoint(10, 10));
    wxPoint off = button->ClientToScreen(wxPoint(80, 10));
    // One command carries the whole gesture, so press, move and release come from a single process
    // without the pauses of the helper functions between them.
    ASSERT_TRUE(xdotool(wxString::Format("mousemove %d %d mousedown 1 mousemove %d %d mouseup 1",
                                         on.x, on.y, off.x, off.y)));
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON), 0) << "released beside it";
    // The same button must still react after the gesture that was dropped, so nothing of that
    // press may be left over.
    ASSERT_TRUE(xdotool(wxString::Format("mousemove %d %d click 1", on.x, on.y)));
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON, 4711), 1);
}

TEST_F(Buttons, FacesFollowHoverSelectionAndColour)
{
    BitmapButton* plain = make(false, false);
    // Made without an alternate picture, so hovering has nothing to switch to.
    BitmapButton* single = make(false, false, false);
    single->Move(100, 20);
    BitmapButton* toggle = make(true, false);
    toggle->Move(160, 20);
    BitmapButton* coloured = make(false, false, true, wxColour(0, 160, 0));
    coloured->Move(220, 20);
    showAndSettle(frame);

    wxImage idle = grab(plain);
    EXPECT_EQ(pixel(idle, 10, 10), RED);
    // The pixel lies in the transparent 3x3 corner. With the button at 37, its column 1 is host
    // column 38, in stripe 3.
    EXPECT_EQ(pixel(idle, 1, 1), HostPanel::stripeAt(38, 0)) << "masked corner shows the parent";
    moveTo(plain, wxPoint(10, 10));
    EXPECT_EQ(pixel(grab(plain), 10, 10), BLUE) << "hover shows the alternate picture";
    moveTo(single, wxPoint(10, 10));
    EXPECT_EQ(pixel(grab(single), 10, 10), RED) << "no alternate: the same face";
    moveTo(toggle, wxPoint(10, 10));
    EXPECT_EQ(pixel(grab(toggle), 10, 10), RED) << "a toggle ignores hover";
    // With the pointer gone, the blue face below can come from the selection alone and not from
    // hovering.
    parkPointer();

    toggle->setSelected(true);
    EXPECT_EQ(pixel(grab(toggle), 10, 10), BLUE);
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(pixel(grab(coloured), 1, 1), wxColour(0, 160, 0)) << "the colour under the mask";
    // A click would be queued, so the loop must turn before a count of 0 proves anything.
    mireltest::pumpFor(20);
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON), 0) << "setSelected posts nothing";
}

TEST_F(Buttons, ToggleFlipsBeforeTheClickIsHandled)
{
    BitmapButton* button = make(true, false);
    std::vector<bool> seen;
    // The state is read when the click arrives, not after the gesture, so the order of flipping
    // and reporting becomes visible.
    frame->host->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        seen.push_back(button->isSelected());
        // Handlers bound later run first. Skipping passes the event on to the host's own recorder.
        event.Skip();
    });
    showAndSettle(frame);
    clickAt(button, wxPoint(10, 10));
    clickAt(button, wxPoint(10, 10));
    // The first click must arrive with the button already selected and the second with it released
    // again.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(Buttons, AutoRepeatWhileHeldOverTheButton)
{
    BitmapButton* button = make(false, true);
    showAndSettle(frame);
    // Started before the press, so the measured time can be longer than the hold but not shorter.
    wxStopWatch sincePress;
    pressAt(button, wxPoint(10, 10));
    // Repeats every 200 ms while held: a busy machine only makes them later.
    ASSERT_TRUE(mireltest::pumpUntil([&] { return frame->host->count(wxEVT_BUTTON) >= 4; }, 20000))
        << "repeats while held";
    // Four steps of 200 ms make 800 ms; the limit of 750 leaves 50 ms for the timers' rounding.
    EXPECT_GE(sincePress.Time(), 750) << "four repeats come no sooner than 200 ms apart";
    // Let go right after a repeat, so the next one is a whole step away.
    const int held = frame->host->count(wxEVT_BUTTON);
    release();
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON), held + 1) << "one more at the release";
    // The wait covers more than two repeat steps, so a timer that was still running would add to
    // the count.
    mireltest::pumpFor(450);
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON), held + 1) << "stopped";
}

TEST_F(Buttons, AutoRepeatStopsOffTheButtonAndAtAnyRelease)
{
    BitmapButton* button = make(false, true);
    showAndSettle(frame);
    pressAt(button, wxPoint(10, 10));
    // 450 ms has room for the repeats at 200 and 400 ms, hence at least two.
    mireltest::pumpFor(450);
    int before = frame->host->count(wxEVT_BUTTON);
    EXPECT_GE(before, 2);
    moveTo(button, wxPoint(80, 10));
    mireltest::pumpFor(450);
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON), before) << "no repeats off the button";
    release();
    // Back over the button with nothing pressed: the release outside must have ended the repeating
    // for good, not just paused it.
    moveTo(button, wxPoint(10, 10));
    mireltest::pumpFor(450);
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON), before) << "no click at the release, no repeat after";
}

// The buttons never take the keyboard focus: a click leaves it where it was
// (the editor keeps it while its format bar is used), and Tab passes them by.
TEST_F(Buttons, NeitherAClickNorTabGivesThemTheFocus)
{
    // Children are tabbed in the order they are made. The button is created between the two
    // fields, so it would be the next stop if it accepted the focus.
    auto* first = new wxTextCtrl(frame->host, wxID_ANY, "", wxPoint(100, 100), wxSize(100, -1));
    BitmapButton* button = make(false, false);
    auto* second = new wxTextCtrl(frame->host, wxID_ANY, "", wxPoint(100, 150), wxSize(100, -1));
    showAndSettle(frame);
    first->SetFocus();
    mireltest::pumpFor(50);
    // The click is still reported, so keeping the focus in the field does not cost the button its
    // function.
    clickAt(button, wxPoint(10, 10));
    EXPECT_EQ(wxWindow::FindFocus(), first);
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON, 4711), 1);

    typeKey(WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), second) << "Tab stopped on the button";
}

namespace {

// Answers the colour dialog without showing it.
class ColourAnswer : public wxModalDialogHook {
public:
    ColourAnswer(int answer, wxColour colour) : answer(answer), colour(colour) { Register(); }
    ~ColourAnswer() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        auto* chooser = dynamic_cast<wxColourDialog*>(dialog);
        // wxID_NONE lets any other dialog open as usual. Another value is taken as the result of
        // ShowModal and the dialog is not shown.
        if (!chooser)
            return wxID_NONE;
        ++shown;
        // wxGTK's dialog is a GtkColorSelectionDialog and reads the choice
        // back from it once it returns OK.
        GdkRGBA rgba{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GtkWidget* selection = gtk_color_selection_dialog_get_color_selection(
            GTK_COLOR_SELECTION_DIALOG(chooser->GetHandle()));
        gtk_color_selection_set_current_rgba(GTK_COLOR_SELECTION(selection), &rgba);
#pragma GCC diagnostic pop
        // Custom colours are numbered 0 to 15, so this looks at the last one, while the dialog
        // still exists.
        greys = chooser->GetColourData().GetCustomColour(15) == wxColour(240, 240, 240);
        // The colour is set even when the answer is cancel. The button then has a changed dialog
        // before it and must still keep its old colour.
        return answer;
    }
    void Exit(wxDialog*) override {}
    int answer;
    wxColour colour;
    int shown = 0;
    bool greys = false;
};

}  // namespace

TEST_F(Buttons, ColourButtonReportsOnceAfterItsDialog)
{
    auto* button = new ColourChooserButton(frame->host, 705, wxDefaultPosition, wxDefaultSize,
                                           makePicture(wxSize(30, 24), wxColour(250, 250, 250)),
                                           nullptr, wxColour(90, 90, 90));
    button->Move(40, 40);
    EXPECT_EQ(button->getColour(), wxColour(0, 0, 0));
    showAndSettle(frame);
    wxImage face = grab(button);
    EXPECT_EQ(pixel(face, 15, 12), wxColour(0, 0, 0)) << "swatch";
    // Column 3 is the first one right of the 3 pixel masked corner and still left of the swatch.
    EXPECT_EQ(pixel(face, 3, 12), wxColour(250, 250, 250)) << "picture around it";
    EXPECT_EQ(pixel(face, 1, 1), wxColour(90, 90, 90)) << "background colour under the mask";

    std::vector<wxColour> reported;
    frame->host->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        // Reads the colour at the time of the report, which shows whether the choice was stored
        // before the click was sent.
        reported.push_back(button->getColour());
        event.Skip();
    });
    {
        // The hook must be in place before the click, since the dialog is asked for during it. The
        // block ends its registration before the next answer is set up.
        ColourAnswer answer(wxID_OK, wxColour(10, 20, 30));
        clickAt(button, wxPoint(15, 12));
        EXPECT_EQ(answer.shown, 1);
        EXPECT_TRUE(answer.greys) << "custom colours are greys";
        // Ends the test when nothing was reported, as the next line reads the first entry.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], wxColour(10, 20, 30)) << "reported after the choice";
        EXPECT_EQ(pixel(grab(button), 15, 12), wxColour(10, 20, 30));
    }
    {
        ColourAnswer answer(wxID_CANCEL, wxColour(200, 0, 0));
        clickAt(button, wxPoint(15, 12));
        EXPECT_EQ(answer.shown, 1);
        // The second report comes from the cancelled dialog: the button reports after either
        // answer, and the handler has to compare colours if it matters.
        EXPECT_EQ(frame->host->count(wxEVT_BUTTON, 705), 2);
        EXPECT_EQ(button->getColour(), wxColour(10, 20, 30)) << "cancel keeps the colour";
    }
    button->setColour(wxColour(0, 0, 255));
    EXPECT_EQ(pixel(grab(button), 15, 12), wxColour(0, 0, 255));
    mireltest::pumpFor(20);
    EXPECT_EQ(frame->host->count(wxEVT_BUTTON, 705), 2) << "setColour posts nothing";
}
