// The editor's insertion rules without a window: stamp texts, the click
// window, auto-text pieces, speaker alternation, zoom steps and the format
// bar's placement.
#include "editor/FormatBarPlacement.h"
#include "editor/TranscriptRules.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Calls the rule functions with plain values and compares what they return, so no control or
// window is created. Times are in milliseconds: stampText writes one as a stamp, clickedStampTime
// reads one back from the text around a hit, and planAutoText puts a finished stamp into a preset.
// The click tests hand over their text through a callback, which also lets them record the range
// asked for. The tests share no changing state, so they can run in any order.
const wxString pattern = "#HH:MM:SS-m#";

TEST(StampText, FormatsWithTheOffsetAndNeverBelowZero)
{
    // The tenth is cut, not rounded: 83456 ms is 1 min 23 s and 456 ms, which gives 4 and not 5.
    EXPECT_EQ(stampText(83456, pattern, false, 0), "#00:01:23-4#");
    // The offset counts only with the flag set: 1000 + 2000 gives 3 s, while 1000 - 5000 is held
    // at 0.
    EXPECT_EQ(stampText(1000, pattern, true, 2000), "#00:00:03-0#");
    EXPECT_EQ(stampText(1000, pattern, false, 2000), "#00:00:01-0#");
    EXPECT_EQ(stampText(1000, pattern, true, -5000), "#00:00:00-0#");
    EXPECT_EQ(stampText(5000, "[HH:MM:SS]", false, 0), "[00:00:05]");
}

// The time a click at the hit posts, the window read from the text.
long timeAt(const wxString& text, long hit, bool offsetOn = false, long offsetMs = 0)
{
    // The callback gets a start and an end, but Mid takes a start and a length, hence to - from.
    return clickedStampTime(hit, pattern, offsetOn, offsetMs,
                            [&](long from, long to) { return text.Mid(from, to - from); });
}

// The time a click posts whose window holds that text.
long timeOfWindow(const wxString& window, const wxString& stampPattern, bool offsetOn, long offsetMs)
{
    return clickedStampTime(5, stampPattern, offsetOn, offsetMs, [&](long, long) { return window; });
}

// A stamp of n characters at s counts for hits s+1 .. s+n-2 only.
TEST(ClickedStamp, CountsOnTheStampsInnerCharacters)
{
    const wxString text = "ab #00:01:23-4# cd";  // the stamp at 3, 12 characters
    for (long hit = 0; hit < static_cast<long>(text.length()); ++hit) {
        // The stamp fills positions 3 to 14, so s+1 is 4 and s+n-2 is 3 + 12 - 2 = 13. A hit on
        // either outer sign gives -1.
        const bool inner = hit >= 4 && hit <= 13;
        EXPECT_EQ(timeAt(text, hit), inner ? 83400 : -1) << "hit at " << hit;
    }
}

TEST(ClickedStamp, WindowNeverReachesBeforeTheText)
{
    std::vector<std::pair<long, long>> read;
    const auto reader = [&](long from, long to) {
        read.push_back({from, to});
        return wxString();
    };
    clickedStampTime(3, pattern, false, 0, reader);
    ASSERT_EQ(read.size(), 1u);
    // The window runs from hit - 10 up to hit + 11: a hit at 20 gives 10 and 31, while one at 3
    // would start at -7 and is held at 0.
    EXPECT_EQ(read[0].first, 0);
    EXPECT_EQ(read[0].second, 14);
    clickedStampTime(20, pattern, false, 0, reader);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].first, 10);
    EXPECT_EQ(read[1].second, 31);
    EXPECT_EQ(clickedStampTime(5, "", false, 0, reader), -1);  // empty pattern: no window
    EXPECT_EQ(read.size(), 2u);
}

TEST(ClickedStamp, SubtractsTheOffsetAndStopsAtZero)
{
    EXPECT_EQ(timeOfWindow("#00:00:03-0#", pattern, true, 2000), 1000);
    // 1500 - 2000 is held at 0, so it can't be taken for -1, the answer when no stamp is found.
    EXPECT_EQ(timeOfWindow("#00:00:01-5#", pattern, true, 2000), 0);
    EXPECT_EQ(timeOfWindow("#00:00:03-0#", pattern, false, 2000), 3000);
    EXPECT_EQ(timeOfWindow("#00:00:03-0#", "", false, 0), -1);
    EXPECT_EQ(timeOfWindow("0:00:03-0#", pattern, false, 0), -1);
}

TEST(ClickedStamp, TheFirstOfTwoStampsCounts)
{
    // The window may begin in the tail of an earlier stamp. That tail is passed over, and the
    // first whole stamp counts.
    EXPECT_EQ(timeOfWindow("1-0##00:00:02-0#", pattern, false, 0), 2000);
    EXPECT_EQ(timeOfWindow("#00:00:01-0##00:00:02-0#", pattern, false, 0), 1000);
}

using Piece = AutoTextPiece;

struct AutoTextCase {
    const char* text;
    std::vector<Piece> pieces;
    int trailingBlanks;
};

TEST(AutoText, PlansPiecesCommandsAndBlanks)
{
    // The hint sign takes the one character before it along, whatever it is: abc<--x leaves ab,
    // and "Interviewer: " loses its blank. Commands between percent signs split the text, a single
    // percent sign is dropped, and %time% is filled in without a split. Blanks at the end are
    // counted instead of kept, while leading ones stay.
    const AutoTextCase cases[] = {
        {"Interviewer: <--first speaker", {{Piece::Text, "Interviewer:"}}, 0},
        {"abc<--x", {{Piece::Text, "ab"}}, 0},
        {"<--only a note", {}, 0},
        {"Yes.   ", {{Piece::Text, "Yes."}}, 3},
        {"  lead", {{Piece::Text, "  lead"}}, 0},
        {"Q:%para%A:", {{Piece::Text, "Q:"}, {Piece::Paragraph, ""}, {Piece::Text, "A:"}}, 0},
        {"a%NEW%b", {{Piece::Text, "a"}, {Piece::LineBreak, ""}, {Piece::Text, "b"}}, 0},
        {"%Enter%", {{Piece::Enter, ""}}, 0},
        {"100%", {{Piece::Text, "100"}}, 0},
        {"x%%y", {{Piece::Text, "x"}, {Piece::Text, "y"}}, 0},
        {"at %time%!", {{Piece::Text, "at #00:01:23-4#!"}}, 0},
        {"", {}, 0},
    };
    for (const AutoTextCase& c : cases) {
        const AutoTextPlan plan = planAutoText(c.text, "#00:01:23-4#");
        EXPECT_EQ(plan.pieces, c.pieces) << c.text;
        EXPECT_EQ(plan.trailingBlanks, c.trailingBlanks) << c.text;
    }
}

TEST(AutoText, APatternWithPercentOrHintSignPassesTheRules)
{
    // A percent sign that comes in with the stamp splits the text like one written in the preset.
    // A hint sign that comes in with it cuts nothing, so the hint has to be removed before the
    // stamp is filled in.
    EXPECT_EQ(planAutoText("%time%", "[50%]").pieces,
              (std::vector<Piece>{{Piece::Text, "[50"}, {Piece::Text, "]"}}));
    EXPECT_EQ(planAutoText("%time%", "a<--b").pieces, (std::vector<Piece>{{Piece::Text, "a<--b"}}));
}

TEST(AutoText, HintOfAPreset)
{
    EXPECT_EQ(autoTextWithoutHint("words <--note"), "words");
    EXPECT_EQ(autoTextHint("words <--note"), "note");
    EXPECT_EQ(autoTextHint("plain"), "");
    EXPECT_EQ(autoTextWithoutHint("<--x"), "");
}

TEST(Speakers, AlternateAndFollowTheClickedParagraph)
{
    EXPECT_STREQ(speakerKeys(0).text.key, "SPEAKER01_TEXT");
    EXPECT_STREQ(speakerKeys(0).font.key, "SPEAKER01_FONT");
    EXPECT_STREQ(speakerKeys(1).text.key, "SPEAKER02_TEXT");
    EXPECT_STREQ(speakerKeys(1).colour.key, "SPEAKER02_COLOUR");
    EXPECT_EQ(nextSpeakerToggle(0), 1);
    EXPECT_EQ(nextSpeakerToggle(1), 0);

    const wxString one = "Person 1: ", two = "Person 2: ";
    EXPECT_EQ(speakerHeadLength(one, "Q: "), 10);
    // The result is the toggle for the next speaker, so a click in the first speaker's paragraph
    // gives 1. Text with neither label gives back the toggle passed in.
    EXPECT_EQ(speakerToggleAfterClick("Person 1: Hel", one, two, 0), 1);
    EXPECT_EQ(speakerToggleAfterClick("Person 2: Hel", one, two, 1), 0);
    EXPECT_EQ(speakerToggleAfterClick("Something el", one, two, 1), 1);
    // An empty second label matches every paragraph and wins.
    EXPECT_EQ(speakerToggleAfterClick("Person 1: Hel", one, "", 1), 0);
}

TEST(Speakers, LabelsAndStampsThatEndTheirStyle)
{
    const wxString pattern = "#HH:MM:SS-m#", one = "Anna: ", two = "Ben: ";
    // Blanks around the run don't matter, but the rest must be one label or nothing but stamps.
    // Two stamps that touch pass, and an x between them makes the run fail.
    const struct {
        const char* run;
        bool ends;
    } cases[] = {
        {"Anna:", true},
        {" Ben: ", true},
        {"#00:01:02-3#", true},
        {" #00:01:02-3# ", true},
        {"#00:00:01-0##00:00:02-0#", true},
        {"#00:00:01-0# x #00:00:02-0#", false},
        {"Anna: said", false},
        {"said #00:01:02-3#", false},
        {"#00:01:02-3#x", false},
        {"   ", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isLabelOrStamp(c.run, pattern, one, two), c.ends) << c.run;
    EXPECT_FALSE(isLabelOrStamp("#00:01:02-3#", "", "", ""));
    // An empty or blank label doesn't match this run, unlike the empty label in
    // speakerToggleAfterClick.
    EXPECT_FALSE(isLabelOrStamp("Anna:", pattern, "", " "));
}

TEST(Zoom, StepsStayWithinTheRange)
{
    EXPECT_EQ(clampZoom(1.5), 1.5);
    EXPECT_EQ(clampZoom(3.0), 2.5);
    EXPECT_EQ(clampZoom(0.5), 1.0);
    EXPECT_EQ(clampZoom(0.0), 1.0);
    EXPECT_EQ(clampZoom(-2.0), 1.0);
    // NaN is neither below 1.0 nor above 2.5, so tests against the two bounds alone would let it
    // through.
    EXPECT_EQ(clampZoom(std::numeric_limits<double>::quiet_NaN()), 1.0);
    EXPECT_EQ(zoomPercent(1.5), 150);
    EXPECT_EQ(zoomPercent(1.299), 129);
    // In binary, 1.15 * 100 comes out just under 115, so a plain cut to a whole number would give
    // 114.
    EXPECT_EQ(zoomPercent(1.15), 115);
    EXPECT_EQ(zoomMessage(1.5), "Zoom 150%");
}

struct PlacementCase {
    const char* name;
    int x, y, lineHeight;
    bool preferAbove;
    BarPlacement expected;
};

// A 225 x 100 bar in a 600 x 400 parent.
TEST(FormatBarPlacement, BelowAboveAndSideways)
{
    // Below, the top is y + 2. Above, it is y - lineHeight - 100 + 2, so y 200 gives 82. At y 60
    // that would be -58, so the bar goes below although above is preferred. At y 390 a bar below
    // would end at 492, past the parent's 400, so it goes above, to 292.
    const PlacementCase cases[] = {
        {"room below, made forwards", 300, 100, 20, false, {188, 102, false, 0}},
        {"made backwards with room above", 300, 200, 20, true, {188, 82, true, 0}},
        {"backwards without room above", 300, 60, 20, true, {188, 62, false, 0}},
        {"context menu at the bottom edge", 300, 390, 0, false, {188, 292, true, 0}},
        {"10 px from the right edge", 590, 100, 20, false, {375, 102, false, 103}},
        {"10 px from the left edge", 10, 100, 20, false, {0, 102, false, -102}},
    };
    for (const PlacementCase& c : cases) {
        const BarPlacement got = placeFormatBar(c.x, c.y, c.lineHeight, c.preferAbove, 225, 100, 600, 400);
        EXPECT_EQ(got.left, c.expected.left) << c.name;
        EXPECT_EQ(got.top, c.expected.top) << c.name;
        EXPECT_EQ(got.pointerAtBottom, c.expected.pointerAtBottom) << c.name;
        // The shift is what holding the bar inside the parent took away: at x 590 the left edge
        // would be 590 - 112 = 478, it is held at 600 - 225 = 375, and the pointer moves by the
        // remaining 103.
        EXPECT_EQ(got.pointerShift, c.expected.pointerShift) << c.name;
    }
}

TEST(FormatBarPlacement, StaysWithin75PixelsOnEverySide)
{
    const int sx = 100, sy = 200, w = 225, h = 100;
    // A distance of 75 is already outside and 74 is still near. The other coordinate lies 10
    // pixels inside the bar, so each pair of checks tests one side alone.
    EXPECT_FALSE(pointerNearBar(sx - 75, sy + 10, sx, sy, w, h));
    EXPECT_TRUE(pointerNearBar(sx - 74, sy + 10, sx, sy, w, h));
    EXPECT_FALSE(pointerNearBar(sx + w + 75, sy + 10, sx, sy, w, h));
    EXPECT_TRUE(pointerNearBar(sx + w + 74, sy + 10, sx, sy, w, h));
    EXPECT_FALSE(pointerNearBar(sx + 10, sy - 75, sx, sy, w, h));
    EXPECT_TRUE(pointerNearBar(sx + 10, sy - 74, sx, sy, w, h));
    EXPECT_FALSE(pointerNearBar(sx + 10, sy + h + 75, sx, sy, w, h));
    EXPECT_TRUE(pointerNearBar(sx + 10, sy + h + 74, sx, sy, w, h));
}

}  // namespace
