// Stand-in of the time bar until the real one lands: a dark strip that shows
// how far playback has come.
#pragma once

#include <wx/dcclient.h>
#include <wx/panel.h>

class MediaSlider : public wxPanel {
public:
    MediaSlider(wxWindow* parent, int id) : wxPanel(parent, id)
    {
        SetMinSize(wxSize(-1, 28));
        SetMaxSize(wxSize(-1, 28));
        Bind(wxEVT_PAINT, &MediaSlider::onPaint, this);
    }
    void setCurTime(long ms) { curTime = ms; Refresh(); }
    void setMaxTime(long ms) { maxTime = ms; Refresh(); }
    long getCurTime() const { return curTime; }
    long getMaxTime() const { return maxTime; }

private:
    void onPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetBrush(wxColour(40, 40, 40));
        dc.SetPen(wxColour(27, 27, 27));
        dc.DrawRoundedRectangle(0, (size.y - 9) / 2, size.x, 9, 4);
        if (maxTime > 0) {
            dc.SetBrush(wxColour(245, 120, 20));
            dc.DrawRoundedRectangle(1, (size.y - 9) / 2 + 1, int(double(size.x) * curTime / maxTime), 7, 3);
        }
    }
    long curTime = 0;
    long maxTime = 0;
};
