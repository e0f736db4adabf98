/*
 * Checks how a playback time is turned into a text position by a straight line between two
 * neighbouring stamps. locate() finds the bracket around a time from scratch, leaves() tells when
 * a time has run out of it, follow() moves it on, and position() interpolates inside it. Where a
 * stamp is missing on one side, the text start at time 0 or the text end at the full duration
 * takes its place. The texts come from textWith(), which puts stamps at known positions so that
 * the results can be worked out by hand.
 */
#include "app/PlainUtil.h"
#include "editor/SynchroBracket.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

const wxString pattern = "#HH:MM:SS-m#";

// A text of the given length with stamps of the given times at the given
// positions, filled with words.
wxString textWith(long length, const std::vector<std::pair<long, long>>& stamps)
{
    wxString text;
    for (const auto& [pos, time] : stamps) {
        // Positions must ascend and lie at least one stamp length (12 characters) apart; otherwise
        // nothing is filled in and the stamp lands later than asked.
        while (static_cast<long>(text.length()) < pos)
            text += text.length() % 6 == 5 ? ' ' : 'w';
        text += timeToString(static_cast<int32_t>(time), pattern);
    }
    while (static_cast<long>(text.length()) < length)
        text += 'w';
    return text;
}

long located(const wxString& text, long time, long maxTime)
{
    SynchroBracket bracket;
    bracket.locate(text, pattern, time, maxTime);
    return bracket.position(time, static_cast<long>(text.length()));
}

TEST(SynchroBracket, InterpolatesBetweenTheStampsAround)
{
    const wxString text = textWith(300, {{0, 10000}, {100, 20000}});
    // Halfway from 10 s at 0 to 20 s at 100. A stamp's position is that of its first character.
    EXPECT_EQ(located(text, 15000, 40000), 50);
    SynchroBracket bracket;
    bracket.locate(text, pattern, 15000, 40000);
    EXPECT_EQ(bracket.lower.time, 10000);
    EXPECT_EQ(bracket.upper.pos, 100);
}

TEST(SynchroBracket, AfterTheLastStampRunsToTheEndOfTheText)
{
    const wxString text = textWith(300, {{0, 10000}, {100, 20000}});
    // The bracket is (20 s, 100) to (40 s, 300), so 30 s lies halfway, at 200.
    EXPECT_EQ(located(text, 30000, 40000), 200);
    // The same when the playback runs past the stamp.
    SynchroBracket bracket;
    bracket.locate(text, pattern, 15000, 40000);
    // In steps of 40 the time 20000 is hit exactly and is still inside; 20040 is the first to
    // leave, and the bracket then holds up to 30000.
    for (long t = 15000; t <= 30000; t += 40)
        if (bracket.leaves(t))
            bracket.follow(text, pattern, t, 40000);
    EXPECT_EQ(bracket.position(30000, 300), 200);
}

TEST(SynchroBracket, BeforeTheFirstStampStartsAtTheTextStart)
{
    // The bracket is (0 s, 0) to (10 s, 60), so 5 s gives 30.
    EXPECT_EQ(located(textWith(200, {{60, 10000}}), 5000, 40000), 30);
}

TEST(SynchroBracket, WithoutStampsTheWholeTextIsOneBracket)
{
    const wxString text = textWith(400, {});
    EXPECT_EQ(located(text, 10000, 40000), 100);
    // No duration yet: any time past 0 is at the end, and nothing divides by 0.
    EXPECT_EQ(located(text, 0, 0), 0);
    SynchroBracket bracket;
    bracket.locate(text, pattern, 0, 0);
    bracket.follow(text, pattern, 500, 0);
    EXPECT_EQ(bracket.position(500, 400), 400);
}

TEST(SynchroBracket, TimeBeyondTheDurationStaysAtTheEnd)
{
    const wxString text = textWith(300, {{0, 10000}});
    SynchroBracket bracket;
    bracket.locate(text, pattern, 20000, 40000);
    bracket.follow(text, pattern, 90000, 40000);
    // From (10 s, 0) to (40 s, 300) the line alone would give 800 at 90 s.
    EXPECT_EQ(bracket.position(90000, 300), 300);
}

TEST(SynchroBracket, JumpsGiveTheBracketOfAFreshStart)
{
    std::vector<std::pair<long, long>> stamps;
    for (long i = 0; i < 20; ++i)
        stamps.push_back({i * 50, (i + 1) * 5000});
    const wxString text = textWith(1100, stamps);
    // Covers far jumps both ways, one within the same bracket (5 s to 10 s), one to before the
    // first stamp and one past the duration.
    for (const auto& [from, to] : std::vector<std::pair<long, long>>{{90000, 12000}, {12000, 90000}, {7000, 6500},
                                                                      {50000, 1000}, {1000, 200000}}) {
        SynchroBracket moved, fresh;
        moved.locate(text, pattern, from, 110000);
        moved.follow(text, pattern, to, 110000);
        fresh.locate(text, pattern, to, 110000);
        EXPECT_EQ(moved.lower.pos, fresh.lower.pos) << from << " -> " << to;
        EXPECT_EQ(moved.upper.pos, fresh.upper.pos) << from << " -> " << to;
        EXPECT_EQ(moved.position(to, 1100), fresh.position(to, 1100)) << from << " -> " << to;
    }
}

TEST(SynchroBracket, StaysWhileTheTimeIsInside)
{
    const wxString text = textWith(300, {{0, 10000}, {100, 20000}});
    SynchroBracket bracket;
    bracket.locate(text, pattern, 15000, 40000);
    // Both ends belong to the bracket: at a stamp's own time the brackets on either side give the
    // same position, so there is no need to move yet.
    EXPECT_FALSE(bracket.leaves(10000));
    EXPECT_FALSE(bracket.leaves(20000));
    EXPECT_TRUE(bracket.leaves(20001));
    EXPECT_TRUE(bracket.leaves(9999));
}

TEST(SynchroBracket, EmptyPatternHasNoStamps)
{
    SynchroBracket bracket;
    bracket.locate("#00:00:10-0# text", "", 5000, 10000);
    EXPECT_EQ(bracket.lower.pos, 0);
    // The whole text, 12 characters of stamp and 5 after it, is one bracket although it holds
    // something that looks like a stamp.
    EXPECT_EQ(bracket.upper.pos, 17);
    EXPECT_EQ(bracket.upper.time, 10000);
}

TEST(SynchroBracket, PositionsOfAShortenedTextAreClamped)
{
    SynchroBracket bracket;
    bracket.locate(textWith(300, {{100, 20000}}), pattern, 30000, 40000);
    // The bracket still describes 300 characters and would give 250 at 35 s; the length passed
    // here limits it to 50.
    EXPECT_EQ(bracket.position(35000, 50), 50);
}

}  // namespace
