#include "playback/Waveform.h"

#include "app/Drawing.h"

#include <wx/font.h>

namespace {

// Each component shifted and wrapped into 0..255, as the label's shades are.
wxColour shifted(const wxColour& base, int dr, int dg, int db) {
    auto wrap = [](int v) { return static_cast<unsigned char>(((v % 256) + 256) % 256); };
    return wxColour(wrap(base.Red() + dr), wrap(base.Green() + dg), wrap(base.Blue() + db));
}

void fillRounded(wxDC& dc, const wxColour& colour, int x, int y, int w, int h) {
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRoundedRectangle(x, y, w, h, 3);
}

} // namespace

void Waveform::drawTimeRect(wxDC& dc, const wxString& text, int x, int y, int w, int h,
                            const wxColour& base) {
    dc.SetFont(labelFont());
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(text, &tw, &th);
    drawTimeRect(dc, text, wxSize(tw, th), x, y, w, h, base);
}

wxFont Waveform::labelFont()
{
    return wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

void Waveform::drawTimeRect(wxDC& dc, const wxString& text, const wxSize& extent, int x, int y, int w,
                            int h, const wxColour& base) {
    const wxPoint at = drawTimePlate(dc, extent, x, y, w, h, base);
    dc.DrawText(text, at.x, at.y);
}

wxPoint Waveform::drawTimePlate(wxDC& dc, const wxSize& extent, int x, int y, int w, int h,
                                const wxColour& base) {
    const wxColour light = shifted(base, 2, 44, 13);
    const wxColour dark = shifted(base, -14, -28, -23);
    const int tw = extent.x, th = extent.y;

    if (w > 0)
        x += (w - (tw + 10)) / 2;
    const int top = h > 0 ? y - 3 + (h - (th + 4)) / 2 : y - 3;

    fillRounded(dc, light, x, top, tw + 10, th + 4);
    fillRounded(dc, base, x + 1, top + 1, tw + 9, th + 3);
    fillRounded(dc, dark, x + 1, top + 4, tw + 9, th);
    if (th > 3)
        dc.GradientFillLinear(wxRect(x + 1, top + 4, tw + 8, th - 3), base, dark, wxDOWN);
    return wxPoint(x + 5, top + 2);
}
