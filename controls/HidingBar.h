// An edge bar: a title-less collapsible panel along one side of its parent
// that holds the draggable panels in its box sizer, folds to a 15-pixel
// handle (or to nothing once disabled) and takes dropped panels.
#pragma once

#include "controls/HidingPanel.h"

class PanelDropTarget;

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

    bool collapse() override;
    bool Layout() override;

    void OnClick(wxMouseEvent& event) override;
    void OnMotion(wxMouseEvent&) override {}
    void OnPaint(wxPaintEvent& event) override;

private:
    HPdirection direction;
    PanelDropTarget* dropTarget;
    bool handleEnabled;
    bool inLayout;
};
