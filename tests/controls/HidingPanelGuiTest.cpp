// Collapsible panels and edge bars in a window shaped like the main window.
#include "ControlTestKit.h"
#include "LayoutTestKit.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "controls/DeferredRelayout.h"
#include "controls/PanelDropTarget.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

using layouttest::DockWindow;

namespace {

// Hands the window a made-up mouse event and returns after its handlers have run, so a test can
// check the result at once. The real pointer does not move. leftDown is the held-button state that
// handlers read during motion, enter and leave.
void send(wxWindow* window, wxEventType type, int x, int y, bool leftDown = false)
{
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.m_leftDown = leftDown;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void click(wxWindow* window, int x, int y)
{
    send(window, wxEVT_LEFT_DOWN, x, y, true);
    // Sent with the button state up, as in a real release.
    send(window, wxEVT_LEFT_UP, x, y);
}

// The font has to be the one the panel draws its title with, or the expected zone widths are off.
// The memory DC needs a bitmap to measure with, but its 10 by 10 size does not limit the extent.
int titleWidth(const wxString& title)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
    return dc.GetTextExtent(title).x;
}

class Docking : public testing::Test {
protected:
    // The starting point the tests count on: top bar "wave,text", left bar
    // "control,search,autosave", bottom bar empty and collapsed. The wave panel is static with an
    // empty title, and the first child of control is a fixed panel. The drag test calls this a
    // second time to get a fresh window.
    void SetUp() override
    {
        window = std::make_unique<DockWindow>();
        window->addPanel("wave", "", window->top, 60);
        window->addPanel("text", "Transcript settings", window->top, 60);
        window->addPanel("control", "Control", window->left, 80, true);
        window->addPanel("search", "Search and replace", window->left, 70);
        window->addPanel("autosave", "Autosave", window->left, 50);
        window->panels["wave"]->setStatic(true);
        window->bottom->Hide();
        window->showAndSettle();
    }
    // The name must be one of those added in SetUp.
    HidingPanel* panel(const std::string& name) { return window->panels[name]; }
    // Paints the panel at once, which measures its title zone.
    void paint(wxWindow* w)
    {
        w->Refresh();
        w->Update();
        mireltest::pumpFor(30);
    }
    std::unique_ptr<DockWindow> window;
};

TEST_F(Docking, TitleZoneFollowsTitleAndTogglePicture)
{
    HidingPanel* search = panel("search");
    HidingPanel* wave = panel("wave");
    // A temporary that has not been painted, so it still has its starting width of 22.
    EXPECT_EQ(HidingPanel(wxString("x"), window->left, false).getTitleZoneWidth(), 22)
        << "before the first paint";
    paint(search);
    paint(wave);
    // The text width plus 7 plus 22; the wave panel, with neither title nor picture, stays at 22.
    EXPECT_EQ(search->getTitleZoneWidth(), titleWidth("Search and replace") + 7 + 22);
    EXPECT_EQ(wave->getTitleZoneWidth(), 22) << "static, empty title: no picture";
}

TEST_F(Docking, TitleClicksToggleOnlyInsideTheZone)
{
    HidingPanel* search = panel("search");
    paint(search);
    const int zone = search->getTitleZoneWidth();
    // The zone runs from x 1 to zone - 1 and from y 1 to 21. Its borders are tested on both sides:
    // zone - 1 toggles and zone does not, row 21 toggles and row 22 does not.
    struct { int x, y; bool toggles; } cases[] = {
        {zone - 1, 10, true}, {1, 21, true}, {zone, 10, false}, {0, 10, false},
        {5, 0, false}, {5, 22, false}, {zone + 30, 10, false},
    };
    for (const auto& c : cases) {
        // Read anew for each case, because a hit leaves the panel in the other state for the next
        // one.
        bool before = search->isHiding();
        click(search, c.x, c.y);
        EXPECT_EQ(search->isHiding() != before, c.toggles) << "release at " << c.x << "," << c.y;
    }
}

TEST_F(Docking, ReleaseWithoutAPressInsideDoesNothing)
{
    HidingPanel* search = panel("search");
    paint(search);
    send(search, wxEVT_LEFT_UP, 5, 10);  // pressed elsewhere
    EXPECT_FALSE(search->isHiding());
    send(search, wxEVT_LEFT_DOWN, 5, 10, true);
    // Leaving drops the remembered press, and coming back with the button still held does not
    // bring it back.
    send(search, wxEVT_LEAVE_WINDOW, 300, 10, true);
    send(search, wxEVT_ENTER_WINDOW, 5, 10, true);
    send(search, wxEVT_LEFT_UP, 5, 10);
    EXPECT_FALSE(search->isHiding()) << "the pointer left between press and release";

    // A title wider than its panel: the release beside the panel is outside.
    auto* narrow = new HidingPanel("A rather long title", window->left, false,
                                   wxDefaultPosition, wxSize(60, 80));
    paint(narrow);
    // Makes sure that x 70 lies inside the title zone yet outside the 60 pixel wide panel, so only
    // the panel's edge can refuse the click. At x 50 both conditions hold and the panel folds.
    ASSERT_GT(narrow->getTitleZoneWidth(), 70);
    click(narrow, 70, 10);
    EXPECT_FALSE(narrow->isHiding());
    click(narrow, 50, 10);
    EXPECT_TRUE(narrow->isHiding());
}

TEST_F(Docking, CollapsedPanelKeepsItsTitleBarAndStaysShown)
{
    HidingPanel* search = panel("search");
    const int fullHeight = search->GetSize().y;
    ASSERT_GT(fullHeight, 60);
    // Show(false) folds the panel instead of hiding it: IsShown() stays true and isHiding() tells
    // the folded state.
    search->Show(false);
    mireltest::pumpFor(30);
    EXPECT_TRUE(search->isHiding());
    EXPECT_TRUE(search->IsShown());
    EXPECT_EQ(search->GetSize().y, 22);
    // Equal minimum and maximum heights pin the panel at 22, and -1 leaves the width to the sizer.
    EXPECT_EQ(search->GetMinSize(), wxSize(-1, 22));
    EXPECT_EQ(search->GetMaxSize(), wxSize(-1, 22));
    EXPECT_EQ(search->GetSize().x, window->left->GetClientSize().x - DockWindow::PANEL_BORDER)
        << "width stays free";
    EXPECT_EQ(panel("autosave")->GetPosition().y, search->GetPosition().y + 22)
        << "the panel below moves up at once";

    search->Show(true);
    mireltest::pumpFor(30);
    EXPECT_FALSE(search->isHiding());
    EXPECT_EQ(search->GetSize().y, fullHeight);

    // No event loop runs in this part: the size changes within the call itself, and opening brings
    // back both the size and the minimum size from before the fold.
    auto* sized = new HidingPanel("Sized", window->left, false, wxDefaultPosition, wxSize(200, 90));
    sized->Hide();
    EXPECT_EQ(sized->GetSize(), wxSize(200, 22));
    sized->Show(true);
    EXPECT_EQ(sized->GetSize(), wxSize(200, 90));
    EXPECT_EQ(sized->GetMinSize(), wxSize(200, 90));
}

// Folds under a deferral lay the bar out once, when the last deferral ends,
// as they would have one by one.
TEST_F(Docking, DeferredFoldsAreLaidOutWhenTheDeferralEnds)
{
    HidingPanel* search = panel("search");
    HidingPanel* autosave = panel("autosave");
    const int before = autosave->GetPosition().y;
    {
        DeferredRelayout outer;
        {
            // Ends first, while outer still lives, so its end must not trigger a layout.
            DeferredRelayout inner;
            panel("control")->Show(false);
            search->Show(false);
        }
        // Runs the event loop inside the outer deferral, to show that the layout is really held
        // back and not just waiting for the loop.
        mireltest::pumpFor(30);
        EXPECT_EQ(autosave->GetPosition().y, before) << "laid out while a deferral lives";
    }
    mireltest::pumpFor(30);
    const int deferred = autosave->GetPosition().y;
    EXPECT_EQ(deferred, search->GetPosition().y + 22);
    EXPECT_LT(deferred, before);

    // The reference run: both panels are opened and folded again without a deferral, and autosave
    // has to end at the same height.
    panel("control")->Show(true);
    search->Show(true);
    panel("control")->Show(false);
    search->Show(false);
    mireltest::pumpFor(30);
    EXPECT_EQ(autosave->GetPosition().y, deferred) << "not where the folds one by one put it";
}

// The wave panel's zone is 22 wide, so x 5 is over the title and x 200 is not. Leaving the window
// clears the highlight too, without a motion event outside the zone.
TEST_F(Docking, StaticPanelHighlightsButDoesNotToggle)
{
    HidingPanel* wave = panel("wave");
    paint(wave);
    send(wave, wxEVT_MOTION, 5, 10);
    EXPECT_TRUE(wave->isMouseOverTitle());
    click(wave, 5, 10);
    EXPECT_FALSE(wave->isHiding());
    send(wave, wxEVT_MOTION, 200, 10);
    EXPECT_FALSE(wave->isMouseOverTitle());
    send(wave, wxEVT_MOTION, 5, 10);
    send(wave, wxEVT_LEAVE_WINDOW, -5, 10);
    EXPECT_FALSE(wave->isMouseOverTitle());
}

TEST_F(Docking, FixedPanelCollapsesButNeverDrags)
{
    auto* nested = dynamic_cast<HidingPanel*>(panel("control")->GetChildren()[0]);
    ASSERT_NE(nested, nullptr);
    ASSERT_TRUE(nested->isFixed());
    paint(nested);
    layouttest::LogRecorder log;
    // Press and 5 pixel move to the right of the title, where a movable panel would start a drag
    // and log "Drag HidingPanel". The recorder has to exist before the press to catch that line.
    send(nested, wxEVT_LEFT_DOWN, nested->getTitleZoneWidth() + 20, 10, true);
    send(nested, wxEVT_MOTION, nested->getTitleZoneWidth() + 25, 10, true);
    EXPECT_FALSE(log.contains("Drag HidingPanel"));
    // Ends the press beyond the zone, so it does not toggle and the next click starts afresh.
    send(nested, wxEVT_LEFT_UP, nested->getTitleZoneWidth() + 25, 10);
    click(nested, 5, 10);
    EXPECT_TRUE(nested->isHiding());
}

TEST_F(Docking, BarsFoldToTheirHandleOrToNothing)
{
    HidingBar* top = window->top;
    top->Hide();
    mireltest::pumpFor(30);
    EXPECT_TRUE(top->isHiding());
    EXPECT_EQ(top->GetSize().y, 15);
    EXPECT_EQ(top->GetSize().x, window->main->GetClientSize().x);
    // Folded to 15 pixels, a top bar has its strip in rows 1 to 14, so row 7 hits it. Once the bar
    // is open, row 3 is far above the strip and the click is ignored.
    click(top, 40, 7);  // in the strip
    EXPECT_FALSE(top->isHiding());
    click(top, 40, 3);  // expanded: the strip is at the bottom now
    EXPECT_FALSE(top->isHiding());
    // Read after the bar has opened, since the strip is counted from the current lower edge: h - 3
    // lies within the last 14 rows.
    const int h = top->GetSize().y;
    click(top, 40, h - 3);
    EXPECT_TRUE(top->isHiding());

    HidingBar* leftBar = window->left;
    leftBar->Hide();
    EXPECT_EQ(leftBar->GetSize().x, 15);
    leftBar->Show(true);
    EXPECT_EQ(leftBar->GetSize().x, 260);
    leftBar->disableBar();
    // At a width of 260 the strip covers x 246 to 259, so this click would fold an enabled bar.
    click(leftBar, 255, 100);
    EXPECT_FALSE(leftBar->isHiding()) << "a disabled bar ignores clicks";
    leftBar->Hide();
    mireltest::pumpFor(30);
    // With no handle to keep, a disabled bar folds to nothing, though the toolkit still counts it
    // as shown.
    EXPECT_EQ(leftBar->GetSize().x, 0);
    EXPECT_TRUE(leftBar->IsShown());
}

TEST_F(Docking, HidingThroughAWindowPointerCollapses)
{
    // A sizer or any other code that holds the bar as a plain window hides
    // it through the toolkit's Hide(): the bar collapses to its handle and
    // stays shown.
    wxWindow* bar = window->top;
    // The toolkit's Hide() is Show(false), and Show is virtual, so the call reaches the bar's own
    // folding even through a base pointer.
    bar->Hide();
    mireltest::pumpFor(30);
    EXPECT_TRUE(window->top->isHiding());
    EXPECT_EQ(bar->GetSize().y, 15);
    EXPECT_TRUE(bar->IsShown());
    wxWindow* search = panel("search");
    search->Hide();
    EXPECT_TRUE(panel("search")->isHiding());
    EXPECT_EQ(search->GetSize().y, 22);
}

// Pixels of the title bar that are clearly the hover colour.
int orangePixels(const wxImage& image, int width)
{
    int count = 0;
    for (int y = 2; y < 20; ++y)
        for (int x = 0; x < width; ++x)
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 170 && image.GetBlue(x, y) < 110)
                ++count;
    return count;
}

wxColour tileAt(int x, int y)
{
    const wxImage* tile = images->grey_bg;
    // Wraps the position into one tile, which works because panels and bars tile from their own
    // origin. Coordinates must not be negative.
    x %= tile->GetWidth();
    y %= tile->GetHeight();
    return wxColour(tile->GetRed(x, y), tile->GetGreen(x, y), tile->GetBlue(x, y));
}

TEST_F(Docking, PaintShowsGripHoverAndHandle)
{
    HidingPanel* search = panel("search");
    auto* nested = dynamic_cast<HidingPanel*>(panel("control")->GetChildren()[0]);
    paint(search);
    paint(nested);
    const wxImage* grip = images->hidingPanelBar;
    const wxColour gripColour(grip->GetRed(1, 1), grip->GetGreen(1, 1), grip->GetBlue(1, 1));
    // If grip and tile had the same colour here, the pixel checks below could not tell them apart.
    ASSERT_NE(gripColour, tileAt(search->getTitleZoneWidth() + 1, 11));

    // The marks stand every four pixels from the title to the right edge,
    // the tile showing through their masked pixels, also at a new width.
    auto expectMarksToTheEdge = [&](HidingPanel* panel) {
        // Grabbed before the zone is read, because the zone is measured during painting and the
        // growing panel has not been painted yet.
        const wxImage shown = controltest::grab(panel);
        const int from = panel->getTitleZoneWidth();
        // Leaves room for at least two marks, so the loop cannot pass without checking something.
        ASSERT_GT(shown.GetWidth(), from + 8);
        // Each mark is drawn from row 10, so (x + 1, 11) is its pixel (1, 1), the one gripColour
        // was taken from, and (x + 2, 10) is a masked pixel where the tile shows.
        for (int x = from; x + 2 < shown.GetWidth(); x += 4) {
            EXPECT_EQ(controltest::pixel(shown, x + 1, 11), gripColour) << x;
            EXPECT_EQ(controltest::pixel(shown, x + 2, 10), tileAt(x + 2, 10)) << x;
        }
    };
    expectMarksToTheEdge(search);
    auto* growing = new HidingPanel("growing", window->bottom, false, wxPoint(0, 0), wxSize(120, 40));
    expectMarksToTheEdge(growing);
    growing->SetSize(wxSize(240, 40));
    expectMarksToTheEdge(growing);
    growing->Destroy();

    wxImage shown = controltest::grab(search);
    // None before the pointer comes, so the orange found after the motion event is due to the
    // hover alone.
    EXPECT_EQ(orangePixels(shown, search->getTitleZoneWidth()), 0);
    wxImage fixed = controltest::grab(nested);
    EXPECT_EQ(controltest::pixel(fixed, nested->getTitleZoneWidth() + 1, 11),
              tileAt(nested->getTitleZoneWidth() + 1, 11)) << "a fixed panel has no grip";


    send(search, wxEVT_MOTION, 5, 10);
    EXPECT_GT(orangePixels(controltest::grab(search), search->getTitleZoneWidth()), 0)
        << "the title turns orange under the pointer";

    // A bar draws its handle strip dark until it is disabled.
    HidingBar* bottom = window->bottom;
    wxImage handle = controltest::grab(bottom);
    // Row 7 lies in the bottom bar's strip, rows 1 to 14. The same pixel must show the plain tile
    // once the bar is disabled.
    EXPECT_NE(controltest::pixel(handle, 3, 7), tileAt(3, 7));
    bottom->disableBar();
    wxImage plain = controltest::grab(bottom);
    EXPECT_EQ(controltest::pixel(plain, 3, 7), tileAt(3, 7));
}

// One real drag, with the pointer driven from outside the event loop: the
// control panel goes from the left bar into the top bar between its two
// panels, and the stored place brings it back there in a new window.
TEST_F(Docking, RealDragMovesThePanelToTheGapAndTheStoredPlaceRestoresIt)
{
    HidingPanel* control = panel("control");
    HidingPanel* text = panel("text");
    // Has to come before the grip point is worked out, as painting measures the title zone.
    paint(control);
    ASSERT_EQ(window->order(window->top), "wave,text");
    ASSERT_TRUE(window->bottom->isHiding());
    layouttest::LogRecorder log;

    // To the right of the title zone, where a press with motion drags the panel; inside the zone
    // it would toggle.
    wxPoint grip(control->getTitleZoneWidth() + 30, 10);
    // Just above the start of the top bar's second panel: the gap before it.
    wxPoint gap(150, text->GetPosition().y - 12);
    std::string steps = layouttest::moveTo(control, grip) + "sleep 0.2 mousedown 1 sleep 0.1";
    // Five moves of 4 pixels with the button held start the drag; the six positions after them
    // stay in the gap, so the bar sees the pointer there before the release.
    for (int step = 1; step <= 5; ++step)
        steps += layouttest::moveTo(control, grip + wxPoint(4 * step, 0)) + "sleep 0.05";
    for (int step = 0; step <= 5; ++step)
        steps += layouttest::moveTo(window->top, gap + wxPoint(step * 4, 0)) + "sleep 0.1";
    steps += " mouseup 1 sleep 0.1";
    steps += layouttest::moveTo(window->content, wxPoint(200, 200));
    int child = layouttest::startXdotool(steps);
    ASSERT_TRUE(layouttest::waitForChild(child));
    mireltest::pumpFor(200);

    EXPECT_EQ(window->order(window->top), "wave,control,text");
    EXPECT_EQ(window->order(window->left), "search,autosave");
    EXPECT_EQ(control->GetParent(), window->top);
    EXPECT_FALSE(window->top->isHiding());
    EXPECT_TRUE(window->bottom->isHiding()) << "an empty bar closes after the drag";
    EXPECT_FALSE(control->isHiding());
    // The move gives the panel a new place in the top bar's sizer, which has to carry the same
    // flags and border as a panel added at the start.
    wxSizerItem* item = window->top->GetSizer()->GetItem(control);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFlag(), DockWindow::PANEL_FLAGS);
    EXPECT_EQ(item->GetBorder(), DockWindow::PANEL_BORDER);
    // The record of the dragged panel has to be cleared when the drag ends.
    EXPECT_EQ(PanelDropObject::panelInFlight(), nullptr);
    for (const char* line : {"Drag HidingPanel", "on Enter", "on Drag Data"})
        EXPECT_TRUE(log.contains(line)) << line;
    // Either result counts as a successful drop.
    bool resultLogged = log.contains("drag Copy") || log.contains("drag Move");
    EXPECT_TRUE(resultLogged);

    // Store the places as the main window does at close, then build anew.
    mireltest::TempDir dir;
    {
        PreferenceManager store(dir.file("prefs.pref"));
        // The wave panel is left out, being static; it stays first in the top bar.
        for (const char* name : {"control", "search", "autosave", "text"})
            store.ChangePref(wxString("PANEL_POS_") + name, window->position(name));
        ASSERT_TRUE(store.Save());
    }
    // Without this, SetUp would build the new window while the old one still existed, as the
    // assignment frees the old one last.
    window.reset();
    SetUp();
    // Confirms that the new window starts from the original order, so the later match comes from
    // the restored places.
    ASSERT_EQ(window->order(window->left), "control,search,autosave");
    PreferenceManager store(dir.file("prefs.pref"));
    ASSERT_TRUE(store.Load());
    // Bar name and position counted from 0: in "wave,control,text" the control panel is number 1.
    EXPECT_EQ(store.GetPref("PANEL_POS_control"), "top:1");
    // Restored in another order than they were stored in; the result must still match the order
    // after the drag.
    for (const char* name : {"text", "control", "search", "autosave"})
        window->restore(name, store.GetPref(wxString("PANEL_POS_") + name));
    EXPECT_EQ(window->order(window->top), "wave,control,text");
    EXPECT_EQ(window->order(window->left), "search,autosave");
}

// The same texts are checked in HidingBarTest.cpp, and the drag test above looks for two of them
// in the log, so a change of wording touches all three places.
TEST(HidingPanelLog, DragResultsAreLoggedByName)
{
    EXPECT_EQ(HidingPanel::dragResultText(wxDragError), "drag Error");
    EXPECT_EQ(HidingPanel::dragResultText(wxDragNone), "drag None");
    EXPECT_EQ(HidingPanel::dragResultText(wxDragCopy), "drag Copy");
    EXPECT_EQ(HidingPanel::dragResultText(wxDragMove), "drag Move");
    EXPECT_EQ(HidingPanel::dragResultText(wxDragLink), "drag Link");
    EXPECT_EQ(HidingPanel::dragResultText(wxDragCancel), "drag Canceled");
}

}  // namespace
