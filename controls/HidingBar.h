// An edge bar: a title-less collapsible panel along one side of its parent
// that holds the draggable panels in its box sizer, folds to a 15-pixel
// handle (or to nothing once disabled) and takes dropped panels.
#pragma once

#include "controls/HidingPanel.h"

#include <functional>

class PanelDropTarget;
class wxScrollBar;
class wxScrollEvent;

class HidingBar : public HidingPanel {
public:
    static const int HANDLE_THICKNESS = BAR_HANDLE_THICKNESS;

    HidingBar(wxPanel* parent, const wxPoint& pos, const wxSize& size, HPdirection dir);

    // Removes the handle for good: the bar then folds to nothing, ignores
    // clicks and draws no handle (from the next fold and paint on).
    void disableBar() { handleEnabled = false; }
    bool isHandleEnabled() const { return handleEnabled; }
    HPdirection getDirection() const { return direction; }
    PanelDropTarget* getDropTarget() const { return dropTarget; }
    // A side bar whose panels are taller than the bar scrolls them; null
    // until they first are.
    wxScrollBar* getScrollBar() const { return scrollBar; }

    // Calls the listener before the bar opens, each time it opens.
    void whenOpening(std::function<void()> listener) { openingListener = std::move(listener); }

    bool Show(bool show = true) override;
    // A panel that joins the bar is shown while the bar is open only.
    void showDocked(wxWindow* panel) const;
    // Opens the folded bar, folds the open one.
    void toggle();

    // The room the window leaves the bar across its thickness (its width
    // beside the editor, its height above or below it); -1 for all it wants.
    // An open bar given less room takes the room and cuts its panels at its
    // edge, which a bar across given none folds to nothing. Its own state
    // stays, so it takes its size again with the room. The caller lays the
    // window out; true when the room changed.
    bool setRoom(int room);
    int getRoom() const { return room; }

    bool collapse() override;
    bool Layout() override;

    void OnClick(wxMouseEvent& event) override;
    void OnMotion(wxMouseEvent&) override {}
    void OnPaint(wxPaintEvent& event) override;

protected:
    wxSize expandedSize() const override;

private:
    bool isAcross() const { return direction == HP_TOP || direction == HP_BOTTOM; }
    // Lays the panels out at their full height, scrolled, when the bar is
    // too short for them; else in the bar's own size.
    void placePanels();
    // Shows or hides the panels as the bar opens or folds.
    void showContents(bool shown);
    void onScroll(wxScrollEvent& event);
    void onWheel(wxMouseEvent& event);

    HPdirection direction;
    PanelDropTarget* dropTarget;
    bool handleEnabled;
    bool inLayout;
    wxScrollBar* scrollBar = nullptr;
    int scrollOffset = 0;
    std::function<void()> openingListener;
    int room = -1;
};
