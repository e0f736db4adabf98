// The recent-file lists and the popup's rows, without a window.
#include "app/PreferenceManager.h"
#include "controls/RecentFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const char* PREFIX = "LAST_MEDIA_";

class RecentList : public testing::Test {
protected:
    void set(std::vector<wxString> values)
    {
        for (int k = 1; k <= 4; ++k)
            store.ChangePref(PREFIX + wxString::Format("%d", k), values[k - 1]);
    }
    std::vector<wxString> get()
    {
        std::vector<wxString> out;
        for (int k = 1; k <= 4; ++k)
            out.push_back(store.GetPref(PREFIX + wxString::Format("%d", k)));
        return out;
    }
    PreferenceManager store{""};
};

struct SortCase {
    const char* name;
    std::vector<wxString> before;
    wxString path;
    std::vector<wxString> after;
};

TEST_F(RecentList, SortPutsThePathFirstAndKeepsFourEntries)
{
    const std::vector<wxString> full{"/m/P.wav", "/m/Q.wav", "/m/R.wav", "/m/S.wav"};
    const SortCase cases[] = {
        {"new path", full, "/m/new.wav", {"/m/new.wav", "/m/P.wav", "/m/Q.wav", "/m/R.wav"}},
        {"third entry", full, "/m/R.wav", {"/m/R.wav", "/m/P.wav", "/m/Q.wav", "/m/S.wav"}},
        {"last entry", full, "/m/S.wav", {"/m/S.wav", "/m/P.wav", "/m/Q.wav", "/m/R.wav"}},
        {"first entry", full, "/m/P.wav", full},
        {"differs only in case", full, "/m/q.wav", {"/m/q.wav", "/m/P.wav", "/m/Q.wav", "/m/R.wav"}},
        {"empty list", {"", "", "", ""}, "/m/a.wav", {"/m/a.wav", "", "", ""}},
        {"empty path changes nothing", full, "", full},
        {"an empty entry moves along in its place", {"/m/P.wav", "", "/m/R.wav", ""}, "/m/new.wav",
         {"/m/new.wav", "/m/P.wav", "", "/m/R.wav"}},
        {"an empty entry before the one taken out stays", {"/m/P.wav", "", "/m/R.wav", "/m/S.wav"},
         "/m/R.wav", {"/m/R.wav", "/m/P.wav", "", "/m/S.wav"}},
        {"an empty first entry goes second", {"", "/m/Q.wav", "/m/R.wav", "/m/S.wav"}, "/m/new.wav",
         {"/m/new.wav", "", "/m/Q.wav", "/m/R.wav"}},
        {"path stored twice loses one", {"/m/P.wav", "/m/Q.wav", "/m/P.wav", "/m/S.wav"}, "/m/P.wav",
         {"/m/P.wav", "/m/Q.wav", "/m/P.wav", "/m/S.wav"}},
    };
    for (const SortCase& c : cases) {
        set(c.before);
        putFirstInRecentList(store, c.path, PREFIX);
        EXPECT_EQ(get(), c.after) << c.name;
    }
}

TEST_F(RecentList, OtherPrefixIsUntouched)
{
    store.ChangePref("LAST_TRANSCRIPT_1", "/t/a.rtf");
    putFirstInRecentList(store, "/m/a.wav", PREFIX);
    EXPECT_EQ(store.GetPref("LAST_TRANSCRIPT_1"), "/t/a.rtf");
    EXPECT_EQ(get()[0], "/m/a.wav");
}

// The popup shows the entries up to the first empty one; each entry is
// read from its own slot.
TEST_F(RecentList, ShownEntriesEndAtTheFirstEmptySlot)
{
    const struct {
        std::vector<wxString> stored;
        int shown;
    } cases[] = {
        {{"/m/P.wav", "/m/Q.wav", "/m/R.wav", "/m/S.wav"}, 4},
        {{"/m/P.wav", "/m/Q.wav", "/m/R.wav", ""}, 3},
        {{"/m/P.wav", "", "/m/R.wav", "/m/S.wav"}, 1},
        {{"", "/m/Q.wav", "/m/R.wav", "/m/S.wav"}, 0},
        {{"", "", "", ""}, 0},
    };
    for (const auto& c : cases) {
        set(c.stored);
        EXPECT_EQ(recentEntryCount(store, PREFIX), c.shown) << c.stored[0] << "|" << c.stored[1];
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(recentEntry(store, PREFIX, k), c.stored[k - 1]);
    }
    EXPECT_EQ(recentEntryCount(store, ""), 0);
    EXPECT_EQ(recentEntry(store, "", 1), "");
}

// Heights and rows in the popup's own pixels, worked out by hand from the
// row rules: command rows 22 high from y 25, then a separator, an 18-pixel
// title and four 18-pixel entry slots, 12 pixels below the last row.
TEST(PopupGeometry, HeightFollowsRowsAndEntries)
{
    struct { int commands, entries; bool list; int height; } cases[] = {
        {2, 0, false, 81},   // the save popup
        {2, 3, true, 171},
        {2, 4, true, 189},
        {1, 0, true, 95},    // a list with no entries shows its title
        {1, 4, true, 167},
        {0, 2, true, 109},   // no command rows: the list keeps its place
    };
    for (const auto& c : cases)
        EXPECT_EQ(popupRows::popupHeight(c.commands, c.entries, c.list), c.height)
            << c.commands << " commands, " << c.entries << " entries";
}

TEST(PopupGeometry, ClickHeightSelectsRow)
{
    const int E = popupRows::ENTRY_BASE;
    // Two command rows: 25-46 and 47-68; the separator at 78, the title at
    // 87-104, the slots at 105-122, 123-140, 141-158 and 159-176.
    struct { int y; int row; } cases[] = {
        {24, -1}, {25, 0}, {46, 0}, {47, 1}, {68, 1}, {69, -1},
        {78, -1},             // separator
        {94, -1},             // title
        {104, -1}, {105, E + 1}, {122, E + 1}, {123, E + 2},
        {141, E + 3}, {159, E + 4}, {176, E + 4},  // a slot counts whether or not it holds an entry
        {177, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(popupRows::rowAt(c.y, 2, true), c.row) << "y " << c.y;
    EXPECT_EQ(popupRows::rowAt(105, 2, false), -1);
}

TEST(PopupGeometry, EntryIsShortenedToFit)
{
    auto sixPerChar = [](const wxString& s) { return int(s.length()) * 6; };
    const int L = popupRows::ENTRY_LIMIT;  // 189: 31 characters fit
    struct { wxString path; wxString shown; } cases[] = {
        {"/a/short.wav", "/a/short.wav"},
        {"/a/very/long/folder/names/here/x.wav", "x.wav"},
        {"/a/" + wxString('n', 40) + ".wav", wxString('n', 23) + "(...)wav"},
        // no dot: nothing of the name is left in front of "(...)"; the row clips it
        {"/a/" + wxString('n', 40), "(...)" + wxString('n', 40)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(popupRows::fitEntry(c.path, L, sixPerChar), c.shown) << c.path;
}

}  // namespace
