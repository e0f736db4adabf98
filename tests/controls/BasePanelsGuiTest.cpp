// The two base panels with real windows: where a transparent panel's
// background comes from and when it is taken again, and the pressed-inside
// flag under real pointer input.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "ControlTestKit.h"
#include "controls/MouseSaver.h"
#include "controls/TransparentPanel.h"
#include "support/TestSupport.h"

using namespace controltest;

namespace {

// A fresh frame with a striped host panel for each test. The tests create their panels as
// children, so destroying the frame takes them along.
struct BasePanels : ::testing::Test {
    HostFrame* frame = new HostFrame();
    void TearDown() override
    {
        frame->Destroy();
        // Destroying a top-level window is put off until the event loop runs, so the loop is
        // turned here before the next test begins.
        mireltest::pumpFor(30);
    }
};

}  // namespace

TEST_F(BasePanels, TransparentPanelShowsTheParentsOwnBackgroundAtItsPlace)
{
    auto* panel = new TransparentPanel(frame->host, wxID_ANY, wxPoint(37, 23), wxSize(30, 20));
    showAndSettle(frame);
    wxImage shown = grab(panel);
    // The columns lie on both sides of the stripe edges. With the panel at 37, columns 2 and 3 are
    // host columns 39 and 40, and 12 and 13 are 49 and 50, so a shift of one pixel shows.
    for (int x : {0, 2, 3, 12, 13, 29})
        EXPECT_EQ(pixel(shown, x, 10), HostPanel::stripeAt(37 + x, 0)) << "x " << x;

    // Moved by its owner, it stands on another part of the stripes.
    panel->Move(45, 23);
    shown = grab(panel);
    // Host column 45 is in stripe 4 and column 50 in stripe 5, so the two pixels must differ. A
    // background kept from the old place would have its edge at column 3 instead.
    EXPECT_EQ(pixel(shown, 0, 5), HostPanel::stripeAt(45, 0));
    EXPECT_EQ(pixel(shown, 5, 5), HostPanel::stripeAt(50, 0));
}

TEST_F(BasePanels, BackgroundIsRetakenWhenShownOrResizedButNotOnARepaint)
{
    // The parent here is an ordinary panel with no painter of its own, so its plain background
    // colour is what the transparent panel has to show.
    auto* plain = new wxPanel(frame->host, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    plain->SetBackgroundColour(wxColour(10, 200, 10));
    auto* panel = new TransparentPanel(plain, wxID_ANY, wxPoint(20, 20), wxSize(30, 20));
    showAndSettle(frame);
    EXPECT_EQ(pixel(grab(panel), 5, 5), wxColour(10, 200, 10)) << "first paint";

    plain->SetBackgroundColour(wxColour(200, 10, 10));
    // grab() forces a repaint, so the old green proves that painting uses the background taken
    // earlier.
    EXPECT_EQ(pixel(grab(panel), 5, 5), wxColour(10, 200, 10)) << "a repaint keeps it";

    // Show returns whether visibility changed, hence false here, yet the call still has the effect
    // of taking the background again.
    EXPECT_FALSE(panel->Show(true)) << "already shown";
    EXPECT_EQ(pixel(grab(panel), 5, 5), wxColour(200, 10, 10)) << "Show(true) retakes it";

    plain->SetBackgroundColour(wxColour(10, 10, 200));
    panel->SetSize(wxSize(40, 20));
    mireltest::pumpFor(50);
    wxImage after = grab(panel);
    // Column 35 lies beyond the former width of 30, so it also shows that the new background
    // covers the added part.
    EXPECT_EQ(pixel(after, 35, 5), wxColour(10, 10, 200)) << "a resize retakes it " << panel->GetSize().x << " " << after.GetWidth() << pixel(after, 5, 5);
}

TEST_F(BasePanels, HidingAndResizingAHiddenPanel)
{
    auto* panel = new TransparentPanel(frame->host, wxID_ANY, wxPoint(10, 10), wxSize(30, 20));
    showAndSettle(frame);
    panel->Hide();
    EXPECT_FALSE(panel->IsShown());
    // A hidden panel (the editor's format bar, say) stays hidden when resized.
    panel->SetSize(wxSize(60, 30));
    mireltest::pumpFor(50);
    EXPECT_FALSE(panel->IsShown());
    // Show returns true here and below because each call really changes the visibility.
    EXPECT_TRUE(panel->Show(true));
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->Show(false));
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(BasePanels, PressedInsideFollowsTheRealGesture)
{
    auto* saver = new MouseSavePanel(frame->host, 77, wxPoint(50, 50), wxSize(100, 60));
    EXPECT_NE(saver->GetId(), 77) << "the id argument is not applied";
    showAndSettle(frame);
    wxUIActionSimulator sim;

    moveTo(saver, wxPoint(10, 10));
    // Moving over the panel without a button down must leave the flag unset.
    EXPECT_FALSE(saver->pressedInside);
    sim.MouseDown();
    mireltest::pumpFor(60);
    EXPECT_TRUE(saver->pressedInside) << "press inside";
    sim.MouseUp();
    mireltest::pumpFor(60);
    EXPECT_TRUE(saver->pressedInside) << "a release does not clear it";
    clickAt(saver, wxPoint(20, 20));
    EXPECT_TRUE(saver->pressedInside) << "a second press inside";

    pressAt(saver, wxPoint(30, 30));
    // Column 150 is outside the panel's width of 100. Leaving with the button down clears the
    // flag, and coming back does not set it again.
    moveTo(saver, wxPoint(150, 30));
    EXPECT_FALSE(saver->pressedInside) << "left during the press";
    moveTo(saver, wxPoint(30, 30));
    release();
    EXPECT_FALSE(saver->pressedInside) << "came back and released";

    // The gesture starts 20 pixels left of the panel. The flag is already false from the gesture
    // before, so this shows that entering with the button held does not set it.
    pressAt(saver, wxPoint(-20, 30));
    moveTo(saver, wxPoint(30, 30));
    release();
    EXPECT_FALSE(saver->pressedInside) << "pressed outside, released inside";
}
