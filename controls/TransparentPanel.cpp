#include "controls/TransparentPanel.h"

#include "app/Drawing.h"
#include <wx/dcmemory.h>

wxBitmap renderParentBackground(wxWindow* window)
{
    wxSize size = window->GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    wxMemoryDC dc(bitmap);
    wxWindow* parent = window->GetParent();
    auto* painter = dynamic_cast<BackgroundPainter*>(parent);
    if (painter && !window->IsTopLevel()) {
        // The parent draws in its own coordinates; shift them so that the
        // window's place lands at the bitmap's origin.
        wxPoint place = window->GetPosition();
        dc.SetDeviceOrigin(-place.x, -place.y);
        painter->paintBackground(dc, wxRect(place, size));
        dc.SetDeviceOrigin(0, 0);
    } else {
        wxColour colour = parent ? parent->GetBackgroundColour() : window->GetBackgroundColour();
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(wxPen(colour));
        dc.DrawRectangle(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

TransparentPanel::TransparentPanel(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    init();
}

TransparentPanel::TransparentPanel(wxWindow* parent, int id, wxPoint pos, wxSize size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    init();
}

void TransparentPanel::init()
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TransparentPanel::onPaintEvent, this);
    Bind(wxEVT_ERASE_BACKGROUND, &TransparentPanel::OnErase, this);
    Bind(wxEVT_SIZE, &TransparentPanel::OnSize, this);
}

TransparentPanel::~TransparentPanel() = default;

void TransparentPanel::setBackground()
{
    background = renderParentBackground(this);
    backgroundOffset = GetPosition();
}

void TransparentPanel::drawBackground(wxDC& dc)
{
    // A panel moved or resized by its sizer stands on other pixels of its
    // parent.
    if (!background.IsOk() || backgroundOffset != GetPosition()
        || background.GetSize() != GetClientSize())
        setBackground();
    dc.DrawBitmap(background, 0, 0, false);
}

bool TransparentPanel::Show(bool show)
{
    if (!show) {
        const bool changed = wxWindow::Show(false);
        if (GetParent()) {
            GetParent()->Refresh();
            GetParent()->Update();
        }
        return changed;
    }
    setBackground();
    bool changed = wxWindow::Show(true);
    if (!changed)
        Refresh(false);  // already shown: the new background must appear
    return changed;
}

void TransparentPanel::paintBackground(wxDC& dc, const wxRect& area)
{
    wxUnusedVar(area);
    drawBackground(dc);
}

void TransparentPanel::OnPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    drawBackground(dc);
}

void TransparentPanel::OnSize(wxSizeEvent&)
{
    // The new rectangle stands on other pixels of the parent: taken at the
    // next paint, once, as a layout of the window sends many size events.
    // Unlike a hide and show, this keeps a hidden panel hidden.
    background = wxBitmap();
    Refresh(false);
}
