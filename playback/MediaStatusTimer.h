// The position broadcaster: every 40 ms it reads the player's position and
// queues a "Time changed" message (id ID_PLAYER_TIME, the position in ms as
// extra long) on each of its listeners.
//
// It ticks only while there is something to tell: while the media plays, and
// for a while after the player was woken by a seek, a pause or a load, until
// the position has landed and stood still. Without media, and once paused,
// it asks nothing and the program sleeps.
#pragma once

#include <vector>

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

// What the broadcaster reads of the player.
class PositionSource {
public:
    virtual ~PositionSource() = default;
    // Whether there is media whose position can be read.
    virtual bool hasMedia() const = 0;
    virtual bool isPlaying() const = 0;
    // The position in ms, as the media reports it now.
    virtual long readPosition() = 0;
};

class MediaStatusTimer : public wxTimer {
public:
    static constexpr int interval = 40;  // ms
    // After a wake, ticks go on at least this long, and until the position
    // has stood still this long: a seek lands well within a second.
    static constexpr int settleMs = 1600;
    static constexpr int stillMs = 800;

    MediaStatusTimer();
    ~MediaStatusTimer() override;

    // The player whose position is read; not owned.
    void setPlayer(PositionSource* player);
    // Appends a listener (not owned; one that is destroyed is skipped).
    void AddStatusListener(wxWindow* listener);

    // The position may move from now on: playback started or paused, a seek
    // or a load. Ticks (again) until it has settled.
    void wake();

    // One broadcast: each listener gets its own reading of the position.
    void Notify() override;

private:
    bool settled() const;

    PositionSource* player = nullptr;
    std::vector<wxWeakRef<wxWindow>>* listeners;
    int ticksAwake = 0;
    int ticksStill = 0;
    long lastPosition = -1;
};
