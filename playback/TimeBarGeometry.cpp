/*
 * Stateless arithmetic between times and pixels; scaling runs in double and is clamped before the
 * cast back.
 */
#include "playback/TimeBarGeometry.h"

#include <cmath>
#include <limits>

namespace timebar {

namespace {

template <typename T>
T truncated(double v)
{
    // Negated so that NaN also ends here, since casting it would be undefined.
    if (!(v > static_cast<double>(std::numeric_limits<T>::min())))
        return std::numeric_limits<T>::min();
    // A 64-bit maximum rounds up to 2^63 as a double, so equality must clamp too.
    if (v >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(std::trunc(v));
}

}  // namespace

int grooveTop(int height)
{
    return (height - grooveHeight) / 2;
}

long timeAt(long maxTime, int width, int x)
{
    if (width <= 0 || maxTime <= 0)
        return 0;
    return truncated<long>(static_cast<double>(maxTime) / width * x);
}

int playedWidth(int width, long curTime, long maxTime)
{
    if (maxTime <= 0 || curTime <= 0 || width <= 0)
        return 0;
    return truncated<int>(static_cast<double>(width) / maxTime * curTime);
}

int knobX(int width, int played)
{
    int x = played - 5 > 0 ? played - 5 : 0;
    // At width 100, played 94 gives 89, moved back to 88; a bar narrower than the knob gives a
    // negative edge.
    if (x + knobWidth - 1 >= width)
        x = width - knobWidth;
    return x;
}

bool overGroove(int width, int height, int x, int y)
{
    const int top = grooveTop(height);
    // Both edges are excluded: at height 28 the top is 9 and y from 10 to 17 counts.
    return x > 0 && x < width && y > top && y < top + grooveHeight;
}

int hoverLabelX(int width, int x)
{
    return x + 10 >= width - 59 ? x - 65 : x + 10;
}

}  // namespace timebar
