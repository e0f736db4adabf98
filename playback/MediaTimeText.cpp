/*
 * Turns a time in milliseconds into text and a media path into its file name.
 */
#include "playback/MediaTimeText.h"

#include <wx/filename.h>

// 3,723,400 ms gives "01:02:03-4" in full and "1:2:3-4" when compact.
wxString getTimeString(long ms, bool compact)
{
    if (ms < 0)
        ms = 0;
    const long hours = ms / 3600000 % 60;
    const long minutes = ms / 60000 % 60;
    const long seconds = ms / 1000 % 60;
    const long tenths = ms % 1000 / 100;
    if (!compact)
        return wxString::Format("%02ld:%02ld:%02ld-%ld", hours, minutes, seconds, tenths);
    // Hours have wrapped by now, so exactly 60 hours count as zero here and give "0".
    if (hours != 0)
        return wxString::Format("%ld:%ld:%ld-%ld", hours, minutes, seconds, tenths);
    if (minutes != 0)
        return wxString::Format("%ld:%ld-%ld", minutes, seconds, tenths);
    if (seconds != 0)
        return wxString::Format("%ld-%ld", seconds, tenths);
    return wxString::Format("%ld", tenths);
}

wxString mediaNameOf(const wxString& path)
{
    // Split as the platform does: a backslash is a letter of a Linux name.
    return wxFileName(path).GetFullName();
}
