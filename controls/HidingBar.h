// An edge bar: a title-less collapsible panel along one side of its parent
// that holds the draggable panels in its box sizer, folds to a 15-pixel
// handle (or to nothing once disabled) and takes dropped panels.
#pragma once

#include "controls/HidingPanel.h"

class PanelDropTarget;

class HidingBar : public HidingPanel {
public:
    static const int HANDLE_THICKNESS = 15;

    HidingBar(wxPanel* parent, const wxPoint& pos, const wxSize& size, HPdirection dir);

    // Removes the handle for good: the bar then folds to nothing, ignores
    // clicks and draws no handle (from the next fold and paint on).
    void disableBar() { handleEnabled = false; }
    bool isHandleEnabled() const { return handleEnabled; }
    HPdirection getDirection() const { return direction; }
    PanelDropTarget* getDropTarget() const { return dropTarget; }

    bool Hide() override;
    bool Layout() override;

    void OnClick(wxMouseEvent& event) override;
    void OnMotion(wxMouseEvent&) override {}
    void OnPaint(wxPaintEvent& event) override;

    // Whether a release at the point lies in the clickable handle strip.
    static bool inHandleStrip(HPdirection dir, const wxSize& size, const wxPoint& at);
    // After a panel drag: whether a bar with that many panels ends
    // collapsed, given whether it was collapsed before the drag.
    static bool collapsedAfterDrag(int panelCount, bool wasHiding);

private:
    HPdirection direction;
    PanelDropTarget* dropTarget;
    bool handleEnabled;
    bool inLayout;
};
