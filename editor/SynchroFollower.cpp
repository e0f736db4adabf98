/*
 * Keeps the marked line in step with playback: the bracket turns the time into a position, the
 * view turns that into a line start, and only a changed line leads to a scroll or repaint.
 */
#include "editor/SynchroFollower.h"

#include <wx/log.h>

void SynchroFollower::setOn(bool switchOn, long ms, long duration)
{
    bracket.clear();
    bandPos = 0;
    if (switchOn) {
        wxLogMessage("TEXTPANEL => SET SYNCHRO-MODE: ON");
        const wxString text = view.synchroText();
        bracket.locate(text, view.synchroPattern(), ms, duration);
        bandPos = view.lineWithText(bracket.position(ms, static_cast<long>(text.length())));
    } else {
        wxLogMessage("TEXTPANEL => SET SYNCHRO-MODE: OFF");
    }
    // Set before the repaint, since showsBand answers by it.
    on = switchOn;
    view.repaintAll();
}

void SynchroFollower::follow(long ms, long duration)
{
    if (!on)
        return;
    const long length = view.textLength();
    // The whole text is fetched only when the time leaves the bracket; inside it the length is
    // enough.
    if (bracket.leaves(ms))
        bracket.follow(view.synchroText(), view.synchroPattern(), ms, duration);
    const long pos = view.lineWithText(bracket.position(ms, length));
    const long oldPos = bandPos;
    // The marked line stays for many positions: nothing to scroll or repaint.
    if (pos == oldPos)
        return;
    const bool scrolled = bracket.lower.pos != bracket.upper.pos && view.scrollToMiddle(pos, oldPos);
    // Stored before the repaints, so that bandPosition already gives the new line; oldPos keeps
    // the line to be cleared.
    bandPos = pos;
    if (scrolled) {
        view.repaintAll();
        return;
    }
    // Nothing scrolled: only the two band lines change.
    view.repaintBand(oldPos);
    view.repaintBand(pos);
}

bool SynchroFollower::showsBand() const
{
    return on && bracket.lower.pos != bracket.upper.pos && bracket.lower.pos >= 0 && bracket.upper.pos >= 0;
}
