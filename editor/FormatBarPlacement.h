// Where the floating format bar stands next to a text line, and when it goes
// away: plain geometry in pixels, without a window.
#pragma once

struct BarPlacement {
    int left = 0;
    int top = 0;
    bool pointerAtBottom = false;  // the bar stands above the line
    int pointerShift = 0;          // pointer right (+) or left (-) of the bar's centre
};

// The bar (w x h) next to the line whose bottom-left corner is (x, y), in a
// parent of pw x ph: below the line when it fits there and above is not
// preferred, else above when there is room, else below even if it does not
// fit. Moved sideways to stay inside the parent, with the pointer shifted by
// the same amount so that it still points at x.
BarPlacement placeFormatBar(int x, int y, int lineHeight, bool preferAbove, int w, int h,
                            int pw, int ph);

// Whether the pointer (mx, my) lies within 75 pixels of the bar at (sx, sy)
// of w x h on every side (screen coordinates): the bar stays while it does.
bool pointerNearBar(int mx, int my, int sx, int sy, int w, int h);
