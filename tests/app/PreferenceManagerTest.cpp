/*
 * Checks how the preference store reads, changes, searches and writes its key=value file. The load
 * cases write raw bytes to a temporary folder, load them over one default and compare the whole
 * store; the later tests go through saving, failures, lookup by value and the change listener.
 * Files are compared byte for byte, so encoding and line ends count. Stores named "unused" are
 * neither loaded nor saved.
 */
#include "PrefFixture.h"
#include "app/PreferenceManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <map>

using mireltest::TempDir;

namespace {

// One file and the entries it should give. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores. DEFAULT is listed in expected only where the file
// itself sets it.
struct LoadCase {
    const char* name;
    std::string bytes;
    std::map<std::string, std::string> expected;
};

// Found by GoogleTest through the argument's type; it prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreferenceLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(PreferenceLoad, ReadsLinesByTheFileRules)
{
    TempDir dir;
    const LoadCase& c = GetParam();
    ASSERT_TRUE(mireltest::writeBytes(dir.file("p.pref"), c.bytes));
    PreferenceManager store(dir.file("p.pref"));
    // Added before the load, to show that loading lays the file over what is there and does not
    // clear the store first.
    store.Add("DEFAULT", "kept");
    ASSERT_TRUE(store.Load());
    auto expected = c.expected;
    if (!expected.count("DEFAULT"))
        expected["DEFAULT"] = "kept";
    EXPECT_EQ(entriesOf(store), expected);
}

// Bytes with embedded zeros need the explicit length, or the string would end at the first zero.
// The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one has to be
// recognised first. The byte 85 is an ellipsis in Windows-1252, hence E2 80 A6 in the expected
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceLoad,
    testing::Values(
        LoadCase{"second_equals_sign_is_value", "a=b=c\r\n", {{"a", "b=c"}}},
        LoadCase{"line_without_equals_is_no_setting", "noeq\r\nK=\r\nnoeq2", {{"K", ""}}},
        LoadCase{"empty_key_lines_skipped", "\r\n=x\r\nK=V", {{"K", "V"}}},
        LoadCase{"blanks_are_kept", " K = V \r\n", {{" K ", " V "}}},
        LoadCase{"later_duplicate_wins", "K=1\r\nK=2\r\n", {{"K", "2"}}},
        LoadCase{"lf_and_cr_line_ends", "A=1\nB=2\rC=3", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        LoadCase{"utf8_bom_skipped", "\xEF\xBB\xBFK=\xC3\xA9", {{"K", "\xC3\xA9"}}},
        LoadCase{"utf16le_with_bom", std::string("\xFF\xFEK\0=\0\xE9\0\n\0", 10), {{"K", "\xC3\xA9"}}},
        LoadCase{"utf16be_with_bom", std::string("\xFE\xFF\0K\0=\0x", 8), {{"K", "x"}}},
        LoadCase{"utf32le_with_bom", std::string("\xFF\xFE\0\0K\0\0\0=\0\0\0\xE9\0\0\0", 16), {{"K", "\xC3\xA9"}}},
        LoadCase{"utf32be_with_bom", std::string("\0\0\xFE\xFF\0\0\0K\0\0\0=\0\0\0x", 16), {{"K", "x"}}},
        LoadCase{"crlf_pairs_and_mixed_ends", "A=1\r\n\r\nB=2\n\rC=3\r\n", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        LoadCase{"empty_file", "", {}},
        LoadCase{"invalid_utf8_read_as_windows1252", "K=\xE9t\xE9\x85\r\n", {{"K", "\xC3\xA9t\xC3\xA9\xE2\x80\xA6"}}},
        LoadCase{"case_differs_two_keys", "key=1\r\nKEY=2\r\n", {{"key", "1"}, {"KEY", "2"}}},
        LoadCase{"overrides_default", "DEFAULT=new\r\n", {{"DEFAULT", "new"}}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(PreferenceStore, MissingFileKeepsDefaultsAndSaveCreatesIt)
{
    TempDir dir;
    PreferenceManager store(dir.file("prefs.pref"));
    store.Add("PLAYER_SEEK", "2000");
    // A missing file is no failure: the load succeeds and the defaults stand.
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.GetPref("PLAYER_SEEK"), "2000");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(mireltest::readBytes(dir.file("prefs.pref")), "PLAYER_SEEK=2000\r\n");
}

// Bytes that no known encoding reads (a UTF-16 mark before a lone
// surrogate): the load says so, keeps the defaults and reads nothing.
TEST(PreferenceStore, UndecodableFileIsReportedAndKeepsTheDefaults)
{
    TempDir dir;
    // After the mark FF FE come 00 D8, the surrogate D800, followed by "K" and not by its second
    // half. The readable K=x behind it must not be taken in either.
    const std::string undecodable("\xFF\xFE\x00\xD8K\0=\0x\0\r\0\n\0", 14);
    ASSERT_TRUE(mireltest::writeBytes(dir.file("p.pref"), undecodable));
    PreferenceManager store(dir.file("p.pref"));
    store.Add("PLAYER_SEEK", "2000");
    // Silences wxWidgets' log messages until the end of the test, since the failure is expected.
    wxLogNull quiet;
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(entriesOf(store), (std::map<std::string, std::string>{{"PLAYER_SEEK", "2000"}}));
    EXPECT_EQ(mireltest::readBytes(dir.file("p.pref")), undecodable);
}

TEST(PreferenceStore, AskedForKeyIsWrittenEmptyAndEmptyStoreGivesEmptyFile)
{
    TempDir dir;
    PreferenceManager store(dir.file("p.pref"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(mireltest::readBytes(dir.file("p.pref")), "");
    // Asking for an unknown key also enters it with an empty value, which is why the second save
    // writes a line that the first did not.
    EXPECT_EQ(store.GetPref("NEVER"), "");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(mireltest::readBytes(dir.file("p.pref")), "NEVER=\r\n");
}

TEST(PreferenceStore, RoundTripOfForeignFileWritesUtf8CrLf)
{
    TempDir dir;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("p.pref"), std::string("\xFF\xFEK\0=\0\xE9\0\n\0", 10)));
    PreferenceManager store(dir.file("p.pref"));
    ASSERT_TRUE(store.Load());
    ASSERT_TRUE(store.Save());
    // The UTF-16 input with a bare LF comes back as UTF-8 without a mark, ending in CR LF.
    EXPECT_EQ(mireltest::readBytes(dir.file("p.pref")), "K=\xC3\xA9\r\n");
}

TEST(PreferenceStore, ValueWithLineBreakIsNotWritten)
{
    TempDir dir;
    PreferenceManager store(dir.file("p.pref"));
    // Written as it is, this value would become two lines, and the next load would read the second
    // as a setting of its own. The whole entry is left out, while the other one is written and the
    // save still succeeds.
    store.ChangePref("LAST_MEDIA_1", "/tmp/x\nPREFERENCE_PATH=/evil");
    store.ChangePref("OK", "1");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(mireltest::readBytes(dir.file("p.pref")), "OK=1\r\n");
}

TEST(PreferenceStore, FailedSaveLeavesOldFileAndReportsIt)
{
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.file("sub")));
    ASSERT_TRUE(mireltest::writeBytes(dir.file("sub/p.pref"), "OLD=1\r\n"));
    // The folder part of this path is an ordinary file, so nothing can be created below it and the
    // save must fail.
    PreferenceManager store(dir.file("sub/p.pref/child"));  // a file where a folder should be
    store.ChangePref("NEW", "2");
    wxLogNull quiet;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(mireltest::readBytes(dir.file("sub/p.pref")), "OLD=1\r\n");
}

TEST(PreferenceStore, SaveReplacesTheOldContents)
{
    TempDir dir;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("p.pref"), "OLD=1\r\nKEEP=x\r\n"));
    PreferenceManager store(dir.file("p.pref"));
    // The file was never loaded, and saving writes only what the store holds, so OLD and KEEP
    // disappear. Load first wherever existing settings are to survive.
    store.ChangePref("NEW", "2");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(mireltest::readBytes(dir.file("p.pref")), "NEW=2\r\n");
}

TEST(PreferenceStore, FindByValueLogsTheHitLiterally)
{
    struct Capture : wxLog {
        std::vector<wxString> lines;
        void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override { lines.push_back(msg); }
    } capture;
    // The log target is a local object, so the previous one must be put back before it goes out of
    // scope.
    wxLog* previous = wxLog::SetActiveTarget(&capture);
    PreferenceManager store("unused");
    // The percent signs would be expanded or garbled if the value were used as a format string;
    // the logged line must show them untouched. That one line is all that is expected, so the
    // failed search logs nothing.
    store.Add("K", "100%s%d");
    EXPECT_EQ(store.findByVal("100%s%d"), "K");
    EXPECT_EQ(store.findByVal("none"), "");
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(capture.lines, std::vector<wxString>{"Preference with val 100%s%d found: K 100%s%d"});
}

TEST(PreferenceStore, FindByValue)
{
    PreferenceManager store("unused");
    store.Add("A", "x");
    EXPECT_EQ(store.findByVal("x"), "A");
    EXPECT_EQ(store.findByVal("y"), "");
    // Enters the key with an empty value, which gives the search for an empty string something to
    // find.
    store.GetPref("EMPTY");
    EXPECT_EQ(store.findByVal(""), "EMPTY");
}

TEST(PreferenceStore, SetPreferencesLaysOverKeepingOthers)
{
    PreferenceManager store("unused");
    store.Add("A", "1");
    store.Add("B", "2");
    preferenceMap over;
    over["B"] = "3";
    over["C"] = "4";
    // B is in both and takes the new value, C is added, and A stays because the call does not
    // replace the whole store.
    store.SetPreferences(over);
    EXPECT_EQ(entriesOf(store), (std::map<std::string, std::string>{{"A", "1"}, {"B", "3"}, {"C", "4"}}));
}

}  // namespace

// The listener hears of the changes that make the file differ, so that it
// can be written soon after: not of values stored again unchanged, nor of
// defaults or interface texts laid in.
TEST(PreferenceStore, ChangeListenerHearsOnlyRealChanges)
{
    PreferenceManager store("unused");
    int heard = 0;
    store.setChangeListener([&] { ++heard; });
    store.Add("PLAYER_VOL", "100");
    preferenceMap texts;
    texts["SAVE_LABEL"] = "Save";
    store.SetPreferences(texts);
    // This adds an entry, yet the listener is not told, just as for the default and the texts
    // above.
    store.GetPref("ASKED");
    EXPECT_EQ(heard, 0);
    store.ChangePref("PLAYER_VOL", "100");
    EXPECT_EQ(heard, 0) << "the same value";
    store.ChangePref("PLAYER_VOL", "95");
    // Counts as a change although GetPref would give an empty text for the key anyway, because the
    // key itself is new.
    store.ChangePref("NEW_KEY", "");
    EXPECT_EQ(heard, 2);
    // An empty function takes the listener away, so the change below leaves the count at 2.
    store.setChangeListener({});
    store.ChangePref("PLAYER_VOL", "90");
    EXPECT_EQ(heard, 2);
}
