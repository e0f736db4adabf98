#include "editor/EditorBackpanel.h"

#include "app/Drawing.h"
#include "app/images.h"

#include <wx/dcclient.h>

EditorBackpanel::EditorBackpanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel")
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &EditorBackpanel::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &EditorBackpanel::onErase, this);
}

EditorBackpanel::~EditorBackpanel() = default;

void EditorBackpanel::paintBackground(wxDC& dc, const wxRect& area)
{
    // Tiles start at the panel's origin, so any part lines up with the rest.
    const wxBitmap& tile = keptBitmap(images->dark_bg);
    const int w = tile.GetWidth();
    const int h = tile.GetHeight();
    const int x0 = area.x - ((area.x % w) + w) % w;
    const int y0 = area.y - ((area.y % h) + h) % h;
    dc.SetClippingRegion(area);
    tileBitmap(dc, wxRect(x0, y0, area.GetRight() - x0 + 1, area.GetBottom() - y0 + 1), tile);
    dc.DestroyClippingRegion();
}

void EditorBackpanel::onPaint(wxPaintEvent&)
{
    // A child that repaints itself makes its parents repaint the same area.
    if (updateCoveredByChildren(this))
        return;
    // One patterned fill, drawn straight: a buffer would copy all of the
    // panel's pixels to the X server, where the fill needs only the tile.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    tileBitmap(dc, wxRect(0, 0, size.x, size.y), keptBitmap(images->dark_bg));
}
