/*
 * A timer tick only asks the owner to repaint; the picture itself is made in draw, from back to
 * front: rectangle, wedges, covering disc, texts. The busy position moves with each such draw, not
 * with the tick, so additional repaints speed it up.
 */
#include "app/LoadingTimer.h"

#include "app/Palette.h"

#include <cmath>

namespace {
const wxColour background = palette::kNightBlue;
const wxColour lit = palette::kNightBlueLight;
const wxColour unlit(255, 255, 255);
constexpr double pi = 3.141592653589793;

void select(wxDC& dc, const wxColour& colour)
{
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour, 1));
}
}  // namespace

Loader::Loader(wxWindow* owner) : wxTimer(), owner(owner)
{
}

Loader::~Loader()
{
    Stop();
}

void Loader::Notify()
{
    owner->Refresh();
}

void Loader::draw(wxDC& dc, int percent, wxRect rect, wxString caption)
{
    const int cx = rect.x + rect.width / 2;
    const int cy = rect.y + rect.height / 2;
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(rect);

    select(dc, lit);
    for (int i = 0; i < 16; ++i) {
        // Segment i is lit from percent 6 * i on: 50 lights segments 0 to 8, and 90 already lights
        // all 16.
        if (percent < 6 * i) {
            select(dc, unlit);
            if (percent < 0 && i == busyStep)
                select(dc, lit);
        }
        // Angles run clockwise from the top. DrawArc goes counter-clockwise, so the start point is
        // the wedge's clockwise end; swapped points would fill the rest of the circle.
        const double theta = 22.5 * i * pi / 180.0;
        const double ten = 10.0 * pi / 180.0;
        const double px = cx + 5 * std::sin(theta), py = cy - 5 * std::cos(theta);
        const wxCoord startX = static_cast<wxCoord>(px + 25 * std::sin(theta + ten));
        const wxCoord startY = static_cast<wxCoord>(py - 25 * std::cos(theta + ten));
        const wxCoord endX = static_cast<wxCoord>(px + 25 * std::sin(theta - ten));
        const wxCoord endY = static_cast<wxCoord>(py - 25 * std::cos(theta - ten));
        dc.DrawArc(startX, startY, endX, endY, static_cast<wxCoord>(px), static_cast<wxCoord>(py));
    }

    // Hides the wedges' inner parts, leaving a ring from radius 20 to about 30; it must come
    // before the percentage, which it would cover.
    select(dc, background);
    dc.DrawEllipse(cx - 20, cy - 20, 40, 40);

    if (percent >= 0 && percent <= 100) {
        const wxString text = wxString::Format("%d%%", percent);
        dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
        dc.SetTextForeground(unlit);
        dc.DrawText(text, cx - dc.GetCharWidth() * static_cast<int>(text.length()) / 2,
                    cy - dc.GetCharHeight() / 2);
    } else {
        busyStep = (busyStep + 1) % 16;
    }

    if (!caption.empty()) {
        dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        dc.SetTextForeground(unlit);
        wxCoord width = 0, height = 0;
        dc.GetTextExtent(caption, &width, &height);
        // The wedges reach 5 + 25 = 30 from the centre, so the caption ends at the ring's top.
        dc.DrawText(caption, cx - width / 2, cy - height - 30);
    }
}
