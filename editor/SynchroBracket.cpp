/*
 * Keeps a time mark on either side of a playback time and turns the pair into a text position.
 * locate rebuilds both marks from the start of the text, while follow reuses the upper one when
 * time runs forward. position only reads the marks, so they have to be placed first.
 */
#include "editor/SynchroBracket.h"

#include "app/PlainUtil.h"

#include <algorithm>

void SynchroBracket::clear()
{
    lower = Mark();
    upper = Mark();
}

void SynchroBracket::walk(const wxString& text, const wxString& pattern, long time, long maxTime, long from)
{
    wxString stamp;
    int32_t stampTime = 0;
    long at = std::max(from, 0L);
    while (at <= static_cast<long>(text.length())) {
        const int found = findTimeStamp(text, static_cast<int>(at), pattern, stamp, stampTime);
        if (found < 0)
            break;
        if (stampTime >= time) {
            upper = {stampTime, found};
            return;
        }
        lower = {stampTime, found};
        // Steps on by at least one character, so that an empty stamp cannot hold the walk in
        // place.
        at = found + std::max<long>(static_cast<long>(stamp.length()), 1);
    }
    upper = {maxTime, static_cast<long>(text.length())};
}

void SynchroBracket::locate(const wxString& text, const wxString& pattern, long time, long maxTime)
{
    clear();
    walk(text, pattern, time, maxTime, 0);
}

void SynchroBracket::follow(const wxString& text, const wxString& pattern, long time, long maxTime)
{
    if (time > upper.time) {
        // Every stamp in front of the upper mark lies before the time too.
        lower = upper;
        walk(text, pattern, time, maxTime, upper.pos);
    } else if (time < lower.time) {
        locate(text, pattern, time, maxTime);
    }
}

long SynchroBracket::position(long time, long textLength) const
{
    long pos = lower.pos;
    if (upper.time != lower.time) {
        // With marks (1000, 10) and (3000, 50), time 1500 gives a share of 0.25 and position 20.
        const double share = static_cast<double>(time - lower.time) / static_cast<double>(upper.time - lower.time);
        pos = lower.pos + static_cast<long>(static_cast<double>(upper.pos - lower.pos) * share);
    }
    // A time past the upper mark gives a share above 1; the cap holds it there.
    pos = std::min(pos, std::max(lower.pos, upper.pos));
    return std::clamp(pos, 0L, std::max(textLength, 0L));
}
