#include "app/Util.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <climits>

using mireltest::TempDir;

namespace {

std::string utf8(const wxString& s)
{
    return s.utf8_str().data();
}

// ---- time stamps: formatting ----

struct FormatCase {
    int32_t time;
    const char* pattern;
    const char* expected;
};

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

// ---- time stamps: finding ----

struct FindCase {
    const char* name;
    wxString text;
    int start;
    const char* pattern;
    int index;
    const char* stamp;
    int32_t time;
};

void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << c.name;
}

class FindTimeStamp : public testing::TestWithParam<FindCase> {};

TEST_P(FindTimeStamp, FindsTheFirstStampAtOrAfterStart)
{
    const FindCase& c = GetParam();
    wxString stamp = "old";
    int32_t time = 12345;
    EXPECT_EQ(findTimeStamp(c.text, c.start, c.pattern, stamp, time), c.index);
    EXPECT_EQ(utf8(stamp), c.stamp);
    EXPECT_EQ(time, c.time);
}

const char* const kDefault = "#HH:MM:SS-m#";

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
    const wxString text = "#00:00:01-0# a ##00:00:02-0#\n#00:00:03-0##00:00:04-0#";
    std::vector<int32_t> times;
    wxString stamp;
    int32_t time = 0;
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
            const wxString text = "x " + timeToString(t, pattern) + " y";
            wxString stamp;
            int32_t found = -2;
            EXPECT_EQ(findTimeStamp(text, 0, pattern, stamp, found), 2) << pattern << " " << t;
            // The pattern drops what it has no field for.
            const int32_t precision = wxString(pattern).Contains("mmm") ? 1
                                    : wxString(pattern).Contains("mm")  ? 10
                                    : wxString(pattern).Contains("m")   ? 100
                                                                        : 1000;
            const int32_t expected = wxString(pattern).Contains("H") ? t / precision * precision
                                                                     : t % 60000 / precision * precision;
            EXPECT_EQ(found, expected) << pattern << " " << t;
        }
    }
}

// ---- key bindings ----

wxKeyEvent keyEvent(int code, bool ctrl = false, bool alt = false, bool shift = false)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetControlDown(ctrl);
    event.SetAltDown(alt);
    event.SetShiftDown(shift);
    return event;
}

TEST(IsKeyCodeEQString, ModifiersMustBeExactlyAsBound)
{
    struct Case {
        const char* binding;
        wxKeyEvent event;
        bool matches;
    };
    const Case cases[] = {
        {"CTRL+SHIFT+83", keyEvent('S', true, false, true), true},
        {"SHIFT+CTRL+83", keyEvent('S', true, false, true), true},
        {"CTRL+83", keyEvent('S', true, false, true), false},
        {"CTRL+83", keyEvent('S', true), true},
        {"83", keyEvent('S', true), false},
        {"83", keyEvent('S'), true},
        {"348", keyEvent(WXK_F9), true},
        {"348", keyEvent(WXK_F9, false, true), false},
        {"ALT+48", keyEvent('0', false, true), true},
        {"ALT+48", keyEvent('0'), false},
        {"ALT+315", keyEvent(WXK_UP, false, true), true},
        {"CTRL+ALT+SHIFT+65", keyEvent('A', true, true, true), true},
        {"ctrl+83", keyEvent('S', true), false},   // the words are case-sensitive
        {"CTRL+83", keyEvent('T', true), false},
        {" 83", keyEvent('S'), true},              // read like a plain text-to-integer conversion
        {"83abc", keyEvent('S'), true},
        // No key number, or 0: never a match, not even for keys without a
        // Latin code, which arrive with key code 0.
        {"", keyEvent(0), false},
        {"CTRL+", keyEvent(0, true), false},
        {"0", keyEvent(0), false},
        {"ALT+x", keyEvent(0, false, true), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isKeyCodeEQString(c.binding, c.event), c.matches)
            << c.binding << " vs code " << c.event.GetKeyCode();
}

TEST(KeyNumberOfBinding, NumberAfterTheLastPlus)
{
    EXPECT_EQ(keyNumberOfBinding("CTRL+SHIFT+83"), 83);
    EXPECT_EQ(keyNumberOfBinding("348"), 348);
    EXPECT_EQ(keyNumberOfBinding("ALT+"), 0);
    EXPECT_EQ(keyNumberOfBinding(""), 0);
}

TEST(KeyCodeToString, NamesOfBindableKeys)
{
    const std::pair<int, const char*> cases[] = {
        {13, ""}, {65, "A"}, {32, " "}, {48, "0"}, {127, "\x7F"}, {126, "~"},
        {348, "F9"}, {340, "F1"}, {363, "F24"}, {364, ""},
        {314, "\xE2\x86\x90"}, {315, "\xE2\x86\x91"}, {316, "\xE2\x86\x92"}, {317, "\xE2\x86\x93"},
        {334, "*"}, {335, "+"}, {337, "-"}, {339, "/"},
        {376, "NUM \xE2\x86\x90"}, {379, "NUM \xE2\x86\x93"},
        {387, "NUM *"}, {388, "NUM +"}, {390, "NUM -"}, {392, "NUM /"},
        {324, ""}, {WXK_ESCAPE, ""}, {WXK_TAB, ""}, {WXK_HOME, ""}, {WXK_SHIFT, ""}, {-1, ""}, {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(keyCodeToString(c.first)), c.second) << c.first;
}

TEST(WxKeyToVKey, ConversionTable)
{
    const std::pair<int, int> cases[] = {
        {314, 37}, {376, 37}, {315, 38}, {377, 38}, {316, 39}, {378, 39}, {317, 40}, {379, 40},
        {334, 106}, {387, 106}, {335, 107}, {388, 107}, {337, 109}, {390, 109}, {339, 111}, {392, 111},
        {340, 112}, {348, 120}, {363, 135}, {65, 65}, {48, 48}, {364, 364}, {1000, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxKeyToVKey(c.first), c.second) << c.first;
}

// ---- colours ----

TEST(ColourText, WritesAndReadsRedGreenBlue)
{
    EXPECT_EQ(utf8(colourToText(wxColour(128, 128, 128))), "128,128,128");
    EXPECT_EQ(utf8(colourToText(wxColour(0, 10, 255))), "0,10,255");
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
        const wxColour colour = textToColour(c.text);
        EXPECT_EQ(colour.Red(), c.r) << c.text;
        EXPECT_EQ(colour.Green(), c.g) << c.text;
        EXPECT_EQ(colour.Blue(), c.b) << c.text;
        EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE) << c.text;
    }
}

// ---- folders ----

TEST(CheckAndCreateDir, MakesOneLevelOrFallsBack)
{
    TempDir dir;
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
    wxLogNull quiet;
    EXPECT_EQ(checkAndCreateDir(dir.path(), fallback, "taken"), fallback);
    // Only one level is made.
    EXPECT_EQ(checkAndCreateDir(dir.path(), fallback, "a/b"), fallback);
}

TEST(CheckAndCreateDir, RelativeBaseGivesFullPath)
{
    TempDir dir;
    const wxString old = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(dir.path()));
    const wxString made = checkAndCreateDir(".", "fb", "sub");
    wxSetWorkingDirectory(old);
    EXPECT_EQ(made, wxFileName::DirName(dir.file("sub")).GetPath());
    EXPECT_TRUE(wxFileName(made).IsAbsolute());
}

}  // namespace
