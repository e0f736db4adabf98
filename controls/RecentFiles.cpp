/*
 * Keeps recent-file lists in numbered settings and works out the geometry of the popup that shows
 * them. Lists are rewritten whole on each change and read back one entry at a time. The height,
 * the hit test and the row tops share the same formulas, so a change to one must be carried into
 * the others.
 */
#include "controls/RecentFiles.h"

#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <vector>

void putFirstInRecentList(PreferenceManager& settings, const wxString& path, const wxString& prefix)
{
    // An empty path would stand first and make the list look empty.
    if (path.empty())
        return;
    // With A, B, C, D stored, putting C first gives C, A, B, D; a new path E gives five entries,
    // and the resize below drops D.
    std::vector<wxString> list{path};
    bool removed = false;
    for (int k = 1; k <= RECENT_FILE_COUNT; ++k) {
        wxString entry = settings.GetPref(recentFileKey(prefix, k));
        if (!removed && entry == path) {
            removed = true;
            continue;
        }
        list.push_back(entry);
    }
    list.resize(RECENT_FILE_COUNT);
    for (int k = 1; k <= RECENT_FILE_COUNT; ++k)
        settings.ChangePref(recentFileKey(prefix, k), list[k - 1]);
}

wxString recentEntry(PreferenceManager& settings, const wxString& prefix, int k)
{
    if (prefix.empty() || k < 1 || k > RECENT_FILE_COUNT)
        return wxString();
    return settings.GetPref(recentFileKey(prefix, k));
}

int recentEntryCount(PreferenceManager& settings, const wxString& prefix)
{
    int count = 0;
    while (count < RECENT_FILE_COUNT && !recentEntry(settings, prefix, count + 1).empty())
        ++count;
    return count;
}

namespace popupRows {

int popupHeight(int commandCount, int entryCount, bool withList)
{
    // The title counts as a row. Two commands and three entries make 4 + 2 + 1 = 7 rows, so 37 +
    // 126 + 8 = 171 pixels.
    int rows = withList ? entryCount + 1 : 0;
    if (commandCount > 0)
        rows += commandCount + (rows > 0 ? 1 : 0);
    int height = 37 + 18 * rows + 4 * commandCount;
    // Without command rows the list still starts at its usual place; keep
    // the usual margin below its last slot.
    if (withList && entryCount > 0)
        height = std::max(height, entryTop(commandCount, entryCount) + 18 + 12);
    return height;
}

int rowAt(int y, int commandCount, bool withList)
{
    if (y >= commandTop(0) && y < commandTop(commandCount))
        return (y - commandTop(0)) / 22;
    if (withList) {
        for (int k = 1; k <= RECENT_FILE_COUNT; ++k) {
            int top = entryTop(commandCount, k);
            if (y >= top && y <= top + 17)
                return ENTRY_BASE + k;
        }
    }
    return -1;
}

wxString fitEntry(const wxString& path, int limit,
                  const std::function<int(const wxString&)>& textWidth)
{
    if (textWidth(path) < limit)
        return path;
    wxString name = wxFileNameFromPath(path);
    if (textWidth(name) < limit)
        return name;
    int dot = name.Find('.', true);
    wxString suffix = "(...)" + (dot == wxNOT_FOUND ? name : name.Mid(dot + 1));
    wxString head = suffix.length() > name.length() ? name : name.Left(name.length() - suffix.length());
    // The head starts so that head and suffix are together as long as the name: "report.final.txt"
    // begins as "report.f(...)txt". If the head runs out, the suffix is returned even when too
    // wide.
    while (!head.empty() && textWidth(head + suffix) >= limit)
        head.RemoveLast();
    return head + suffix;
}

}  // namespace popupRows
