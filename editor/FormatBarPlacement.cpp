/*
 * Computes where the format bar goes and whether the mouse is still close enough to keep it.
 */
#include "editor/FormatBarPlacement.h"

BarPlacement placeFormatBar(int x, int y, int lineHeight, bool preferAbove, int w, int h,
                            int pw, int ph)
{
    BarPlacement place;
    const int y2 = y + 2;
    if (!preferAbove && y2 + h <= ph) {
        place.top = y2;
    } else if (y2 - h - lineHeight >= 0) {
        place.top = y2 - h - lineHeight;
        place.pointerAtBottom = true;
    } else {
        place.top = y2;
    }
    place.left = x - w / 2;
    // With x 390, w 100 and pw 400, left 340 overhangs by 40: left becomes 300, and centre 350
    // plus shift 40 is x again.
    if (place.left + w > pw) {
        place.pointerShift = place.left + w - pw;
        place.left = pw - w;
    } else if (place.left < 0) {
        place.pointerShift = place.left;
        place.left = 0;
    }
    return place;
}

bool pointerNearBar(int mx, int my, int sx, int sy, int w, int h)
{
    const int reach = 75;
    return sx - reach < mx && mx < sx + w + reach && sy - reach < my && my < sy + h + reach;
}
