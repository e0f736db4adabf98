// The player's texts of times and names.
#pragma once

#include <wx/string.h>

// The player's time text of a time in milliseconds: full "HH:MM:SS-t" (t the
// tenths; hours wrap at 60), or compact, where leading units that are zero are
// left out: "1:2:3-4", "1:5-3", "5-3", "4". Negative times read as 0.
wxString getTimeString(long ms, bool compact);

// The file name of a media path as the platform splits it: the part after
// the last slash; the whole text when it has none.
wxString mediaNameOf(const wxString& path);
