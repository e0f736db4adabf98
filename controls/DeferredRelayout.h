// Holds back the walks that lay out a window and its ancestors (as a panel
// folds, unfolds or moves) while one lives, and lays out each window that
// asked once when the last one goes. Building a window with many panels
// would otherwise lay the whole window out hundreds of times.
#pragma once

#include <wx/window.h>
#include <wx/weakref.h>

#include <vector>

class DeferredRelayout {
public:
    DeferredRelayout();
    ~DeferredRelayout();
    DeferredRelayout(const DeferredRelayout&) = delete;
    DeferredRelayout& operator=(const DeferredRelayout&) = delete;

    // True when the walk from this window is held back (one lives): it runs
    // when the last one goes, after those asked for before it.
    static bool holdBack(wxWindow* window);

private:
    static int alive;
    // Each window once, in the order of its last request.
    static std::vector<wxWeakRef<wxWindow>> waiting;
};
