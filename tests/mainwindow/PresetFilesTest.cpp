/*
 * Checks, without a window, how preset names are accepted, listed, located and chosen, and how
 * preset files are read and written. The fixture gives a test a user folder and a shipped folder
 * under one temporary root, and put() fills them before the functions look at them. Together the
 * cases fix two rules: the user's file goes before the shipped one of the same name, and a damaged
 * or missing file still yields a full set of values.
 */
#include "mainwindow/PresetFiles.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

using mireltest::readBytes;
using mireltest::writeBytes;

std::string utf8(const wxString& s)
{
    return s.utf8_str().data();
}

// A plain vector of UTF-8 strings can be compared with a braced list and is readable in a failure
// message.
std::vector<std::string> listed(const wxArrayString& names)
{
    std::vector<std::string> out;
    for (const wxString& name : names)
        out.push_back(utf8(name));
    return out;
}

class PresetFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        folders.user = root.path() + "/user";
        folders.shipped = root.path() + "/shipped";
        wxFileName::Mkdir(folders.user);
        wxFileName::Mkdir(folders.shipped);
    }
    // The default content is a single entry, enough for tests in which only the file's name and
    // folder matter.
    void put(const wxString& folder, const wxString& file, const std::string& bytes = "AUTOTEXT_0=x\r\n")
    {
        ASSERT_TRUE(writeBytes(folder + "/" + file, bytes));
    }
    mireltest::TempDir root;
    PresetFolders folders;
};

TEST(PresetName, IsAFileNameNeverAPath)
{
    for (const char* good : {"Interviews", "a b", "Alpha.v2", "x..y", "Ärzte"})
        EXPECT_TRUE(isPresetName(wxString::FromUTF8(good))) << good;
    // Refused are the empty name, a leading dot, both kinds of slash and control characters. Dots
    // further in are fine, as "x..y" above shows.
    for (const char* bad : {"", ".", "..", "../evil", "a/b", "a\\b", ".hidden", "/abs", "tab\there", "line\nbreak"})
        EXPECT_FALSE(isPresetName(bad)) << bad;
    // The limit is 100 characters, tested on both sides.
    EXPECT_TRUE(isPresetName(wxString(100, 'a')));
    EXPECT_FALSE(isPresetName(wxString(101, 'a')));
    EXPECT_EQ(utf8(presetNameOf("  Interviews \t")), "Interviews");
    // Trimming leaves nothing of three blanks, and the empty name is refused.
    EXPECT_FALSE(isPresetName(presetNameOf("   ")));
}

TEST_F(PresetFolderTest, BothFoldersListedOnceSortedFilesOnly)
{
    put(folders.user, "default.pre");
    put(folders.user, "beta.pre");
    put(folders.user, "notes.txt");
    put(folders.user, ".pre");  // no name
    put(folders.shipped, "default.pre");
    put(folders.shipped, "Alpha.pre");
    put(folders.shipped, "X.PRE");  // the pattern is case-sensitive
    wxFileName::Mkdir(folders.user + "/folder.pre");
    // Eight entries give three names: "default" lies in both folders, and the text file, the
    // nameless file, the capital extension and the directory drop out.
    EXPECT_EQ(listed(listPresetNames(folders)), (std::vector<std::string>{"Alpha", "beta", "default"}));

    PresetFolders missing{root.path() + "/none", root.path() + "/neither"};
    EXPECT_TRUE(listPresetNames(missing).empty());
}

TEST_F(PresetFolderTest, UserFileFirstThenShippedThenNone)
{
    put(folders.user, "both.pre");
    put(folders.shipped, "both.pre");
    put(folders.shipped, "shipped.pre");
    EXPECT_EQ(presetFilePath(folders, "both", false), folders.user + "/both.pre");
    EXPECT_EQ(presetFilePath(folders, "shipped", false), folders.shipped + "/shipped.pre");
    // With true as the last argument the result is the place in the user folder, whether or not a
    // file is there. With false it is an existing file or, failing that, an empty string.
    EXPECT_EQ(presetFilePath(folders, "shipped", true), folders.user + "/shipped.pre");
    EXPECT_EQ(presetFilePath(folders, "nowhere", false), "");
    EXPECT_EQ(presetFilePath(folders, "nowhere", true), folders.user + "/nowhere.pre");
}

TEST(PresetChoice, DefaultPicksTheFirstOtherwiseExactThenAnyCase)
{
    wxArrayString names;
    for (const char* name : {"Alpha", "alpha", "default", "Zeta"})
        names.Add(name);
    struct Case {
        const char* stored;
        const char* current;
        const char* chosen;
    };
    // "default" stands for the first name even though a preset of that name is listed. "alpha"
    // matches exactly and so passes over "Alpha", while "ALPHA" has no exact match and takes the
    // first that differs only in case.
    const Case cases[] = {
        {"default", "", "Alpha"},  // capitals sort first
        {"", "", "Alpha"},         // stored by a start without presets
        {"alpha", "", "alpha"},
        {"ALPHA", "", "Alpha"},
        {"zeta", "", "Zeta"},
        {"gone", "Zeta", "Zeta"},  // not listed: the value stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(choosePresetName(names, c.stored, c.current)), c.chosen) << c.stored;
    EXPECT_EQ(utf8(choosePresetName(wxArrayString(), "default", "old")), "old");
}

TEST_F(PresetFolderTest, ReadGivesTheDefaultsForWhatTheFileLacks)
{
    preferenceMap values;
    // A missing file is no error: the result is true and the map holds the defaults for ten texts,
    // ten fonts and ten colours.
    EXPECT_TRUE(readPresetFile(folders.user + "/missing.pre", values));
    EXPECT_EQ(values.size(), 30u);
    EXPECT_EQ(utf8(values["AUTOTEXT_FONT_9"]), "Times New Roman:12:0:0:0");
    EXPECT_EQ(utf8(values["AUTOTEXT_COLOUR_0"]), "0,0,0");

    // Only the first equals sign divides key from value, so the text here is "hello=world". The
    // empty last line does not count as damage.
    put(folders.user, "some.pre", "AUTOTEXT_3=hello=world\r\nAUTOTEXT_FONT_3=!Arial:10:1:0:0\r\n"
                                  "AUTOTEXT_COLOUR_3=255,0,0\r\nOTHER=kept\r\n\r\n");
    preferenceMap some;
    EXPECT_TRUE(readPresetFile(folders.user + "/some.pre", some));
    EXPECT_EQ(utf8(some["AUTOTEXT_3"]), "hello=world");
    EXPECT_EQ(utf8(some["AUTOTEXT_FONT_3"]), "!Arial:10:1:0:0");
    EXPECT_EQ(utf8(some["AUTOTEXT_COLOUR_3"]), "255,0,0");
    EXPECT_EQ(utf8(some["AUTOTEXT_2"]), "");
}

TEST_F(PresetFolderTest, GarbledFileIsReportedAndKeepsWhatItHoldsWell)
{
    // In turn: a line without an equals sign, a font without its numbers, a colour that is no
    // triple, and control bytes. The last string needs its explicit length, as it would otherwise
    // end at the zero byte.
    const std::string garbled[] = {
        "AUTOTEXT_1=ok\r\njust some words\r\n",
        "AUTOTEXT_1=ok\r\nAUTOTEXT_FONT_2=Arial\r\n",
        "AUTOTEXT_1=ok\r\nAUTOTEXT_COLOUR_2=red\r\n",
        std::string("AUTOTEXT_1=ok\r\n\0\x01\x02", 19),
    };
    for (const std::string& bytes : garbled) {
        put(folders.user, "bad.pre", bytes);
        preferenceMap values;
        EXPECT_FALSE(readPresetFile(folders.user + "/bad.pre", values)) << bytes;
        EXPECT_EQ(utf8(values["AUTOTEXT_1"]), "ok");
        EXPECT_EQ(utf8(values["AUTOTEXT_FONT_2"]), "Times New Roman:12:0:0:0");
        EXPECT_EQ(utf8(values["AUTOTEXT_COLOUR_2"]), "0,0,0");
    }
}

TEST_F(PresetFolderTest, WriteReplacesTheWholeFileKeepingOtherEntriesOnRequest)
{
    preferenceMap texts;
    addPresetDefaults(texts);
    texts["AUTOTEXT_4"] = "four";
    const wxString path = folders.user + "/p.pre";
    put(folders.user, "p.pre", "OTHER=kept\r\nAUTOTEXT_4=old\r\n");
    // With true, entries that are not part of the preset survive, while the old AUTOTEXT_4 gives
    // way to the new text.
    ASSERT_TRUE(writePresetFile(path, texts, true));
    const std::string kept = readBytes(path);
    EXPECT_NE(kept.find("OTHER=kept\r\n"), std::string::npos);
    EXPECT_NE(kept.find("AUTOTEXT_4=four\r\n"), std::string::npos);
    EXPECT_NE(kept.find("AUTOTEXT_FONT_9=Times New Roman:12:0:0:0\r\n"), std::string::npos);

    ASSERT_TRUE(writePresetFile(path, texts, false));
    const std::string fresh = readBytes(path);
    EXPECT_EQ(fresh.find("OTHER"), std::string::npos);
    size_t lines = 0;
    for (size_t at = fresh.find("\r\n"); at != std::string::npos; at = fresh.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 30u);

    wxString error;
    EXPECT_FALSE(writePresetFile(root.path() + "/no/such/folder/p.pre", texts, false, &error));
    EXPECT_FALSE(error.empty());
    // The failed write went to another path and must leave this file alone.
    EXPECT_EQ(readBytes(path), fresh);
}

}  // namespace
