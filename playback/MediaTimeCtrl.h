// The time display: the playback position as "HH:MM:SS-m" in large white
// figures, centred on a tiled or plain background. The owner sets the time
// with setCurTime (or sets curTime and repaints it).
#pragma once

#include "app/RepeatedText.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>

class MediaTimeCtrl : public wxPanel {
public:
    // Takes ownership of the tile, which may be null.
    MediaTimeCtrl(wxWindow* parent, int id, wxColour background, wxBitmap* tile);
    ~MediaTimeCtrl() override;

    void draw(wxDC& dc, const wxSize& size);

    // Shows the time; repaints only when its text changes (tenths of a
    // second), not at every position the player reports.
    void setCurTime(long ms);

    // The time shown, in ms.
    long curTime = 0;

private:
    void onPaint(wxPaintEvent& event);
    void onErase(wxEraseEvent&) {}
    void onSize(wxSizeEvent& event);

    wxWindow* parent;
    wxColour background;
    wxBitmap* tile;
    // The time, new ten times a second while playing.
    RepeatedText text;
    // The background as drawn for the size it has.
    wxBitmap backgroundPicture;
};
