// The rules of the edge bars and panel drags that need no window.
#include "controls/PanelRules.h"

#include <gtest/gtest.h>

TEST(BarRules, HandleStripIsFourteenPixelsDeepOnTheBarsSide)
{
    const int width = 200, height = 100;
    struct { HPdirection dir; int x, y; bool hit; } cases[] = {
        {HP_TOP, 50, 86, true}, {HP_TOP, 50, 99, true}, {HP_TOP, 50, 85, false},
        {HP_TOP, 50, 100, false},  // released below the bar
        {HP_BOTTOM, 50, 1, true}, {HP_BOTTOM, 50, 14, true},
        {HP_BOTTOM, 50, 0, false}, {HP_BOTTOM, 50, 15, false},
        {HP_LEFT, 186, 50, true}, {HP_LEFT, 199, 50, true}, {HP_LEFT, 185, 50, false},
        {HP_RIGHT, 1, 50, true}, {HP_RIGHT, 14, 50, true}, {HP_RIGHT, 0, 50, false},
        {HP_TOP, -3, 90, false},   // beside the bar, at the strip's height
        {HP_LEFT, 190, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inHandleStrip(c.dir, width, height, c.x, c.y), c.hit)
            << "direction " << c.dir << " at " << c.x << "," << c.y;
}

TEST(BarRules, StateAfterADragFollowsThePanelCount)
{
    struct { int count; bool wasHiding; bool collapsed; } cases[] = {
        {0, false, true}, {0, true, true},
        {1, true, false}, {1, false, false},
        {2, true, true}, {2, false, false}, {5, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(collapsedAfterDrag(c.count, c.wasHiding), c.collapsed)
            << c.count << " panels, collapsed before: " << c.wasHiding;
}

TEST(PanelGap, NearestItemStartWinsTiesGoLater)
{
    const std::vector<int> starts{0, 120, 240};
    struct { int m; int gap; } cases[] = {
        {-10, 0}, {0, 0}, {50, 0}, {59, 0}, {60, 1}, {130, 1}, {180, 2}, {239, 2}, {300, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gapIndex(starts, c.m), c.gap) << "m " << c.m;
}

TEST(PanelGap, InFrontOfTheFirstItemIsNeverMinusOne)
{
    // A first item that starts below the pointer gives the front gap, not
    // the "no gap" value.
    EXPECT_EQ(gapIndex({30, 90}, 5), 0);
    EXPECT_EQ(gapIndex({}, 40), 0);
}
