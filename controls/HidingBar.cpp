#include "controls/HidingBar.h"

#include "app/Drawing.h"
#include "app/images.h"
#include "controls/PanelDropTarget.h"

#include <wx/dcclient.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>

#include <algorithm>

HidingBar::HidingBar(wxPanel* parent, const wxPoint& pos, const wxSize& size, HPdirection dir)
    : HidingPanel(wxString(), parent, false, pos, size), direction(dir), dropTarget(nullptr),
      handleEnabled(true), inLayout(false)
{
    dropTarget = new PanelDropTarget(this, -1);
    SetDropTarget(dropTarget);
    Bind(wxEVT_MOUSEWHEEL, &HidingBar::onWheel, this);
}

bool HidingBar::Show(bool show)
{
    if (show) {
        if (openingListener)
            openingListener();
        // Shown first: the bar's size is what its shown panels need.
        showContents(true);
    }
    return HidingPanel::Show(show);
}

void HidingBar::showContents(bool shown)
{
    // A folded bar's room goes to its neighbours: panels left shown there
    // would stay drawn over them, however small the bar has become.
    if (wxSizer* sizer = GetSizer())
        for (wxSizerItem* item : sizer->GetChildren())
            if (wxWindow* panel = item->GetWindow())
                panel->wxWindow::Show(shown);
}

void HidingBar::showDocked(wxWindow* panel) const
{
    panel->wxWindow::Show(!hiding);
}

void HidingBar::toggle()
{
    if (hiding)
        Show(true);
    else
        collapse();
}

bool HidingBar::collapse()
{
    hiding = true;
    showContents(false);
    int t = handleEnabled ? HANDLE_THICKNESS : 0;
    applySize(isAcross() ? wxSize(-1, t) : wxSize(t, -1));
    return true;
}

bool HidingBar::setRoom(int newRoom)
{
    if (newRoom == room)
        return false;
    room = newRoom;
    if (!hiding) {
        const wxSize size = expandedSize();
        SetMinSize(size);
        SetMaxSize(size);
    }
    return true;
}

wxSize HidingBar::expandedSize() const
{
    wxSize size = HidingPanel::expandedSize();
    int& thickness = isAcross() ? size.y : size.x;
    if (room < 0)
        return size;
    // Unset, the thickness is what the panels need.
    const wxSize needed = GetSizer() ? GetSizer()->CalcMin() : wxSize(0, 0);
    const int wanted = thickness >= 0 ? thickness : isAcross() ? needed.y : needed.x;
    if (wanted > room)
        thickness = room;
    return size;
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
    PanelDropTarget::relayoutUpwards(GetParent());
    placePanels();
    inLayout = false;
    return true;
}

void HidingBar::placePanels()
{
    wxSizer* sizer = GetSizer();
    if (!sizer)
        return;
    const wxSize client = GetClientSize();
    const int needed = sizer->CalcMin().y;
    // Given less room than its own size, the bar lays its panels out at that
    // size and cuts them.
    wxSize placed = client;
    if (room >= 0 && !hiding) {
        const wxSize own = HidingPanel::expandedSize();
        if (isAcross())
            placed.y = std::max(client.y, own.y >= 0 ? own.y : needed);
        else
            placed.x = std::max(client.x, own.x);
    }
    if (isAcross() || hiding || needed <= client.y || client.x <= 0 || client.y <= 0) {
        if (scrollBar)
            scrollBar->Hide();
        scrollOffset = 0;
        sizer->SetDimension(wxPoint(0, 0), placed);
        return;
    }
    if (!scrollBar) {
        scrollBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
        scrollBar->Bind(wxEVT_SCROLL_THUMBTRACK, &HidingBar::onScroll, this);
        scrollBar->Bind(wxEVT_SCROLL_CHANGED, &HidingBar::onScroll, this);
        scrollBar->Bind(wxEVT_SCROLL_LINEUP, &HidingBar::onScroll, this);
        scrollBar->Bind(wxEVT_SCROLL_LINEDOWN, &HidingBar::onScroll, this);
        scrollBar->Bind(wxEVT_SCROLL_PAGEUP, &HidingBar::onScroll, this);
        scrollBar->Bind(wxEVT_SCROLL_PAGEDOWN, &HidingBar::onScroll, this);
    }
    scrollOffset = std::clamp(scrollOffset, 0, needed - client.y);
    scrollBar->SetScrollbar(scrollOffset, client.y, needed, client.y * 9 / 10);
    // The scroll bar stands in the room the bar leaves right of its panels.
    const int barWidth = scrollBar->GetBestSize().x;
    scrollBar->SetSize(client.x - barWidth, 0, barWidth, client.y);
    scrollBar->Show();
    sizer->SetDimension(wxPoint(0, -scrollOffset), wxSize(placed.x, needed));
}

void HidingBar::onScroll(wxScrollEvent& event)
{
    scrollOffset = event.GetPosition();
    placePanels();
    Refresh();
}

void HidingBar::onWheel(wxMouseEvent& event)
{
    if (!scrollBar || !scrollBar->IsShown() || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    scrollOffset -= event.GetWheelRotation() * 40 / std::max(1, event.GetWheelDelta());
    placePanels();
    Refresh();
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
    // A child that repaints itself makes its parents repaint the same area.
    if (updateCoveredByChildren(this))
        return;
    // Patterned fills and one picture, drawn straight: a buffer would copy
    // all of the bar's pixels to the X server, where a fill needs only its
    // tile.
    wxPaintDC dc(this);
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
    const wxBitmap& dark = keptBitmap(images->dark_bg);
    {
        // Whole dark tiles from the strip's corner, cut only at the strip.
        wxDCClipper clip(dc, strip);
        tileBitmap(dc, strip, dark);
    }
    dc.DrawBitmap(keptBitmap(arrow), at.x, at.y, true);
}
