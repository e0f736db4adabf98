#include "controls/PanelRules.h"

#include <cstddef>

bool inHandleStrip(HPdirection dir, int width, int height, int x, int y)
{
    // The toolkit delivers the release to the window that got the press,
    // wherever it happens: only a release over the bar counts.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    const int depth = BAR_HANDLE_THICKNESS - 1;
    switch (dir) {
    case HP_TOP: return y >= height - depth;
    case HP_BOTTOM: return y > 0 && y <= depth;
    case HP_LEFT: return x >= width - depth;
    case HP_RIGHT: return x > 0 && x <= depth;
    }
    return false;
}

bool collapsedAfterDrag(int panelCount, bool wasHiding)
{
    if (panelCount == 0)
        return true;
    if (panelCount == 1)
        return false;
    return wasHiding;
}

int gapIndex(const std::vector<int>& itemStarts, int m)
{
    int prev = 0;
    for (std::size_t k = 0; k < itemStarts.size(); ++k) {
        int e = itemStarts[k];
        if (e > m) {
            // In front of the first item the nearer gap is always 0.
            if (k == 0)
                return 0;
            return (m - prev < e - m) ? int(k) - 1 : int(k);
        }
        prev = e;
    }
    return int(itemStarts.size());
}
