// The player's transport rules, kept apart from any media control: the
// accelerating skip step, the automatic rewind after a pause and what play and
// pause do to them. The player window drives a real control through MediaPort;
// the tests drive a recording one.
#pragma once

#include <cstdint>

// What the rules need of a player. Times in milliseconds.
class MediaPort {
public:
    virtual ~MediaPort() = default;
    virtual bool isPlaying() const = 0;
    // Moves the position by the signed amount from where it is now.
    virtual void seekBy(int32_t deltaMs) = 0;
    virtual void pause() = 0;
    virtual void play() = 0;
};

enum class SkipMode { none = 0, rewinding = 1, playing = 2, forwarding = 3 };

// One run of rewind or forward calls in one direction accelerates: half the
// seek time on calls 1 to 29, the whole seek time from call 30, twice it from
// call 60 and so on. A call in the other direction, a pause, a play or the end
// of the media starts a new run. A pause after normal playing arms the
// automatic rewind: the next play first jumps back by the seek time.
class SkipState {
public:
    explicit SkipState(MediaPort& port) : port(port) {}

    // Step by ms when it is above 0, else by the run's step of the seek time.
    void forward(int32_t ms, int32_t seekTime);
    void rewind(int32_t ms, int32_t seekTime);
    // Plays; from a stop or pause with the rewind armed it first jumps back by
    // the seek time.
    void play(int32_t seekTime);
    // Pauses; arm true arms the automatic rewind unless a skip run is going
    // on, false disarms it.
    void pause(bool arm);
    // Plays when not playing, else pauses as pause(true) does.
    void playPause(int32_t seekTime);
    // The media reached its end: the bookkeeping of a pause with arming (the
    // control has stopped by itself).
    void finished();
    // The position was set from the start (a click on a slider or a stamp):
    // disarms the rewind and keeps the mode, so a run goes on.
    void absoluteSeek();

    int32_t counter() const { return skipCounter; }
    SkipMode mode() const { return skipMode; }
    bool rewindArmed() const { return skipCounter <= 0; }

    // The step of the call with this counter in a run: trunc(seek time x
    // factor), factor counter / 30 or 0.5 while that is 0; within int32.
    static int32_t runStep(int32_t counter, int32_t seekTime);

private:
    void skip(SkipMode direction, int sign, int32_t ms, int32_t seekTime);
    // The common part of every pause: a rewind is armed unless a run goes on.
    void leaveRun();

    MediaPort& port;
    int32_t skipCounter = 0;
    SkipMode skipMode = SkipMode::none;
};
