/*
 * Shows a time as centred text over a kept picture of the background. setCurTime decides whether a
 * new time is worth a repaint; painting then goes through a buffer to draw, which renews the
 * picture when it is missing or its size differs, copies it and puts the text on top.
 */
#include "playback/MediaTimeCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "app/Drawing.h"
#include "app/PlainUtil.h"

MediaTimeCtrl::MediaTimeCtrl(wxWindow* parent, int id, wxColour background, wxBitmap* tile)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(150, 20), wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      parent(parent),
      background(background),
      tile(tile),
      text(wxFont(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &MediaTimeCtrl::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &MediaTimeCtrl::onErase, this);
    Bind(wxEVT_SIZE, &MediaTimeCtrl::onSize, this);
}

MediaTimeCtrl::~MediaTimeCtrl()
{
    delete tile;
}

namespace {

wxString timeText(long ms)
{
    return displayTime(static_cast<int32_t>(ms));
}

}  // namespace

// Whole division groups times by tenths: 1234 and 1290 both give 12 and repaint nothing, 1300
// gives 13. It rounds towards zero, so -50 and 50 both give 0, and the sign test tells these
// apart.
void MediaTimeCtrl::setCurTime(long ms)
{
    // The text shows tenths of a second.
    const bool changed = ms / 100 != curTime / 100 || (ms < 0) != (curTime < 0);
    curTime = ms;
    if (changed)
        Refresh();
}

void MediaTimeCtrl::draw(wxDC& dc, const wxSize& size)
{
    // The background changes only with the size: a picture of it is kept,
    // and a new time costs a copy of it, not a fill and a tiling.
    if (!backgroundPicture.IsOk() || backgroundPicture.GetSize() != size) {
        backgroundPicture = wxBitmap(paintBufferSize(size), 24);
        // This DC has to end with the block, because a bitmap should not be drawn while it is
        // still selected into another DC.
        wxMemoryDC picture(backgroundPicture);
        const wxRect all(0, 0, size.x, size.y);
        picture.SetBrush(wxBrush(background));
        picture.SetPen(wxPen(background, 1));
        picture.DrawRectangle(all);
        if (tile && tile->IsOk())
            tileBitmap(picture, all, *tile);
    }
    dc.DrawBitmap(backgroundPicture, 0, 0, false);

    const wxSize extent = text.measure(dc, timeText(curTime));
    text.draw(dc, (size.x - extent.x) / 2, (size.y - extent.y) / 2, wxColour(255, 255, 255));
}

void MediaTimeCtrl::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    draw(dc, GetClientSize());
}

void MediaTimeCtrl::onSize(wxSizeEvent& event)
{
    Layout();
    // The text is centred, so a new size moves it and the whole panel needs repainting.
    Refresh();
    event.Skip();
}
