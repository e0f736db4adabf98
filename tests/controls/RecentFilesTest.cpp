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
        {"gap in a stored list closes", {"/m/P.wav", "", "/m/R.wav", ""}, "/m/new.wav",
         {"/m/new.wav", "/m/P.wav", "/m/R.wav", ""}},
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

TEST_F(RecentList, EmptyEntryDoesNotHideTheLaterOnes)
{
    set({"/m/P.wav", "", "/m/R.wav", "/m/S.wav"});
    wxArrayString shown = recentEntries(store, PREFIX);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], "/m/R.wav");
    EXPECT_EQ(shown[2], "/m/S.wav");
    EXPECT_TRUE(recentEntries(store, "").empty());
}

TEST(PopupGeometry, HeightFollowsRowsAndEntries)
{
    struct { int commands, entries; bool list; int height; } cases[] = {
        {2, 0, false, 81},        // the save popup
        {2, 3, true, 22 * 2 + 127},
        {2, 4, true, 22 * 2 + 127 + 18},
        {1, 0, true, 22 + 73},    // a list with no entries shows its title
        {1, 4, true, 22 + 18 * 4 + 73},
        {0, 2, true, popupRows::entryTop(0, 2) + 18 + 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(popupRows::popupHeight(c.commands, c.entries, c.list), c.height)
            << c.commands << " commands, " << c.entries << " entries";
}

TEST(PopupGeometry, ClickHeightSelectsRow)
{
    const int n = 2;
    const int E = popupRows::ENTRY_BASE;
    struct { int y; int row; } cases[] = {
        {24, -1}, {25, 0}, {46, 0}, {47, 1}, {68, 1}, {69, -1},
        {22 * n + 34, -1},           // separator
        {22 * n + 50, -1},           // title
        {22 * n + 61, E + 1}, {22 * n + 78, E + 1}, {22 * n + 79, E + 2},
        {22 * n + 61 + 18 * 2, E + 3},
        {22 * n + 61 + 18 * 3, -1},  // slot of a fourth entry that is not there
    };
    for (const auto& c : cases)
        EXPECT_EQ(popupRows::rowAt(c.y, n, 3, true), c.row) << "y " << c.y;
    EXPECT_EQ(popupRows::rowAt(22 * n + 61, n, 3, false), -1);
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
