/*
 * Draws and folds a 32-pixel-wide bar by resizing the panel over children that stay in place. The
 * constructor sets both buttons below the handle strip, so the collapsed height cuts them off and
 * show() uncovers them. The collapsed flag picks the handle picture in onPaint and the direction
 * of the next click's toggle.
 */
#include "playback/MediaControlBar.h"

#include <wx/dcclient.h>

#include "app/Ids.h"
#include "app/Palette.h"
#include "app/images.h"
#include "controls/BitmapButton.h"

namespace {

// Gives a new bitmap even without an image, so onPaint can dereference the result; the caller owns
// it.
wxBitmap* bitmapOf(const wxImage* image)
{
    return image ? new wxBitmap(*image) : new wxBitmap(32, 32);
}

// The height is the 8-pixel strip plus two 32-pixel buttons: 8 + 32 + 32 = 72.
const wxSize expanded(32, 72);
const wxSize collapsedSize(32, 8);

}  // namespace

MediaControlBar::MediaControlBar(wxWindow* parent, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      parent(parent),
      expandImage(bitmapOf(images ? images->ControlBarExpand : nullptr)),
      reduceImage(bitmapOf(images ? images->ControlBarReduce : nullptr))
{
    SetMinSize(size);
    SetMaxSize(size);
    Bind(wxEVT_PAINT, &MediaControlBar::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &MediaControlBar::onClick, this);
    logo = new BitmapButton(this, ID_CONTROLBAR_LOGO, wxPoint(0, 8), wxSize(32, 32),
                            bitmapOf(images ? images->media_logo1 : nullptr), nullptr, false, false,
                            wxNullColour);
    playPause = new BitmapButton(this, ID_CONTROLBAR_PLAYPAUSE, wxPoint(0, 40), wxSize(32, 32),
                                 bitmapOf(images ? images->play_logo : nullptr),
                                 bitmapOf(images ? images->pause_logo : nullptr), true, false,
                                 wxNullColour);
}

MediaControlBar::~MediaControlBar()
{
    // The buttons are child windows, which the toolkit destroys with the panel; these two bitmaps
    // are plain heap objects.
    delete expandImage;
    delete reduceImage;
}

void MediaControlBar::show()
{
    SetMinSize(expanded);
    SetMaxSize(expanded);
    collapsed = false;
    SetSize(expanded);
}

void MediaControlBar::hide()
{
    // Equal minimum and maximum pin the size; the expanded minimum of 72 must go before the bar
    // shrinks to 8.
    SetMinSize(collapsedSize);
    SetMaxSize(collapsedSize);
    SetSize(collapsedSize);
    collapsed = true;
}

void MediaControlBar::setIsPlaying(bool playing)
{
    if (playPause->isSelected() != playing)
        playPause->setSelected(playing);
}

void MediaControlBar::onEnter(wxMouseEvent&)
{
    show();
    Refresh();
}

void MediaControlBar::onLeave(wxMouseEvent&)
{
    hide();
    Refresh();
}

void MediaControlBar::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.GradientFillLinear(wxRect(0, 0, size.x, size.y), palette::kNightBlueDark, palette::kNightBlue, wxUP);
    // The picture shows what a click would do, not the present state.
    dc.DrawBitmap(collapsed ? *expandImage : *reduceImage, 0, 0, true);
}

void MediaControlBar::onClick(wxMouseEvent& event)
{
    const int x = event.GetX();
    const int y = event.GetY();
    // Only the strip's inside toggles: y = 7 does, y = 8 does not.
    if (x >= 1 && x <= 31 && y >= 1 && y <= 7) {
        if (collapsed)
            show();
        else
            hide();
    }
    // The copy is queued, so the parent handles it after the toggle, with coordinates still
    // relative to the bar.
    parent->GetEventHandler()->AddPendingEvent(event);
    Refresh();
}
