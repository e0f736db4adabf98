// Where a dragged panel goes: the gap nearest to the pointer.
#include "controls/PanelDropTarget.h"

#include <gtest/gtest.h>

TEST(PanelGap, NearestItemStartWinsTiesGoLater)
{
    const std::vector<int> starts{0, 120, 240};
    struct { int m; int gap; } cases[] = {
        {-10, 0}, {0, 0}, {50, 0}, {59, 0}, {60, 1}, {130, 1}, {180, 2}, {239, 2}, {300, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelDropTarget::gapIndex(starts, c.m), c.gap) << "m " << c.m;
}

TEST(PanelGap, InFrontOfTheFirstItemIsNeverMinusOne)
{
    // A first item that starts below the pointer gives the front gap, not
    // the "no gap" value.
    EXPECT_EQ(PanelDropTarget::gapIndex({30, 90}, 5), 0);
    EXPECT_EQ(PanelDropTarget::gapIndex({}, 40), 0);
}
