/*
 * Plain value checks of the settings rules, with no window built. Offsets in milliseconds are
 * split into fields and joined again, pairs of old and new stamp patterns decide whether a
 * conversion is offered, and autosave paths are tried against a real temporary folder. Each test
 * stands alone and shares no state with the others.
 */
#include "mainwindow/SettingsRules.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using mireltest::utf8;

TEST(OffsetFields, SplitAndJoin)
{
    // 3723456 is 3600000 + 2 * 60000 + 3 * 1000 + 456, so each field gets a different value and a
    // swapped pair would show.
    const OffsetFields fields = offsetFieldsOf(3723456);
    EXPECT_EQ(fields.hours, 1);
    EXPECT_EQ(fields.minutes, 2);
    EXPECT_EQ(fields.seconds, 3);
    EXPECT_EQ(fields.millis, 456);
    EXPECT_EQ(offsetOfFields(fields), 3723456);
    // 180000000 / 3600000 is 50: the split itself does not cap the hours.
    EXPECT_EQ(offsetFieldsOf(180000000).hours, 50);  // the field shows 47
    EXPECT_EQ(offsetOfFields({47, 0, 0, 1}), 169200001);
    const OffsetFields negative = offsetFieldsOf(-5);
    EXPECT_EQ(negative.millis + negative.seconds + negative.minutes + negative.hours, 0);
}

TEST(StampConversion, AskedOnlyForAChangedPatternThatKeepsTheTimes)
{
    struct Case {
        const char* previous;
        const char* current;
        bool asks;
    };
    const Case cases[] = {
        {"#HH:MM:SS-m#", "[HH:MM:SS]", true},
        {"#HH:MM:SS-m#", "#HH:MM:SS-m#", false},  // only font or colour changed
        {"#HH:MM:SS-m#", "#hh:mm:ss#", true},     // m still is a field
        {"#HH:MM:SS-m#", "##", false},            // would erase every time
        {"#HH:MM:SS-m#", "", false},
        {"", "#HH:MM:SS-m#", false},              // nothing to find
        {"##", "#HH:MM:SS-m#", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offersStampConversion(c.previous, c.current), c.asks) << c.previous << " -> " << c.current;
}

TEST(AutosaveFolder, OnlyAnExistingFolderIsTaken)
{
    mireltest::TempDir dir;
    EXPECT_EQ(autosaveFolderOf(dir.path(), "/default"), dir.path());
    EXPECT_EQ(utf8(autosaveFolderOf(dir.path() + "/missing", "/default")), "/default");
    EXPECT_EQ(utf8(autosaveFolderOf("", "/default")), "/default");
    ASSERT_TRUE(mireltest::writeBytes(dir.file("plain"), "x"));
    EXPECT_EQ(utf8(autosaveFolderOf(dir.file("plain"), "/default")), "/default");

    // The URL ends in a slash, and whatever is not an existing folder gives an empty one.
    EXPECT_EQ(utf8(folderUrlOf(dir.path())), "file://" + utf8(dir.path()) + "/");
    for (const wxString& stored : {wxString("https://example.org/"), dir.file("plain"), wxString()})
        EXPECT_EQ(utf8(folderUrlOf(stored)), "") << stored;
}

}  // namespace
