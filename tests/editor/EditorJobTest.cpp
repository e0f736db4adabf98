/*
 * Checks the work of replacing text and converting time stamps as plain computation, without an
 * editor. Both jobs return a list of edits whose positions refer to the unchanged text, and
 * applied() turns text and edits into the result. The tests check either the edits themselves or
 * that result, and compute() with a snapshot for the progress reports.
 */
#include "app/PlainUtil.h"
#include "editor/EditorJob.h"

#include <gtest/gtest.h>

namespace {

const wxString stampPattern = "#HH:MM:SS-m#";

wxString afterReplaceAll(const wxString& text, const wxString& search, const wxString& replacement,
                         bool caseSensitive = false)
{
    return EditorJob::applied(text, EditorJob::replaceAll(text, search, caseSensitive, replacement));
}

TEST(EditorJob, ReplaceAllGoesOnBehindEachReplacement)
{
    // The search goes on behind the inserted "ab"; looking into it would find the new "a" again
    // and never end.
    EXPECT_EQ(afterReplaceAll("aaa", "a", "ab"), "ababab");
    EXPECT_EQ(afterReplaceAll("aaaa", "aa", "a"), "aa");
    EXPECT_EQ(afterReplaceAll("Time and time again", "time", "T"), "T and T again");
    EXPECT_EQ(afterReplaceAll("Time and time again", "time", "T", true), "Time and T again");
    EXPECT_EQ(afterReplaceAll("remove me, me too", "me", ""), "remove ,  too");
    EXPECT_EQ(afterReplaceAll("text\nover\nlines", "\n", " "), "text over lines");
}

TEST(EditorJob, ReplaceAllWithAnEmptySearchChangesNothing)
{
    EXPECT_TRUE(EditorJob::replaceAll("some text", "", false, "x").empty());
}

TEST(EditorJob, ReplaceAllEditsAreInTextOrderAndDoNotOverlap)
{
    const auto edits = EditorJob::replaceAll("ab ab ab", "ab", false, "xyz");
    ASSERT_EQ(edits.size(), 3u);
    for (size_t i = 0; i < edits.size(); ++i) {
        // The positions 0, 3 and 6 are those in the old text, although every replacement makes the
        // text one character longer.
        EXPECT_EQ(edits[i].position, static_cast<long>(3 * i));
        EXPECT_EQ(edits[i].length, 2);
        EXPECT_FALSE(edits[i].stamp);
    }
}

TEST(EditorJob, ConvertsStampsShowingTheSameTime)
{
    const wxString text = "Hello #00:00:05-0# world #01:02:03-4#";
    const auto edits = EditorJob::convertStamps(text, stampPattern, "[HH:MM:SS]");
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_TRUE(edits[0].stamp);
    EXPECT_EQ(edits[0].position, 6);
    EXPECT_EQ(edits[0].length, 12);
    // The new pattern has no place for the tenths, so the 4 of the second stamp is lost.
    EXPECT_EQ(EditorJob::applied(text, edits), "Hello [00:00:05] world [01:02:03]");
}

TEST(EditorJob, ConvertingBackGivesTheOldStamps)
{
    const wxString text = "a #00:01:23-4# b #00:00:00-0#";
    // This pattern keeps the tenths, which is what makes the way back exact. Its single H writes
    // hour 0 as one digit.
    const wxString there = EditorJob::applied(text, EditorJob::convertStamps(text, stampPattern, "(H:MM:SS.m)"));
    EXPECT_EQ(there, "a (0:01:23.4) b (0:00:00.0)");
    EXPECT_EQ(EditorJob::applied(there, EditorJob::convertStamps(there, "(H:MM:SS.m)", stampPattern)), text);
}

TEST(EditorJob, ConversionThatFindsNothingEndsAtOnce)
{
    EXPECT_TRUE(EditorJob::convertStamps("no stamps #00:00:05-0#", "[HH:MM:SS]", stampPattern).empty());
    // An empty previous pattern finds no stamp (rather than one at every place).
    EXPECT_TRUE(EditorJob::convertStamps("a #00:00:05-0# b", "", stampPattern).empty());
    // Converting to no pattern would only delete the stamps and their times.
    EXPECT_TRUE(EditorJob::convertStamps("a #00:00:05-0# b", stampPattern, "").empty());
    // A pattern of blanks finds empty stamps, which are not converted.
    EXPECT_TRUE(EditorJob::convertStamps("a b c", " ", stampPattern).empty());
}

TEST(EditorJob, ConversionCoversCharactersInsideAStamp)
{
    // A line break (29) typed inside a stamp: the stamp is still found, and
    // the whole of it is replaced.
    const wxString text = wxString("x #00:00") + wxUniChar(29) + ":05-0# y";
    const auto edits = EditorJob::convertStamps(text, stampPattern, "[HH:MM:SS]");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].position, 2);
    // The 12 characters of the stamp and the line break inside it.
    EXPECT_EQ(edits[0].length, 13);
    EXPECT_EQ(EditorJob::applied(text, edits), "x [00:00:05] y");
}

TEST(EditorJob, UnchangedStampsAreLeftAlone)
{
    EXPECT_TRUE(EditorJob::convertStamps("a #00:00:05-0#", stampPattern, stampPattern).empty());
}

TEST(EditorJob, ReportsEachWholePercentOnceUpToTheEnd)
{
    wxString text;
    // One word and one stamp in each round, a second apart, so both jobs find 500 places in the
    // same text.
    for (int i = 0; i < 500; ++i)
        text << "word " << timeToString(i * 1000, stampPattern) << " ";
    for (int code : {EditorJob::ConvertStamps, EditorJob::ReplaceAll}) {
        EditorJob::Snapshot job;
        job.code = code;
        job.text = text;
        job.search = "word";
        job.replacement = "Wort";
        job.previousPattern = stampPattern;
        job.pattern = "[HH:MM:SS]";
        std::vector<int> percents;
        const auto edits = EditorJob::compute(job, [&](int p) { percents.push_back(p); });
        EXPECT_EQ(edits.size(), 500u);
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
        // The values 0 to 100 allow at most 101 reports. Sorted order with no equal neighbours
        // then means that no percentage comes twice.
        EXPECT_LE(percents.size(), 101u);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end());
    }
}

TEST(EditorJob, EmptyTextReportsNoProgressAndNoEdits)
{
    int calls = 0;
    EXPECT_TRUE(EditorJob::replaceAll("", "a", false, "b", [&](int) { ++calls; }).empty());
    EXPECT_EQ(calls, 0);
}

TEST(EditorJob, AppliedWorksFromTheEndBackwards)
{
    // From the back, "abcd" becomes "abcd!", then "abd!", then "AAAbd!". Going forwards, the
    // longer "AAA" would shift the places of the later edits.
    const std::vector<TextEdit> edits = {{0, 1, "AAA", false}, {2, 1, "", false}, {4, 0, "!", false}};
    EXPECT_EQ(EditorJob::applied("abcd", edits), "AAAbd!");
}

}  // namespace
