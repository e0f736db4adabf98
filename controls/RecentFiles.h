// The recent-file lists and the rows of the popup that shows one, as rules
// that need no window. A list is four settings "<prefix>1" to "<prefix>4"
// (most recent first) in a settings store; the empty text is no entry.
#pragma once

#include "app/SettingKeys.h"

#include <wx/string.h>

#include <functional>

class PreferenceManager;

const int RECENT_FILE_COUNT = kRecentFileCount;

// Puts the path at the head of the list under the prefix, removing its
// first earlier place; the other entries follow in their order, empty ones
// in their slots like any other, cut to four. An empty path changes nothing.
void putFirstInRecentList(PreferenceManager& settings, const wxString& path, const wxString& prefix);
// Entry k (1 to 4) of the list under the prefix, as stored; "" for no entry.
wxString recentEntry(PreferenceManager& settings, const wxString& prefix, int k);
// The entries the popup shows: counted from the first up to the first empty
// one (0 to 4); none for an empty prefix.
int recentEntryCount(PreferenceManager& settings, const wxString& prefix);

// The popup's rows, in popup pixels: command rows first, then, when the
// popup shows a list, a separator, the list's title and one row per entry.
namespace popupRows {

const int WIDTH = 230;
// Widest entry text, in the entry font.
const int ENTRY_LIMIT = WIDTH - 41;
// What rowAt gives for an entry: ENTRY_BASE + 1 to + 4.
const int ENTRY_BASE = 1000;

int popupHeight(int commandCount, int entryCount, bool withList);
inline int commandTop(int k) { return 25 + 22 * k; }
inline int separatorY(int commandCount) { return 22 * commandCount + 34; }
inline int titleTop(int commandCount) { return 22 * commandCount + 43; }
inline int entryTop(int commandCount, int k) { return 22 * commandCount + 61 + 18 * (k - 1); }
// What a click at height y selects: a command row (0 and up), the slot of
// an entry (ENTRY_BASE + 1 to + 4, whether or not the entry is there) or
// nothing (-1).
int rowAt(int y, int commandCount, bool withList);
// The entry as shown in its row: the path, else its file name, else the
// name's beginning, "(...)" and its extension.
wxString fitEntry(const wxString& path, int limit,
                  const std::function<int(const wxString&)>& textWidth);

}  // namespace popupRows
