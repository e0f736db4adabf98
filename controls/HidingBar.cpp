#include "controls/HidingBar.h"

#include "app/Drawing.h"
#include "app/images.h"
#include "controls/PanelDropTarget.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>

HidingBar::HidingBar(wxPanel* parent, const wxPoint& pos, const wxSize& size, HPdirection dir)
    : HidingPanel(wxString(), parent, false, pos, size), direction(dir), dropTarget(nullptr),
      handleEnabled(true), inLayout(false)
{
    dropTarget = new PanelDropTarget(this, -1);
    SetDropTarget(dropTarget);
}

bool HidingBar::collapse()
{
    hiding = true;
    int t = handleEnabled ? HANDLE_THICKNESS : 0;
    bool across = direction == HP_TOP || direction == HP_BOTTOM;
    applySize(across ? wxSize(-1, t) : wxSize(t, -1));
    return true;
}

bool HidingBar::Layout()
{
    // The ancestors' layout sizes this bar, which lays it out again: walk
    // them only from the outer call.
    if (inLayout)
        return wxPanel::Layout();
    inLayout = true;
    if (GetSizer())
        GetSizer()->Layout();
    refreshParents();
    bool done = wxPanel::Layout();
    inLayout = false;
    return done;
}

void HidingBar::OnClick(wxMouseEvent& event)
{
    if (!handleEnabled)
        return;
    const wxSize size = GetSize();
    if (inHandleStrip(direction, size.x, size.y, event.GetX(), event.GetY())) {
        if (hiding)
            Show(true);
        else
            Hide();
    }
    Refresh(true);
}

void HidingBar::OnPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    wxSize size = GetSize();
    const int w = size.x, h = size.y;
    tileBackground(dc, wxRect(0, 0, w, h));
    if (!handleEnabled || !images)
        return;

    wxRect strip;
    const wxImage* arrow = images->hideBar_right2;
    wxPoint at;
    switch (direction) {
    case HP_TOP:
        strip = wxRect(0, h - HANDLE_THICKNESS, w, HANDLE_THICKNESS);
        arrow = images->hideBar_down2;
        at = wxPoint((w - 150) / 2, h - HANDLE_THICKNESS);
        break;
    case HP_BOTTOM:
        strip = wxRect(0, 0, w, HANDLE_THICKNESS);
        arrow = images->hideBar_up2;
        at = wxPoint((w - 150) / 2, 0);
        break;
    case HP_LEFT:
        strip = wxRect(w - HANDLE_THICKNESS, 0, HANDLE_THICKNESS, h);
        at = wxPoint(w - HANDLE_THICKNESS, (h - 150) / 2);
        break;
    case HP_RIGHT:
        strip = wxRect(0, 0, HANDLE_THICKNESS, h);
        at = wxPoint(0, (h - 150) / 2);
        break;
    }
    const wxBitmap& dark = bitmapOf(images->dark_bg);
    {
        // Whole dark tiles from the strip's corner, cut only at the strip.
        wxDCClipper clip(dc, strip);
        tileBitmap(dc, strip, dark);
    }
    dc.DrawBitmap(bitmapOf(arrow), at.x, at.y, true);
}
