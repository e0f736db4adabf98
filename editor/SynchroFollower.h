// Synchro mode: while the recording plays, the editor marks the line that
// belongs to the playback time, estimated between the time stamps around
// it, and keeps that line towards the middle of the window. The follower
// holds the bracket and the marked position; the editor keeps the playback
// time, hands it in and shows the band through a SynchroView.
#pragma once

#include "editor/SynchroBracket.h"

#include <wx/string.h>

// What the follower needs from the editor that shows the text.
class SynchroView {
public:
    virtual ~SynchroView() = default;
    // The start of the first line at or after pos that is not empty.
    virtual long lineWithText(long pos) = 0;
    // Scrolls the line of pos towards the middle; true when it scrolled.
    virtual bool scrollToMiddle(long pos, long oldPos) = 0;
    // Repaints the band of the line of pos, or the whole window.
    virtual void repaintBand(long pos) = 0;
    virtual void repaintAll() = 0;
    // The text with the editor's positions, and the stamp pattern in use.
    virtual wxString synchroText() = 0;
    virtual wxString synchroPattern() = 0;
    virtual long textLength() = 0;
};

class SynchroFollower {
public:
    explicit SynchroFollower(SynchroView& view) : view(view) {}

    // Switches the mode; switching it on finds the bracket from the start
    // for the playback time ms in a recording of that duration.
    void setOn(bool on, long ms, long duration);
    // In synchro mode the marked line follows the playback time; off it
    // does nothing.
    void follow(long ms, long duration);

    bool isOn() const { return on; }
    // Whether the band is drawn, and the position of its line.
    bool showsBand() const;
    long bandPosition() const { return bandPos; }

private:
    SynchroView& view;
    bool on = false;
    long bandPos = 0;
    SynchroBracket bracket;
};
