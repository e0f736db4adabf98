/*
 * Decides what play, pause and skip do to a player that is reached only through port. skipMode
 * tells which run is going on; skipCounter counts its steps and, at 0, arms the jump back on the
 * next play.
 */
#include "playback/PlaybackSteps.h"

#include <cmath>
#include <limits>

namespace {

int32_t toInt32(double v)
{
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (!(v >= lo))  // also NaN
        return std::numeric_limits<int32_t>::min();
    if (v > hi)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(v));
}

bool skipping(SkipMode mode)
{
    return mode == SkipMode::rewinding || mode == SkipMode::forwarding;
}

}  // namespace

// The step grows with each 30 calls: with a seekTime of 1000, counters 1 to 29 give 500, 30 to 59
// give 1000, and 60 gives 2000.
int32_t SkipState::runStep(int32_t counter, int32_t seekTime)
{
    if (seekTime < 0)  // a garbled setting must not turn a rewind forwards
        seekTime = 0;
    const int32_t multiple = counter / 30;
    const double factor = multiple == 0 ? 0.5 : multiple;
    return toInt32(static_cast<double>(seekTime) * factor);
}

void SkipState::skip(SkipMode direction, int sign, int32_t ms, int32_t seekTime)
{
    if (skipMode == direction) {
        if (skipCounter < std::numeric_limits<int32_t>::max())
            ++skipCounter;
    } else {
        skipMode = direction;
        skipCounter = 1;
    }
    const int32_t step = ms > 0 ? ms : runStep(skipCounter, seekTime);
    port.seekBy(sign < 0 ? toInt32(-static_cast<double>(step)) : step);
}

void SkipState::forward(int32_t ms, int32_t seekTime)
{
    skip(SkipMode::forwarding, +1, ms, seekTime);
}

void SkipState::rewind(int32_t ms, int32_t seekTime)
{
    skip(SkipMode::rewinding, -1, ms, seekTime);
}

// Outside a run this zeroes the counter and so arms the rewind; a run keeps its count of 1 or
// more, so the next play does not jump back.
void SkipState::leaveRun()
{
    if (!skipping(skipMode))
        skipCounter = 0;
    skipMode = SkipMode::none;
}

void SkipState::pause(bool arm)
{
    leaveRun();
    if (port.isPlaying())
        port.pause();
    if (!arm)
        skipCounter = 1;
}

void SkipState::play(int32_t seekTime)
{
    if (!port.isPlaying()) {
        if (skipCounter <= 0) {
            // The jump comes before play, so playback starts at the earlier point. rewind also
            // alters counter and mode, which are both set again below.
            rewind(seekTime, seekTime);
            skipCounter = 0;
        }
        port.play();
    }
    skipMode = SkipMode::playing;
}

void SkipState::playPause(int32_t seekTime)
{
    if (!port.isPlaying()) {
        play(seekTime);
        return;
    }
    leaveRun();
    port.pause();
}

void SkipState::finished()
{
    leaveRun();
    if (port.isPlaying())
        port.pause();
}

void SkipState::absoluteSeek()
{
    // Anything above 0 disarms. skipMode stays, so a run going on continues with its count back at
    // 1.
    skipCounter = 1;
}
