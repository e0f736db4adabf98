#include "app/PlainUtil.h"
#include "editor/SynchroFollower.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const wxString pattern = "#HH:MM:SS-m#";

// A text of 300 characters in lines of 20, with a stamp of 10 s at 0 and
// one of 20 s at 100; it records what the follower repaints.
class LinedText : public SynchroView {
public:
    LinedText()
    {
        text = timeToString(10000, pattern);
        while (text.length() < 100)
            text += 'w';
        text += timeToString(20000, pattern);
        while (text.length() < 300)
            text += 'w';
    }
    wxString synchroText() override { return text; }
    wxString synchroPattern() override { return pattern; }
    long textLength() override { return static_cast<long>(text.length()); }
    long lineWithText(long pos) override { return pos / 20 * 20; }
    bool scrollToMiddle(long, long) override
    {
        ++scrollAsks;
        return scrolls;
    }
    void repaintBand(long pos) override { bands.push_back(pos); }
    void repaintAll() override { ++wholeRepaints; }

    wxString text;
    bool scrolls = false;
    int scrollAsks = 0;
    std::vector<long> bands;
    int wholeRepaints = 0;
};

TEST(SynchroFollower, RepaintsOnlyTheTwoBandLinesWhenTheMarkedLineMoves)
{
    LinedText view;
    SynchroFollower follower(view);
    follower.setOn(true, 11000, 40000);
    EXPECT_TRUE(follower.showsBand());
    EXPECT_EQ(follower.bandPosition(), 0);
    const int wholeBefore = view.wholeRepaints;

    // 10.5 s lies on the first line still: nothing to scroll or repaint.
    view.scrollAsks = 0;
    follower.follow(10500, 40000);
    EXPECT_TRUE(view.bands.empty());
    EXPECT_EQ(view.scrollAsks, 0);
    // 13 s is position 30, on the second line: the old and the new band.
    follower.follow(13000, 40000);
    EXPECT_EQ(view.bands, (std::vector<long>{0, 20}));
    EXPECT_EQ(follower.bandPosition(), 20);
    // Past the upper stamp the bracket follows to (20 s, 100) .. (40 s, 300).
    view.scrolls = true;
    view.bands.clear();
    follower.follow(30000, 40000);
    EXPECT_EQ(follower.bandPosition(), 200);
    EXPECT_TRUE(view.bands.empty());
    EXPECT_EQ(view.wholeRepaints, wholeBefore + 1);
}

TEST(SynchroFollower, OffItFollowsNothing)
{
    LinedText view;
    SynchroFollower follower(view);
    follower.setOn(false, 0, 40000);
    view.wholeRepaints = 0;
    follower.follow(30000, 40000);
    EXPECT_FALSE(follower.showsBand());
    EXPECT_TRUE(view.bands.empty());
    EXPECT_EQ(view.wholeRepaints, 0);
    // Switched on later, it places the band for the time it is given.
    follower.setOn(true, 30000, 40000);
    EXPECT_EQ(follower.bandPosition(), 200);
}

}  // namespace
