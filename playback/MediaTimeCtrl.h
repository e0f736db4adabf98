// Stand-in of the time display until the real one lands.
#pragma once

#include "app/Util.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/panel.h>

#include <memory>

class MediaTimeCtrl : public wxPanel {
public:
    MediaTimeCtrl(wxWindow* parent, int id, wxColour background, wxBitmap* tile)
        : wxPanel(parent, id, wxDefaultPosition, wxSize(150, 20)), tile(tile)
    {
        SetBackgroundColour(background);
        Bind(wxEVT_PAINT, &MediaTimeCtrl::onPaint, this);
    }
    long curTime = 0;

private:
    void onPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBackground(wxColour(60, 60, 60));
        dc.Clear();
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(timeToString(int32_t(curTime), "HH:MM:SS-m"), 30, 2);
    }
    std::unique_ptr<wxBitmap> tile;
};
