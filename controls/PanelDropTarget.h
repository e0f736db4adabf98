// Drop target of an edge bar: while a panel is dragged over the bar it opens
// a 20-pixel gap at the item boundary nearest to the pointer; a drop moves the
// panel into the bar's sizer at that place.
#pragma once

#include "controls/PanelDropObject.h"

#include <wx/dnd.h>

#include <vector>

class PanelDropTarget : public wxDropTarget {
public:
    // The target window must hold a box sizer by the time a panel is dragged
    // over it; it owns this drop target.
    PanelDropTarget(wxWindow* target, int id);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

    // Files dragged over the bar are taken too and handed on to the handler
    // window, one queued enter command with the id per file (as
    // FileDropPanel does); without a handler the bar takes only panels.
    void passFilesTo(wxWindow* handler, int id);

    int getInsertIndex() const { return insertIndex; }
    wxPanel* getPlaceholder() const { return placeholder; }

    // Moves the panel out of the sizer that holds it into target's sizer at
    // index (counted before the move; below 0 puts it first, the item count
    // or more appends), reparents it to target and lays out both sides. The
    // panel keeps its old item's proportion, flags and border.
    static void switchSizer(wxPanel* panel, wxWindow* target, int index);
    static int getChildCount(wxWindow* window);
    // Lays out and repaints the window and each of its ancestors up to the
    // top-level window, so the whole window makes room for a moved panel.
    static void relayoutUpwards(wxWindow* window);

    // The drop only records the move: the dragged panel is reparented once
    // the drag it started is over. Applies the move recorded for this panel,
    // if any; true when it moved.
    static bool finishDrop(wxPanel* panel);

private:
    int gapAt(wxCoord x, wxCoord y) const;
    bool carriesOurPanel();

    wxDragResult fileDragResult() const;

    int id;
    wxWindow* target;
    wxDataObjectComposite* received;
    PanelDropObject* dropObject;
    wxFileDataObject* fileObject;
    wxWindow* fileHandler = nullptr;
    int fileId = 0;
    int insertIndex;
    wxPanel* placeholder;
};
