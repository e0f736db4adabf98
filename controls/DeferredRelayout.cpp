/*
 * Counts the living guards and queues windows that ask meanwhile; the last destructor runs the
 * queued walks.
 */
#include "controls/DeferredRelayout.h"

#include "controls/PanelDropTarget.h"

#include <algorithm>

int DeferredRelayout::alive = 0;
std::vector<wxWeakRef<wxWindow>> DeferredRelayout::waiting;

DeferredRelayout::DeferredRelayout()
{
    ++alive;
}

DeferredRelayout::~DeferredRelayout()
{
    if (--alive > 0)
        return;
    // The count is 0 by now, so a holdBack call during these walks returns false and queues
    // nothing.
    const std::vector<wxWeakRef<wxWindow>> walks = std::move(waiting);
    waiting.clear();
    // A window destroyed in the meantime reads as null and is skipped.
    for (const wxWeakRef<wxWindow>& window : walks)
        if (window)
            PanelDropTarget::relayoutUpwards(window.get());
}

bool DeferredRelayout::holdBack(wxWindow* window)
{
    if (alive == 0)
        return false;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [window](const wxWeakRef<wxWindow>& noted) { return noted.get() == window; }),
                  waiting.end());
    waiting.emplace_back(window);
    return true;
}
