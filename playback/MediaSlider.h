// The time bar: across the editor area it shows how far playback has come
// and lets the user seek by clicking or dragging. The chosen time goes to the
// parent as a queued "Value changed by User" message under the bar's id with
// the time as extra long; the bar shows it once the owner answers with
// setCurTime. Over the groove a label shows the time under the pointer.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

class MediaSlider : public wxPanel {
public:
    MediaSlider(wxWindow* parent, int id);
    ~MediaSlider() override;

    // Store the time (ms) and repaint.
    void setCurTime(long ms);
    void setMaxTime(long ms);
    long getCurTime() const { return curTime; }
    long getMaxTime() const { return maxTime; }

    // The time under the point's x.
    long posToTime(wxPoint p);
    void notifyUserEvent();

    // Paints the whole bar, the hover label for the pointer at (mx, my) in
    // the bar's coordinates.
    void draw(wxDC& dc, const wxSize& size, const wxPoint& pointer);

private:
    void OnPaint(wxPaintEvent& event);
    void OnClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void onErase(wxEraseEvent&) {}
    void seekTo(int x);

    wxWindow* parent;
    long curTime = 0;
    long maxTime = 0;
    // Where the pointer is over the bar, from its motion events; outside.
    wxPoint pointer = wxDefaultPosition;
    wxBitmap tile;
    wxBitmap knob;
};
