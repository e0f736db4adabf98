// The program's owner-drawn stand-in for a read-only combo box: an 18-pixel
// face showing the current text with an arrow at its right end, and a popup
// list below it showing up to ten of the sorted items, with a thin scroll
// bar when there are more. A click on the face opens or closes the list; a
// click on a row makes that item the value and queues a text-updated command
// event with the control's id to the parent (the receiver reads `value`).
// The list stays open after a pick and closes when the pointer leaves it.
#pragma once

#include <wx/arrstr.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

#include "controls/TransparentPanel.h"

class DropDownCtrl : public TransparentPanel {
public:
    // Only the width of the size is used: the face is 18 pixels high.
    DropDownCtrl(wxWindow* parent, int id, wxString value, wxArrayString items,
                 const wxPoint& pos, const wxSize& size);
    ~DropDownCtrl() override;

    void SetSelection(int index);
    // The first item equal to the text ignoring case, as the item is written.
    void SetSelection(const wxString& text);
    int FindString(wxString text) const;
    void Append(wxString text);
    void Clear();
    // True while the pointer lies in the rectangle at the face's screen
    // position with the list window's current size (open or not); the
    // list's last 18 pixels, below the face's height, lie outside it.
    bool isMouseOver();
    bool Enable(bool enable = true) override;
    // Hiding (also through the toolkit's Hide()) closes the list first and
    // leaves the parent to repaint in its own time.
    bool Show(bool show = true) override;
    // The face keeps the keyboard focus while its list is open.
    bool AcceptsFocus() const override { return IsEnabled(); }
    void SetFocus() override { wxWindow::SetFocus(); }

    const wxArrayString& getItems() const { return items; }
    int getFirstVisible() const { return firstVisible; }
    wxPopupWindow* getList() const { return list; }

    wxString value;

    static constexpr int ROW_HEIGHT = 18;
    static constexpr int MAX_ROWS = 10;

private:
    void calcListRect(wxRect& listRect, wxRect& track, wxRect& thumb);
    void scrollToSelection();
    void limitFirstVisible();
    int count() const { return static_cast<int>(items.GetCount()); }
    int indexOfValue() const { return items.Index(value, true); }
    bool inTrack(const wxPoint& point);
    void scrollToTrackPosition(int y);
    // Sizes the list to show every item, ten rows at most.
    void fitList();
    void placeList();

    void onPaint(wxPaintEvent& event);
    void onErase(wxEraseEvent&) {}
    void onClick(wxMouseEvent& event);
    void onSize(wxSizeEvent& event);
    void onKey(wxKeyEvent& event);
    void onWheel(wxMouseEvent& event);
    void onListTimer(wxTimerEvent& event);
    void onListClick(wxMouseEvent& event);
    void onListPaint(wxPaintEvent& event);
    void onListErase(wxEraseEvent&) {}
    void onListLeave(wxMouseEvent& event);
    void onListMotion(wxMouseEvent& event);

    wxWindow* parent;
    wxArrayString items;
    int firstVisible = 0;
    wxPopupWindow* list;
    wxTimer listTimer;
    wxPoint listAnchor;  // the face's screen place when the list was placed
};
