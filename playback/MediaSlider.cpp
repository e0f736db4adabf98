/*
 * Draws the playback bar and turns pointer positions on it into times. Conversions between times
 * and pixels go through the timebar functions, so the played part, the knob, the hover label and
 * seeking share one geometry. Clicks and drags meet in seekTo, which stores the chosen time and
 * then posts it to the parent; the bar itself never touches the player.
 */
#include "playback/MediaSlider.h"

#include <algorithm>

#include <wx/dcbuffer.h>

#include "app/Drawing.h"
#include "app/Message.h"
#include "app/MessageNames.h"
#include "app/Palette.h"
#include "app/PlainUtil.h"
#include "app/images.h"
#include "playback/TimeBarGeometry.h"
#include "playback/Waveform.h"

MediaSlider::MediaSlider(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      parent(parent)
{
    // The paint handler covers the whole panel through a buffer, so the system must not clear it
    // first; the empty erase handler serves the same end.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &MediaSlider::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &MediaSlider::OnClick, this);
    Bind(wxEVT_MOTION, &MediaSlider::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &MediaSlider::OnLeave, this);
    Bind(wxEVT_ERASE_BACKGROUND, &MediaSlider::onErase, this);
    // Equal minimum and maximum heights keep a sizer from stretching the bar upright, while -1
    // leaves the width free.
    SetMinSize(wxSize(-1, timebar::barHeight));
    SetMaxSize(wxSize(-1, timebar::barHeight));
    SetSize(-1, timebar::barHeight);
    // Without the images both bitmaps stay invalid, and draw falls back to a plain dark fill and
    // no knob.
    if (images) {
        tile = wxBitmap(*images->dark_bg);
        knob = wxBitmap(*images->slider_but);
    }
}

MediaSlider::~MediaSlider() = default;

void MediaSlider::setCurTime(long ms)
{
    const int width = GetClientSize().x;
    // The old width has to be taken before curTime is overwritten.
    const int before = timebar::playedWidth(width, curTime, maxTime);
    curTime = ms;
    const int after = timebar::playedWidth(width, curTime, maxTime);
    // A pixel of the bar stands for seconds of a long recording: most new
    // positions change nothing, the rest only the knob's way.
    if (after == before)
        return;
    // The strip spans the old and the new knob, whichever lies further left, so backward jumps are
    // covered too. A knob going from x 100 to 103 repaints from 98 to 105 plus the knob's width.
    const int left = std::min(timebar::knobX(width, before), timebar::knobX(width, after)) - 2;
    const int right = std::max(timebar::knobX(width, before), timebar::knobX(width, after)) + timebar::knobWidth + 2;
    RefreshRect(wxRect(left, 0, right - left, GetClientSize().y), false);
}

void MediaSlider::setMaxTime(long ms)
{
    maxTime = ms;
    // A new length changes the scale of the whole bar, so a strip would not do.
    Refresh();
}

long MediaSlider::posToTime(wxPoint p)
{
    return timebar::timeAt(maxTime, GetSize().x, p.x);
}

// Sends curTime as it stands, so the new time has to be stored before the call.
void MediaSlider::notifyUserEvent()
{
    postMessage(parent->GetEventHandler(), GetId(), msg::kValueChangedByUser, curTime);
}

// Paints from back to front: background, groove, played part, knob, label. A later step covers an
// earlier one, so the order matters.
void MediaSlider::draw(wxDC& dc, const wxSize& size, const wxPoint& pointer)
{
    const int W = size.x;
    const int H = size.y;
    const wxRect all(0, 0, W, H);
    if (tile.IsOk()) {
        tileBitmap(dc, all, tile);
    } else {
        dc.SetBrush(wxBrush(wxColour(30, 30, 30)));
        dc.DrawRectangle(all);
    }

    const int g = timebar::grooveTop(H);
    dc.SetBrush(wxBrush(wxColour(40, 40, 40)));
    dc.SetPen(wxPen(wxColour(27, 27, 27), 1));
    dc.DrawRoundedRectangle(0, g, W, timebar::grooveHeight, 4.0);

    const int played = timebar::playedWidth(W, curTime, maxTime);
    // Past the end the played part stops inside the groove's frame.
    const int shown = std::min(played, W - 2);
    // In a bar 200 wide, a played width of 200 fills 198 pixels, x 1 to 198, and leaves columns 0
    // and 199 to the frame.
    if (shown > 0)
        drawGradiendRoundedRect(dc, wxRect(1, g + 1, shown, 7), 3, palette::kOrangeFillTop,
                                palette::kOrangeFillFoot, wxDOWN);

    if (knob.IsOk())
        dc.DrawBitmap(knob, timebar::knobX(W, played), g - 1, true);

    if (timebar::overGroove(W, H, pointer.x, pointer.y)) {
        dc.SetTextForeground(wxColour(255, 255, 255));
        const wxString text = timeToString(static_cast<int32_t>(posToTime(pointer)), "HH:MM:SS-m");
        Waveform::drawTimeRect(dc, text, timebar::hoverLabelX(W, pointer.x), g - 3, -1, -1,
                               palette::kOrange);
    }
}

void MediaSlider::OnPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    draw(dc, GetClientSize(), pointer);
}

void MediaSlider::seekTo(int x)
{
    // Without a length or a width no time can be worked out, so nothing is stored or posted.
    if (maxTime <= 0 || GetSize().x <= 0)
        return;
    curTime = timebar::timeAt(maxTime, GetSize().x, x);
    notifyUserEvent();
}

// Bound to the button's release, so a drag ends with one more seek at the point where it is let
// go.
void MediaSlider::OnClick(wxMouseEvent& event)
{
    seekTo(event.GetX());
    event.Skip();
}

void MediaSlider::OnMotion(wxMouseEvent& event)
{
    // Kept for the hover label: asking the X server where the pointer is
    // at every paint costs two round trips, and playback repaints the bar
    // several times a second.
    pointer = event.GetPosition();
    if (maxTime > 0) {
        // Dragging() holds for a move with any button down, and each such move posts a seek; a
        // plain move only repaints for the label.
        if (event.Dragging())
            seekTo(event.GetX());
        else
            Refresh();
    }
    event.Skip();
}

void MediaSlider::OnLeave(wxMouseEvent& event)
{
    // The hover label follows the pointer out of the bar.
    pointer = wxDefaultPosition;
    Refresh();
    event.Skip();
}
