// What a transcript needs of the memory, and what the machine can give it.
#include "editor/TranscriptMemory.h"

#include <gtest/gtest.h>

namespace {

using namespace TranscriptMemory;

TEST(TranscriptMemory, NeedGrowsWithTheParagraphEnds)
{
    // Eight bytes of RTF can hold two paragraph ends; a million of them
    // need far more than their bytes.
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 1000000; ++i)
        rtf += "\\par";
    rtf += "}";
    // The million \par and one more for the text behind the last of them, which counts as a
    // paragraph even without an end of its own.
    EXPECT_EQ(paragraphEnds(rtf, true), 1000001u);
    EXPECT_GE(need(rtf, true), 1000000u * bytesPerParagraph);
    // \pard and table cells count, the letters of a word do not.
    EXPECT_EQ(paragraphEnds("{\\rtf1 \\pard a\\cell b\\par parade}", true), 4u);
    EXPECT_EQ(paragraphEnds("one\ntwo\nthree", false), 3u);
    // The need is a part that depends on the size plus a share for each paragraph; three letters
    // without a line end are one paragraph.
    EXPECT_EQ(need("abc", false), leastNeed(3) + bytesPerParagraph);
}

TEST(TranscriptMemory, BudgetIsThreeQuartersOfWhatIsFreeWithinTheLimits)
{
    const std::string meminfo = "MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                                "MemAvailable:    8000000 kB\nCached:  5000000 kB\n";
    // MemAvailable is used when it is given, and MemFree and Cached are then left out. The figures
    // are in kB: 8,000,000 kB are 8,192,000,000 bytes, and three quarters of them 6,144,000,000.
    const uint64_t available = 8000000ull * 1024;
    struct Case {
        const char* what;
        std::string meminfo, cgroupMax, cgroupCurrent;
        uint64_t asLimit, asUsed, expected;
    };
    // The tightest limit decides: a group with 2,000,000,000 bytes of which 500,000,000 are used
    // leaves 1,500,000,000, less than the machine has free, and the budget is 1,125,000,000. Use
    // above the limit gives 0, where a plain unsigned subtraction would wrap to a huge number.
    const Case cases[] = {
        {"available memory", meminfo, "", "", 0, 0, available / 4 * 3},
        {"no MemAvailable: free and cached", "MemFree: 1000 kB\nCached: 3000 kB\n", "", "", 0, 0, 4000 * 1024 / 4 * 3},
        {"control group without limit", meminfo, "max\n", "123", 0, 0, available / 4 * 3},
        {"control group limit", meminfo, "2000000000\n", "500000000\n", 0, 0, 1500000000ull / 4 * 3},
        {"control group full", meminfo, "1000\n", "2000\n", 0, 0, 0},
        {"address space limit", meminfo, "", "", 3000000000ull, 1000000000ull, 2000000000ull / 4 * 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(budget(c.meminfo, c.cgroupMax, c.cgroupCurrent, c.asLimit, c.asUsed), c.expected) << c.what;
    // The real figures differ from machine to machine, so only a budget above zero can be
    // expected.
    EXPECT_GT(budgetNow(), 0u);
}

TEST(TranscriptMemory, LongestParagraphRunsBetweenParagraphEnds)
{
    // The length is in bytes and includes the control words: "\par defghijklmnop" is 4 + 1 + 13 =
    // 18. \pard counts in paragraphEnds() but ends no paragraph here, and \pararsid5 only begins
    // like \par.
    const struct {
        std::string bytes;
        bool rtf;
        uint64_t longest;
    } cases[] = {
        {"{\\rtf1 a\\par defghijklmnop\\par}", true, 18},  // from "\par" to "\par"
        {"{\\rtf1 \\pard abcdefghij}", true, 24},            // \pard ends nothing
        {"{\\rtf1 a\\pararsid5 bcdefghij}", true, 29},
        {"{\\rtf1 ab\\cell cd\\row e}", true, 9},
        {"{\\rtf1 }", true, 8},
        {"one\ntwo three\n", false, 10},
        {"", false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(longestParagraph(c.bytes, c.rtf), c.longest) << c.bytes;
}

TEST(TranscriptMemory, ResidentMemoryGrowsWithWhatIsTouched)
{
    const uint64_t before = residentBytes();
    ASSERT_GT(before, 0u);
    // Filling the block writes to its pages, which makes them resident; memory that is only
    // reserved would not show.
    std::string block(64u << 20, 'x');
    EXPECT_GE(residentBytes(), before + (48u << 20));
    // Reads the block after the measurement, so that it is still in use by then.
    EXPECT_EQ(block[12345], 'x');
}

TEST(TranscriptMemory, DetailNamesBothFigures)
{
    EXPECT_EQ(tooLargeDetail(6400ull << 20, 4000ull << 20),
              "reading it needs about 6,400 MB of memory, and 4,000 MB can be given to it");
}

}  // namespace
