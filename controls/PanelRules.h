// The rules of the collapsible panels and edge bars that need no window:
// where a bar's handle takes clicks, how a bar ends a panel drag, and where
// a dragged panel lands among a bar's panels.
#pragma once

#include <vector>

// The side of the window an edge bar lies along.
enum HPdirection { HP_TOP = 0, HP_BOTTOM = 1, HP_LEFT = 2, HP_RIGHT = 3 };

// An edge bar folds to a handle this many pixels thick.
const int BAR_HANDLE_THICKNESS = 15;

// Whether a release at (x, y) on a bar of the side and size lies in its
// clickable handle strip, the 14 pixels on the bar's inner side. Only a
// release over the bar counts.
bool inHandleStrip(HPdirection dir, int width, int height, int x, int y);

// After a panel drag: whether a bar with that many panels ends collapsed,
// given whether it was collapsed before the drag.
bool collapsedAfterDrag(int panelCount, bool wasHiding);

// The gap nearest to the coordinate m along a bar's axis, given the items'
// starts along that axis: 0 (in front) to the item count (after the last).
// Ties go to the later gap.
int gapIndex(const std::vector<int>& itemStarts, int m);
