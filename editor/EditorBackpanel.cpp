#include "editor/EditorBackpanel.h"

#include "app/Drawing.h"
#include "app/images.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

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
    paintPictures(dc);
}

void EditorBackpanel::addPicture(wxSizerItem* place, const wxBitmap& picture)
{
    pictures.push_back({place, picture, wxRect()});
}

void EditorBackpanel::paintPictures(wxDC& dc)
{
    for (Picture& picture : pictures) {
        picture.drawnAt = picture.place->IsShown() ? picture.place->GetRect() : wxRect();
        if (!picture.drawnAt.IsEmpty())
            dc.DrawBitmap(picture.bitmap, picture.drawnAt.GetPosition(), true);
    }
}

bool EditorBackpanel::Layout()
{
    const bool laidOut = wxPanel::Layout();
    for (Picture& picture : pictures) {
        const wxRect place = picture.place->IsShown() ? picture.place->GetRect() : wxRect();
        if (place == picture.drawnAt)
            continue;
        if (!picture.drawnAt.IsEmpty())
            RefreshRect(picture.drawnAt, false);
        if (!place.IsEmpty())
            RefreshRect(place, false);
        picture.drawnAt = place;
    }
    return laidOut;
}
