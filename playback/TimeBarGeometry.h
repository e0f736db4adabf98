// Where the time bar draws its parts and which time lies under a point, for a
// bar of a given size: the groove (9 px, centred), the played part, the knob
// and the hover label.
#pragma once

namespace timebar {

constexpr int barHeight = 28;
constexpr int grooveHeight = 9;
constexpr int knobWidth = 12;

// The top of the groove: (height - 9) / 2.
int grooveTop(int height);
// The time under x on a bar of the width: trunc(maxTime / width * x), in
// floating point; 0 for a bar without width or a maximum of 0 or less.
long timeAt(long maxTime, int width, int x);
// The width of the played part: trunc(width / maxTime * curTime); 0 while the
// maximum is 0 or less or the time is negative.
int playedWidth(int width, long curTime, long maxTime);
// The knob's left edge: the played width less 5, at least 0, and width - 12
// once the knob would reach the right edge.
int knobX(int width, int played);
// Whether the pointer at (x, y) lies over the groove of a bar of that size.
bool overGroove(int width, int height, int x, int y);
// The hover label's left edge: 10 px right of the pointer, or 65 px left of
// it near the right end.
int hoverLabelX(int width, int x);

}  // namespace timebar
