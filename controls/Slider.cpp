/*
 * Draws a horizontal slider with an optional caption and ticks, and turns pointer positions into
 * values. Pointer input goes through setValFromPos, is reported to the parent's event handler and
 * then repainted, while setValue changes the value without reporting it. GetSliderRect is the
 * shared geometry: both the painting and the pointer conversion use it, so the knob stays under
 * the pointer.
 */
#include "controls/Slider.h"

#include <cmath>
#include <cstdlib>

#include <wx/dcbuffer.h>

#include "app/Drawing.h"
#include "app/Message.h"
#include "app/MessageNames.h"
#include "app/Palette.h"
#include "app/images.h"

Slider::Slider(const wxString& label, wxColour colour, int id, wxWindow* parent,
               const wxPoint& pos, const wxSize& size, int labelWidth, bool snapToTicksOnly)
    : MouseSavePanel(parent, -1, pos, size),
      parent(parent),
      snapToTicksOnly(snapToTicksOnly),
      colour(colour),
      label(label),
      labelWidth(labelWidth),
      id(id)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &Slider::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &Slider::OnClick, this);
    Bind(wxEVT_MOTION, &Slider::OnMotion, this);
    Bind(wxEVT_ERASE_BACKGROUND, &Slider::onErase, this);
    // Dragging the slider leaves the keyboard focus where it was, and Tab
    // passes it by.
    m_container.DisableSelfFocus();
}

wxFont Slider::captionFont()
{
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

// A second tick at the same value replaces the first one's text. Nothing is repainted here, and
// the first tick also changes the track's shape in GetSliderRect.
void Slider::AddTick(long tick, wxString text)
{
    ticks[tick] = text;
}

// The value is not adjusted, so it can lie outside the new range until validate or setValue is
// called; the painting clamps the fill meanwhile.
void Slider::setRange(long min, long max)
{
    minValue = min;
    maxValue = max;
    redraw();
}

long Slider::clampToRange(long v) const
{
    if (v < minValue)
        return minValue;
    if (v > maxValue)
        return maxValue;
    return v;
}

void Slider::setValue(long v)
{
    // Snapping comes before clamping, so a nearest tick outside the range still ends at the
    // range's limit.
    if (!ticks.empty() && snapToTicksOnly)
        v = nearestTick(v);
    value = clampToRange(v);
    redraw();
}

void Slider::validate()
{
    value = clampToRange(value);
}

long Slider::nearestTick(long v) const
{
    if (ticks.empty())
        return v;
    long best = ticks.begin()->first;
    for (const auto& tick : ticks)
        if (std::labs(v - tick.first) < std::labs(v - best))
            best = tick.first;
    return best;
}

// With ticks the track is 9 pixels high and inset by 10 on both sides, leaving room for tick
// texts. In a 200-pixel-wide panel with a labelWidth of 50 and a caption 60 wide and 13 high, x
// goes 10, 60, 70, the width 180, 130, 120, and y becomes 2 to centre the track on the caption.
wxRect Slider::GetSliderRect()
{
    wxSize size = GetSize();
    wxRect r = ticks.empty() ? wxRect(0, 0, size.x, size.y) : wxRect(10, 0, size.x - 20, 9);
    r.x += labelWidth;
    r.width -= labelWidth;
    if (!label.empty()) {
        int tw = 0, th = 0;
        wxFont font = captionFont();
        GetTextExtent(label, &tw, &th, nullptr, nullptr, &font);
        if (tw > labelWidth) {
            r.x += tw - labelWidth;
            r.width -= tw - labelWidth;
        }
        int d = (th - r.height) / 2;
        if (d > 0)
            r.y += d;
    }
    return r;
}

void Slider::setValFromPos(int x)
{
    wxRect r = GetSliderRect();
    // An empty range or a track without width has nothing to scale by.
    if (!hasRange() || r.width <= 0) {
        value = minValue;
        return;
    }
    // Value units per pixel: a range of 0 to 100 on a 200-pixel track gives 0.5, so a pointer 110
    // pixels into the track means 55. Pointers beyond either end are clamped.
    long double ratio = static_cast<long double>(maxValue - minValue) / r.width;
    value = clampToRange(minValue + static_cast<long>((x - r.x) * ratio));
    if (ticks.empty())
        return;
    long nearest = nearestTick(value);
    if (snapToTicksOnly) {
        value = nearest;
        return;
    }
    // A tick attracts the value from four pixels away, which at 0.5 units per pixel is 2 units: a
    // tick at 50 catches 48 to 52. Below a quarter unit per pixel the reach rounds down to 0.
    long reach = static_cast<long>(4 * ratio);
    if (std::labs(value - nearest) <= reach)
        value = nearest;
}

void Slider::notifyUserEvent()
{
    postMessage(parent->GetEventHandler(), id, msg::kValueChangedByUser, value);
}

void Slider::redraw()
{
    // Refresh only marks the panel for painting; Update paints it right away, so the knob keeps up
    // with a drag.
    Refresh(false);
    Update();
}

void Slider::takeFromPointer(wxMouseEvent& event)
{
    setValFromPos(event.GetX());
    notifyUserEvent();
    redraw();
}

void Slider::OnClick(wxMouseEvent& event)
{
    if (pressedInside)
        takeFromPointer(event);
}

void Slider::OnMotion(wxMouseEvent& event)
{
    // Each move with a button held reports a value, and the release reports once more, so the
    // owner must cope with repeated values.
    if (pressedInside && event.ButtonIsDown(wxMOUSE_BTN_ANY))
        takeFromPointer(event);
}

void Slider::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Paint(dc);
}

void Slider::Paint(wxDC& target)
{
    wxSize size = GetSize();
    wxBufferedDC dc(&target, paintBufferSize(size));
    wxRect r = GetSliderRect();

    tileBitmap(dc, wxRect(size), keptBitmap(images->grey_bg));
    dc.SetBrush(*wxWHITE_BRUSH);
    if (r.width > 0 && r.height > 0)
        drawGradiendRoundedRect(dc, r, 4, wxColour(156, 156, 156), wxColour(200, 200, 200),
                                wxSOUTH);

    // Pixels per value unit; nothing to scale by with an empty range.
    float px = hasRange() && r.width > 0 ? static_cast<float>(r.width) / (maxValue - minValue) : 0;
    // Clamping keeps the fill and the ticks on the track; a tick outside the range has its text
    // drawn at the nearer end.
    auto offsetOf = [&](long v) {
        long inRange = clampToRange(v) - minValue;
        return static_cast<int>(inRange * px);
    };
    int fill = offsetOf(value);
    if (fill > 0 && r.height > 0)
        drawGradiendRoundedRect(dc, wxRect(r.x, r.y, fill, r.height), 3, palette::kOrangeFillTop,
                                palette::kOrangeFillFoot, wxSOUTH);

    const wxColour textColour(112, 112, 112);
    if (!label.empty()) {
        dc.SetFont(captionFont());
        dc.SetTextForeground(textColour);
        dc.DrawText(label, 2, r.y + (r.height - dc.GetCharHeight()) / 2);
    }

    if (!ticks.empty()) {
        dc.SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
        dc.SetTextForeground(textColour);
        for (const auto& tick : ticks) {
            long t = tick.first;
            dc.SetPen(wxPen(t <= value ? wxColour(180, 180, 180) : textColour, 1));
            int tx = r.x + offsetOf(t);
            // Ticks at or beyond the range's ends get no line, only their text.
            if (t > minValue && t < maxValue)
                dc.DrawLine(tx, r.y, tx, r.y + r.height);
            if (!tick.second.empty()) {
                wxSize text = dc.GetTextExtent(tick.second);
                dc.DrawText(tick.second, tx - text.x / 2, r.y + r.height + 2);
            }
        }
    }

    // Drawn after the fill and the tick lines, so the outline stays unbroken on top of them.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(156, 156, 156), 1));
    dc.DrawRoundedRectangle(r, 4);

    // The knob starts 6 pixels left of the fill's end and is held inside the panel: at a width of
    // 200, a position of 189 or more becomes 188.
    int kx = std::max(r.x + fill - 6, 0);
    if (kx + 11 >= size.x)
        kx = size.x - 12;
    dc.DrawBitmap(wxBitmap(*images->slider_but), kx, r.y - 2, true);
}
