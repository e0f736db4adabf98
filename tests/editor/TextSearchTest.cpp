/*
 * Runs TextSearch over a table of searches and a list of replacements. Each row of findCases
 * becomes a test of its own, which builds a TextSearch from the row's UTF-8 texts and compares the
 * position find() returns. The last test asks replaceable() for the places a replacement would
 * take. Positions count characters, not UTF-8 bytes.
 */
#include "editor/TextSearch.h"

#include <gtest/gtest.h>

namespace {

struct FindCase {
    const char* name;
    const char* text;
    const char* search;
    bool caseSensitive;
    long start;
    // 0 takes a match at start or behind it, 1 only one behind it, -1 the nearest one that begins
    // before it. Backward from 0 goes round to the end: in "a time, a time, a time" that gives 18,
    // and backward from 18 gives 10.
    int direction;
    // -1 when nothing matches. Forward searches do not go round: from 10 in "a time, a time" the
    // result is -1, although a match stands at 2.
    long expected;
};

// googletest finds this by the argument's type; without it a failed row would be shown as the raw
// bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << c.name;
}

// Some literals are split because a \x escape takes in every hex digit that follows: in "\x9C"
// "ber" the b and e would otherwise become part of the number.
const FindCase findCases[] = {
    {"BackwardFromTheStartFindsTheLast", "a time, a time, a time", "time", false, 0, -1, 18},
    {"BackwardFindsTheOneBeforeTheStart", "a time, a time, a time", "time", false, 18, -1, 10},
    {"BackwardMatchMayReachOverTheStart", "xtimex", "time", false, 2, -1, 1},
    {"ForwardBehindTheLastIsNone", "a time, a time", "time", false, 10, 1, -1},
    {"ForwardSkipsTheMatchAtTheStart", "time time", "time", false, 0, 1, 5},
    {"FromTheStartFindsTheMatchAtTheStart", "time time", "time", false, 0, 0, 0},
    {"WithoutCaseSense", "The Time", "time", false, 0, 0, 4},
    {"WithCaseSense", "The Time", "time", true, 0, 0, -1},
    {"WithCaseSenseMatchingCase", "The Time time", "time", true, 0, 0, 9},
    {"UmlautsWithoutCaseSense", "\xC3\x9C" "ber \xC3\xBC" "ber", "\xC3\xBC" "ber", false, 0, 0, 0},
    {"UmlautsInCapitals", "\xC3\x84" "PFEL", "\xC3\xA4" "pfel", false, 0, 0, 0},
    {"UmlautsWithCaseSense", "\xC3\x9C" "ber \xC3\xBC" "ber", "\xC3\xBC" "ber", true, 0, 0, 5},
    {"AccentedLatin", "\xC3\x89T\xC3\x89 \xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false, 1, -1, 0},
    {"GreekWithFinalSigma", "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", false, 0, 0, 0},
    {"Cyrillic", "\xD0\x93\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB4 \xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90", "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", false, 0, 0, 6},
    {"CapitalSharpS", "STRA\xE1\xBA\x9E" "E", "stra\xC3\x9F" "e", false, 0, 0, 0},
    {"PositionsBehindFoldedLettersStay", "\xC3\x84\xC3\x96\xC3\x9C \xC3\x84\xC3\x96\xC3\x9C", "\xC3\xA4\xC3\xB6\xC3\xBC", false, 0, 1, 4},
    // Searches typed in capitals.
    {"CapitalSearchInSmallLetters", "a time, a time", "TIME", false, 2, 1, 10},
    {"CapitalSearchWithCaseSense", "a time, a Time", "TIME", true, 0, 0, -1},
    {"CapitalUmlautSearch", "\xC3\xBC" "ber", "\xC3\x9C" "BER", false, 0, 0, 0},
    {"GreekCapitalSearchFindsTheFinalSigma", "\xCE\xBF \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82",
     "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3", false, 0, 0, 2},
    {"GreekCapitalSearchBackwardFindsTheSmallOne",
     "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82",
     "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3", false, 0, -1, 6},
    {"GreekFinalSigmaSearchInCapitals",
     "\xCE\x9A\xCE\x91\xCE\x9B\xCE\x97\xCE\x9C\xCE\x95\xCE\xA1\xCE\x91 \xCE\xA3\xCE\x91\xCE\xA3",
     "\xCF\x83\xCE\xB1\xCF\x82", false, 0, 0, 9},
    {"CyrillicCapitalSearch", "\xD0\xB3\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB4 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
     "\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90", false, 0, 0, 6},
    {"EmptySearchIsAtTheStart", "some text", "", false, 4, 0, 0},
    {"StartBehindTheText", "abc", "c", false, 10, 0, -1},
    {"NegativeStartCountsAsZero", "abc", "a", false, -1, 0, 0},
};

class TextSearchFind : public testing::TestWithParam<FindCase> {};

TEST_P(TextSearchFind, FindsByTheSearchRules)
{
    const FindCase& c = GetParam();
    const TextSearch search(wxString::FromUTF8(c.text), wxString::FromUTF8(c.search), c.caseSensitive);
    EXPECT_EQ(search.find(c.start, c.direction), c.expected);
}

// The row's name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, TextSearchFind, testing::ValuesIn(findCases),
                         [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(TextSearch, ReplaceableMatchesGoOnBehindEachMatch)
{
    EXPECT_EQ(TextSearch("aaa", "a", false).replaceable(), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(TextSearch("aaaa", "aa", false).replaceable(), (std::vector<long>{0, 2}));
    // Matches do not overlap: after the one at 0 the search goes on at 2, and the single letter
    // left at 4 is too short for another.
    EXPECT_EQ(TextSearch("aaaaa", "aa", false).replaceable(), (std::vector<long>{0, 2}));
    EXPECT_EQ(TextSearch("Aa aA", "aa", false).replaceable(), (std::vector<long>{0, 3}));
    EXPECT_EQ(TextSearch("Aa aA", "aa", true).replaceable(), (std::vector<long>{}));
    // An empty search has nothing to replace, while find() answers 0 for it.
    EXPECT_TRUE(TextSearch("text", "", false).replaceable().empty());
    // "über" to "unter" takes every "Über" too.
    EXPECT_EQ(TextSearch(wxString::FromUTF8("\xC3\x9C" "ber und \xC3\x9C" "BER"), wxString::FromUTF8("\xC3\xBC" "ber"), false)
                  .replaceable(),
              (std::vector<long>{0, 9}));
    // Capitals in the search make no difference either. The second match is at 9: four letters, a
    // space, three letters and a space come before it.
    EXPECT_EQ(TextSearch(wxString::FromUTF8("\xC3\xBC" "ber und \xC3\x9C" "ber"), wxString::FromUTF8("\xC3\x9C" "BER"), false)
                  .replaceable(),
              (std::vector<long>{0, 9}));
}

}  // namespace
