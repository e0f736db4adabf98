/*
 * Checks the helpers that turn times, numbers, colours and fonts into text and back, and those
 * that find or make folders. Time stamps are written from a pattern and then searched for with the
 * same pattern, so the two directions are tested singly and against each other. The tables pin
 * down how odd input is read: numbers are held at the ends of their range, missing fields get
 * defaults, and a failed search resets its outputs. The folder tests work on real temporary
 * folders, and each test sets up its own.
 */
#include "app/PlainUtil.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <climits>

using mireltest::TempDir;

namespace {

using mireltest::utf8;

// ---- time stamps: formatting ----

struct FormatCase {
    // In milliseconds; negative times are allowed.
    int32_t time;
    const char* pattern;
    const char* expected;
};

// 3723456 ms is 1 h, 2 min, 3 s and 456 ms. Fewer m's cut the fraction without rounding: "mm"
// gives 45 and "m" gives 4. Double letters are replaced before single ones, so "HHH" at one hour
// becomes "01" and then "1". Each field carries its own sign: -1500 has -1 s and -5 tenths, hence
// "-1--5".
TEST(TimeToString, ReplacesEachFieldOfThePattern)
{
    const FormatCase cases[] = {
        {3723456, "HH:MM:SS,mmm", "01:02:03,456"},
        {3723456, "#HH:MM:SS-m#", "#01:02:03-4#"},
        {3723456, "#HH:MM:SS-mm#", "#01:02:03-45#"},
        {0, "#HH:MM:SS-m#", "#00:00:00-0#"},
        {3599999, "#HH:MM:SS-m#", "#00:59:59-9#"},
        {62500, "H:M:S", "0:1:2"},
        {-1500, "#HH:MM:SS-m#", "#00:00:-1--5#"},
        {3600000, "HHH", "011"},
        {120000, "MMM", "022"},
        {5000, "time S", "ti0e 5"},  // plain letters of the pattern are fields too
        // Hours are not wrapped: 60 h and 100 h keep their hours.
        {216000000, "#HH:MM:SS-m#", "#60:00:00-0#"},
        {360000000, "HH:MM", "100:00"},
        {INT32_MAX, "H:MM:SS,mmm", "596:31:23,647"},
        {1234, "", ""},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(utf8(timeToString(c.time, c.pattern)), c.expected) << c.time << " " << c.pattern;
}

// displayTime must agree with the general formatter on both sides of a change of tenth (99 and
// 100), for negative times and at both ends of the range. INT32_MIN matters because its positive
// counterpart does not fit in 32 bits.
TEST(Util, DisplayTimeIsTheTimeOfTheDisplaysPattern)
{
    for (const int32_t time : {0, 99, 100, 1999, 59999, 3599999, 3723456, 216000000, 360000000, INT32_MAX, -1,
                               -1500, -3723456, INT32_MIN})
        EXPECT_EQ(utf8(displayTime(time)), utf8(timeToString(time, "HH:MM:SS-m"))) << time;
}

// ---- time stamps: finding ----

struct FindCase {
    const char* name;
    wxString text;
    // May be negative, which reads from 0, or lie beyond the end, which finds nothing.
    int start;
    const char* pattern;
    // Counted in characters, not bytes: after one accented letter, two bytes in UTF-8, the stamp
    // is at 1. It is -1 when nothing is found, and then stamp is empty and time is -1.
    int index;
    const char* stamp;
    int32_t time;
};

// The test framework finds this by the type's namespace and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << c.name;
}

class FindTimeStamp : public testing::TestWithParam<FindCase> {};

TEST_P(FindTimeStamp, FindsTheFirstStampAtOrAfterStart)
{
    const FindCase& c = GetParam();
    // Both outputs start with values no case expects, so a search that fails without resetting
    // them is noticed.
    wxString stamp = "old";
    int32_t time = 12345;
    EXPECT_EQ(findTimeStamp(c.text, c.start, c.pattern, stamp, time), c.index);
    EXPECT_EQ(utf8(stamp), c.stamp);
    EXPECT_EQ(time, c.time);
}

// The "#" at each end is matched literally, which is why a search starting one character into a
// stamp misses it.
const char* const kDefault = "#HH:MM:SS-m#";

// The limits can be worked out. 597 hours are 2149200000 ms, above the largest 32-bit value
// 2147483647, so that stamp is refused, while 596:31:23-6 gives 2147483600 and is found. For the
// eleven-digit hour, the first seven characters are all zeros, so the time is 0 although the stamp
// keeps all the digits. Four m's add no fraction: "01-2500" is 1000 ms. The names become test
// names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, FindTimeStamp,
    testing::Values(
        FindCase{"stamp_inside_text", "at #00:01:02-5# ok", 0, kDefault, 3, "#00:01:02-5#", 62500},
        FindCase{"start_after_stamp_begin", "at #00:01:02-5# ok", 4, kDefault, -1, "", -1},
        FindCase{"start_on_stamp", "at #00:01:02-5# ok", 3, kDefault, 3, "#00:01:02-5#", 62500},
        FindCase{"three_digit_hours", "#123:00:00-0#", 0, kDefault, 0, "#123:00:00-0#", 442800000},
        FindCase{"hundredths", "x #00:00:01-25#", 0, "#HH:MM:SS-mm#", 2, "#00:00:01-25#", 1250},
        FindCase{"milliseconds", "#00:00:01-250#", 0, "#HH:MM:SS-mmm#", 0, "#00:00:01-250#", 1250},
        FindCase{"milliseconds_after_failed_partial", "#00:1 #00:00:01-250#", 0, "#HH:MM:SS-mmm#", 6,
                 "#00:00:01-250#", 1250},
        FindCase{"four_m_scale_zero", "#00:00:01-2500#", 0, "#HH:MM:SS-mmmm#", 0, "#00:00:01-2500#", 1000},
        // A failed attempt restarts at the character after the one where it
        // began, so a doubled "#" does not hide the stamp.
        FindCase{"doubled_opening_char", "##00:00:01-0#", 0, kDefault, 1, "#00:00:01-0#", 1000},
        FindCase{"restart_inside_failed_field", "#1#00:00:02-0#", 0, kDefault, 2, "#00:00:02-0#", 2000},
        FindCase{"second_of_two", "#00:00:01-0# #00:00:02-0#", 12, kDefault, 13, "#00:00:02-0#", 2000},
        // A field is read from seven characters, yet every digit belongs to the stamp.
        FindCase{"all_digits_collected", "#00000000001:00:00-0#", 0, kDefault, 0, "#00000000001:00:00-0#", 0},
        FindCase{"line_break_inside_skipped", wxString("#00:\n01:02-5#"), 0, kDefault, 1, "#00:01:02-5#", 62500},
        FindCase{"non_ascii_before_stamp", wxString::FromUTF8("\xC3\xA9#00:00:03-0#"), 0, kDefault, 1,
                 "#00:00:03-0#", 3000},
        FindCase{"leading_blank_of_field_dropped", "a 5:07", 0, "M:SS", 2, "5:07", 307000},
        FindCase{"negative_field", "#00:-1:00-0#", 0, kDefault, 0, "#00:-1:00-0#", -60000},
        FindCase{"beyond_32_bit_rejected", "#597:00:00-0#", 0, kDefault, -1, "", -1},
        FindCase{"largest_32_bit_found", "#596:31:23-6#", 0, kDefault, 0, "#596:31:23-6#", 2147483600},
        FindCase{"empty_pattern", "#00:00:01-0#", 0, "", -1, "", -1},
        FindCase{"start_at_end", "#00:00:01-0#", 12, kDefault, -1, "", -1},
        FindCase{"start_beyond_end", "#00:00:01-0#", 100, kDefault, -1, "", -1},
        FindCase{"negative_start_reads_from_0", "#00:00:01-0#", -5, kDefault, 0, "#00:00:01-0#", 1000},
        FindCase{"empty_text", "", 0, kDefault, -1, "", -1},
        FindCase{"truncated_stamp", "#00:00:01-", 0, kDefault, -1, "", -1},
        FindCase{"only_letters_pattern", "abc 42 x", 0, "S", 4, "42", 42000},
        FindCase{"only_unprintable_pattern", "abc", 0, "\t", -1, "", -1}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(FindTimeStampWalk, VisitsEveryStampOnce)
{
    // Puts a doubled "#", a line break and two stamps without a gap between them in one text.
    const wxString text = "#00:00:01-0# a ##00:00:02-0#\n#00:00:03-0##00:00:04-0#";
    std::vector<int32_t> times;
    wxString stamp;
    int32_t time = 0;
    // The next search starts just behind the stamp found: the first is at 0 and 12 long, so the
    // second search begins at 12 and finds the stamp at 16. Adding the length works because no
    // stamp here has a line break inside, which would be missing from stamp. After the last one
    // the start equals the end of the text, and -1 ends the loop.
    for (int at = findTimeStamp(text, 0, kDefault, stamp, time); at >= 0;
         at = findTimeStamp(text, at + static_cast<int>(stamp.length()), kDefault, stamp, time))
        times.push_back(time);
    EXPECT_EQ(times, (std::vector<int32_t>{1000, 2000, 3000, 4000}));
}

TEST(FindTimeStampWalk, ReadsBackWhatTimeToStringWrites)
{
    const char* patterns[] = {"#HH:MM:SS-m#", "[H:MM:SS.mm]", "HH:MM:SS,mmm", "<S>"};
    const int32_t times[] = {0, 100, 62500, 3723400, 359999900};
    for (const char* pattern : patterns) {
        for (int32_t t : times) {
            // The two characters in front put the stamp at index 2.
            const wxString text = "x " + timeToString(t, pattern) + " y";
            wxString stamp;
            // Neither a time from the table nor the -1 of a failed search.
            int32_t found = -2;
            EXPECT_EQ(findTimeStamp(text, 0, pattern, stamp, found), 2) << pattern << " " << t;
            // The pattern drops what it has no field for.
            const int32_t precision = wxString(pattern).Contains("mmm") ? 1
                                    : wxString(pattern).Contains("mm")  ? 10
                                    : wxString(pattern).Contains("m")   ? 100
                                                                        : 1000;
            // "<S>" is the one pattern here without hours, and it has no minutes either, so just
            // the seconds within the minute survive. For 62500 it writes "<2>": 62500 % 60000 is
            // 2500, cut to 2000. With "#HH:MM:SS-m#" the same time comes back whole.
            const int32_t expected = wxString(pattern).Contains("H") ? t / precision * precision
                                                                     : t % 60000 / precision * precision;
            EXPECT_EQ(found, expected) << pattern << " " << t;
        }
    }
}

// ---- numbers, colours and fonts ----

TEST(ReadNumber, ReadsLikeAtoiButHoldsHugeNumbersAtTheEnds)
{
    // Leading blanks and one sign are accepted, then digits up to the first other character. A
    // sign has to stand directly before its digits, so "- 4" reads as 0, as does text without a
    // number.
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"42", 42},          {"  42", 42},      {"-7", -7},        {"+3", 3},
        {"007", 7},          {"15x", 15},       {"abc", 0},        {"", 0},
        {"x1", 0},           {"- 4", 0},        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},              {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},               {"800px", 800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(ColourText, WritesAndReadsRedGreenBlue)
{
    EXPECT_EQ(utf8(colourNumbersToText({128, 128, 128})), "128,128,128");
    EXPECT_EQ(utf8(colourNumbersToText({0, 10, 255})), "0,10,255");
    // A number is first held to the int range and then taken modulo 256. So 99999999999 becomes
    // 2147483647 and then 255, and -1 also gives 255.
    struct Case {
        const char* text;
        int r, g, b;
    };
    const Case cases[] = {
        {"128,128,128", 128, 128, 128},
        {"300,0,0", 44, 0, 0},           // each number modulo 256
        {" 1, 2, 3", 1, 2, 3},           // white space before each number
        {"-1,0,0", 255, 0, 0},
        {"1,2", 1, 2, 0},                // missing numbers read as 0
        {"", 0, 0, 0},
        {"abc", 0, 0, 0},
        {"99999999999,0,0", 255, 0, 0},  // out of range, no crash
    };
    for (const Case& c : cases) {
        const ColourNumbers colour = textToColourNumbers(c.text);
        EXPECT_EQ(colour.red, c.r) << c.text;
        EXPECT_EQ(colour.green, c.g) << c.text;
        EXPECT_EQ(colour.blue, c.b) << c.text;
    }
}

TEST(FontText, ReadsFaceSizeAndFlags)
{
    // The same text form as for toolkit fonts, but read into plain fields. An empty text is no
    // request to keep the surrounding font: it gives an empty face at 12 points.
    struct Case {
        const char* text;
        const char* face;
        int points;
        bool bold, underlined, italic;
    };
    const Case cases[] = {
        {"Arial:12:0:0:0", "Arial", 12, false, false, false},
        {"Times New Roman:12:1:0:0", "Times New Roman", 12, true, false, false},
        {"Arial:20:0:1:1", "Arial", 20, false, true, true},
        {"Arial:9:2:2:2", "Arial", 9, false, false, false},  // only 1 means on
        {"Arial", "Arial", 12, false, false, false},         // nothing after the face
        {"Arial:0:1:0:0", "Arial", 12, true, false, false},  // no usable size: 12
        {"Arial:100000:0:0:0", "Arial", 400, false, false, false},
        {"", "", 12, false, false, false},
    };
    for (const Case& c : cases) {
        const FontFields font = textToFontFields(c.text);
        EXPECT_FALSE(font.keepSurrounding) << c.text;
        EXPECT_EQ(utf8(font.face), c.face) << c.text;
        EXPECT_EQ(font.points, c.points) << c.text;
        EXPECT_EQ(font.bold, c.bold) << c.text;
        EXPECT_EQ(font.underlined, c.underlined) << c.text;
        EXPECT_EQ(font.italic, c.italic) << c.text;
    }
    // The mark is recognised with or without a font behind it.
    EXPECT_TRUE(textToFontFields("!Times New Roman:12:1:0:0").keepSurrounding);
    EXPECT_TRUE(textToFontFields("!").keepSurrounding);
}

TEST(FontText, WritesTheFiveFields)
{
    // Bold, underlined and keepSurrounding are left at their initial values, which must be off for
    // the first text to come out as expected.
    FontFields font;
    font.face = "Times New Roman";
    font.points = 14;
    font.italic = true;
    EXPECT_EQ(utf8(fontFieldsToText(font)), "Times New Roman:14:0:0:1");
    font.bold = font.underlined = true;
    // The mark goes in front of the full description, so the font's own fields are still written
    // and not lost.
    font.keepSurrounding = true;
    EXPECT_EQ(utf8(fontFieldsToText(font)), "!Times New Roman:14:1:1:1");
}

// ---- folders ----

TEST(CheckAndCreateDir, MakesOneLevelOrFallsBack)
{
    TempDir dir;
    // Just a name at this point. Not making the folder lets the test see whether the call makes
    // it.
    const wxString fallback = dir.file("fallback");
    // Base missing: the fallback, neither tested nor made.
    EXPECT_EQ(checkAndCreateDir(dir.file("missing"), fallback, "Mirel"), fallback);
    EXPECT_FALSE(wxFileName::DirExists(fallback));
    EXPECT_FALSE(wxFileName::DirExists(dir.file("missing")));
    // Sub-folder missing: made.
    EXPECT_EQ(checkAndCreateDir(dir.path(), fallback, "Mirel"), dir.file("Mirel"));
    EXPECT_TRUE(wxFileName::DirExists(dir.file("Mirel")));
    // Present already; a trailing separator on the base gives none on the result.
    EXPECT_EQ(checkAndCreateDir(dir.path() + "/", fallback, "Mirel"), dir.file("Mirel"));
    // A regular file where the folder should be: cannot be made.
    ASSERT_TRUE(mireltest::writeBytes(dir.file("taken"), "x"));
    // From here on making a folder is expected to fail, and the messages about it would clutter
    // the output.
    wxLogNull quiet;
    EXPECT_EQ(checkAndCreateDir(dir.path(), fallback, "taken"), fallback);
    // Only one level is made.
    EXPECT_EQ(checkAndCreateDir(dir.path(), fallback, "a/b"), fallback);
}

TEST(FolderTakesNewFiles, OnlyAFolderThatAFileCanBeMadeInAndNothingIsLeft)
{
    TempDir dir;
    // Serves twice: as a path that is no folder, and as the single file that may remain at the
    // end.
    ASSERT_TRUE(mireltest::writeBytes(dir.file("plain"), "x"));
    EXPECT_TRUE(folderTakesNewFiles(dir.path()));
    // Root may write anywhere its rights say; /proc refuses new files even so.
    for (const wxString& refused : {dir.file("missing"), dir.file("plain"), wxString("/proc/self"), wxString()})
        EXPECT_FALSE(folderTakesNewFiles(refused)) << mireltest::utf8(refused);
    // Hidden files are listed too, so a probe left behind under a dotted name would also be
    // counted.
    wxArrayString left;
    wxDir::GetAllFiles(dir.path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(left.size(), 1u) << "the probe is removed";
}

TEST(CheckAndCreateDir, RelativeBaseGivesFullPath)
{
    TempDir dir;
    // The current folder belongs to the whole process, so it has to be put back for the tests that
    // follow.
    const wxString old = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(dir.path()));
    const wxString made = checkAndCreateDir(".", "fb", "sub");
    // Done before the checks and before the temporary folder goes out of scope, so the process is
    // not left standing in a folder that is about to be removed.
    wxSetWorkingDirectory(old);
    // Going through DirName and GetPath gives the expected path the form of a folder without a
    // trailing separator.
    EXPECT_EQ(made, wxFileName::DirName(dir.file("sub")).GetPath());
    EXPECT_TRUE(wxFileName(made).IsAbsolute());
}

}  // namespace
