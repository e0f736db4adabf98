// Synchro mode's estimate of the text position that belongs to a playback
// time: the time stamps around the time bracket it, and the position is
// interpolated linearly between them. Before the first stamp the bracket
// starts at (0 ms, position 0); after the last one it ends at (media
// duration, end of the text).
#pragma once

#include <wx/string.h>

class SynchroBracket {
public:
    struct Mark {
        long time = 0;
        long pos = 0;
    };

    // Both marks (0, 0).
    void clear();

    // The bracket of the time found from the start of the text: the lower
    // mark is the last stamp before the first stamp whose time is at or above
    // the time, which is the upper mark.
    void locate(const wxString& text, const wxString& pattern, long time, long maxTime);

    // Whether the time has left the bracket, so that follow needs the text.
    bool leaves(long time) const { return time > upper.time || time < lower.time; }

    // Moves the bracket to a new time as locate would place it: forward from
    // the upper mark, backward by a walk from the start.
    void follow(const wxString& text, const wxString& pattern, long time, long maxTime);

    // The interpolated position, within the bracket and the text's length.
    long position(long time, long textLength) const;

    Mark lower;
    Mark upper;

private:
    // Walks the stamps from the position on, with the lower mark so far.
    void walk(const wxString& text, const wxString& pattern, long time, long maxTime, long from);
};
