// The edge bars' rules that need no window.
#include "controls/HidingBar.h"

#include <gtest/gtest.h>

// The strip is the 14 pixels on the bar's inner side. For a top bar 100 high these are rows 86 to
// 99, for a left bar 200 wide columns 186 to 199. Bottom and right bars have it at 1 to 14, with
// pixel 0 outside. The point must also lie within the bar in the other direction.
TEST(HidingBarRules, HandleStripIsFourteenPixelsDeepOnTheBarsSide)
{
    const wxSize size(200, 100);
    struct { HPdirection dir; wxPoint at; bool hit; } cases[] = {
        {HP_TOP, {50, 86}, true}, {HP_TOP, {50, 99}, true}, {HP_TOP, {50, 85}, false},
        {HP_TOP, {50, 100}, false},  // released below the bar
        {HP_BOTTOM, {50, 1}, true}, {HP_BOTTOM, {50, 14}, true},
        {HP_BOTTOM, {50, 0}, false}, {HP_BOTTOM, {50, 15}, false},
        {HP_LEFT, {186, 50}, true}, {HP_LEFT, {199, 50}, true}, {HP_LEFT, {185, 50}, false},
        {HP_RIGHT, {1, 50}, true}, {HP_RIGHT, {14, 50}, true}, {HP_RIGHT, {0, 50}, false},
        {HP_TOP, {-3, 90}, false},   // beside the bar, at the strip's height
        {HP_LEFT, {190, -1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HidingBar::inHandleStrip(c.dir, size, c.at), c.hit)
            << "direction " << c.dir << " at " << c.at.x << "," << c.at.y;
}

// An empty bar collapses and a bar with a single panel opens, whatever it was before; from two
// panels on the bar keeps its earlier state.
TEST(HidingBarRules, StateAfterADragFollowsThePanelCount)
{
    struct { int count; bool wasHiding; bool collapsed; } cases[] = {
        {0, false, true}, {0, true, true},
        {1, true, false}, {1, false, false},
        {2, true, true}, {2, false, false}, {5, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HidingBar::collapsedAfterDrag(c.count, c.wasHiding), c.collapsed)
            << c.count << " panels, collapsed before: " << c.wasHiding;
}

// The texts are compared exactly; wxDragCancel reads "Canceled", unlike its constant.
TEST(HidingBarRules, DragResultsAreLoggedByName)
{
    EXPECT_EQ(HidingPanel::dragResultText(wxDragError), "drag Error");
    EXPECT_EQ(HidingPanel::dragResultText(wxDragNone), "drag None");
    EXPECT_EQ(HidingPanel::dragResultText(wxDragCopy), "drag Copy");
    EXPECT_EQ(HidingPanel::dragResultText(wxDragMove), "drag Move");
    EXPECT_EQ(HidingPanel::dragResultText(wxDragLink), "drag Link");
    EXPECT_EQ(HidingPanel::dragResultText(wxDragCancel), "drag Canceled");
}
