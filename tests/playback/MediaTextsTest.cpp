// The player's time texts and media names, and the time bar's geometry.
#include "playback/MediaTimeText.h"
#include "playback/TimeBarGeometry.h"

#include <gtest/gtest.h>

namespace {

// One time in milliseconds with the two texts it must give.
struct TimeCase {
    long ms;
    const char* full;
    const char* compact;
};

TEST(PlayerTimeText, FullAndCompact)
{
    // The figure after the dash is tenths, cut and not rounded: 3723400 ms is 1 h, 2 min, 3 s and
    // 400 ms, so 4. The compact form drops zero units in front but keeps those after the first
    // unit shown, so 60000 gives 1:0-0 and 400 just 4.
    const TimeCase cases[] = {
        {3723400, "01:02:03-4", "1:2:3-4"},
        {65300, "00:01:05-3", "1:5-3"},
        {60000, "00:01:00-0", "1:0-0"},
        {5300, "00:00:05-3", "5-3"},
        {400, "00:00:00-4", "4"},
        {0, "00:00:00-0", "0"},
        {3600000L * 61 + 999, "01:00:00-9", "1:0:0-9"},  // hours wrap at 60
        {-500, "00:00:00-0", "0"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(getTimeString(c.ms, false), c.full) << c.ms;
        EXPECT_EQ(getTimeString(c.ms, true), c.compact) << c.ms;
    }
}

TEST(PlayerTimeText, MediaName)
{
    EXPECT_EQ(mediaNameOf("/a/b/talk.mp3"), "talk.mp3");
    EXPECT_EQ(mediaNameOf("talk.mp3"), "talk.mp3");
    // A backslash is a letter of a name here, in a folder as in a file.
    EXPECT_EQ(mediaNameOf("/a/b\\c/talk.mp3"), "talk.mp3");
    EXPECT_EQ(mediaNameOf("/a/b/one\\two.mp3"), "one\\two.mp3");
    EXPECT_EQ(mediaNameOf("/a/b/"), "");
}

TEST(TimeBarGeometry, TimeUnderThePointer)
{
    // 120000 ms over 600 pixels is 200 ms a pixel, so the last column, 599, gives 119800 and not
    // the full length.
    EXPECT_EQ(timebar::timeAt(120000, 600, 300), 60000);
    EXPECT_EQ(timebar::timeAt(120000, 600, 599), 119800);
    EXPECT_EQ(timebar::timeAt(120000, 600, 0), 0);
    EXPECT_EQ(timebar::timeAt(0, 600, 300), 0);
    EXPECT_EQ(timebar::timeAt(120000, 0, 300), 0);  // before the first layout
}

TEST(TimeBarGeometry, PlayedPartAndKnob)
{
    EXPECT_EQ(timebar::playedWidth(600, 60000, 120000), 300);
    EXPECT_EQ(timebar::playedWidth(600, 60000, 0), 0);
    EXPECT_EQ(timebar::playedWidth(600, -5, 120000), 0);
    // The width is not cut at the bar's end; knobX does that, keeping the knob's left edge within
    // 0 to 588 and 5 pixels left of the played edge.
    EXPECT_EQ(timebar::playedWidth(600, 240000, 120000), 1200);
    EXPECT_EQ(timebar::knobX(600, 0), 0);
    EXPECT_EQ(timebar::knobX(600, 3), 0);
    EXPECT_EQ(timebar::knobX(600, 300), 295);
    EXPECT_EQ(timebar::knobX(600, 593), 588);  // 588 + 11 = 599: still inside
    EXPECT_EQ(timebar::knobX(600, 594), 588);  // would reach the edge
    EXPECT_EQ(timebar::knobX(600, 1200), 588);
}

TEST(TimeBarGeometry, GrooveAndHoverLabel)
{
    EXPECT_EQ(timebar::grooveTop(28), 9);
    EXPECT_TRUE(timebar::overGroove(600, 28, 100, 10));
    EXPECT_TRUE(timebar::overGroove(600, 28, 100, 17));
    EXPECT_FALSE(timebar::overGroove(600, 28, 100, 9));
    EXPECT_FALSE(timebar::overGroove(600, 28, 100, 18));
    EXPECT_FALSE(timebar::overGroove(600, 28, 0, 12));
    EXPECT_FALSE(timebar::overGroove(600, 28, 600, 12));
    EXPECT_EQ(timebar::hoverLabelX(600, 100), 110);
    // The label starts 10 pixels right of the pointer, or 65 left of it once that start would
    // reach 541: 531 + 10 is 541, so it goes to 531 - 65 = 466.
    EXPECT_EQ(timebar::hoverLabelX(600, 560), 495);
    EXPECT_EQ(timebar::hoverLabelX(600, 530), 540);  // 540 < 541
    EXPECT_EQ(timebar::hoverLabelX(600, 531), 466);
}

}  // namespace
