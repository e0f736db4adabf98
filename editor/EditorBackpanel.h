// Stand-in of the editor area until the real one lands: a panel with the
// dark tiled background.
#pragma once

#include "app/Drawing.h"
#include "app/images.h"

#include <wx/dcbuffer.h>
#include <wx/panel.h>

class EditorBackpanel : public wxPanel {
public:
    explicit EditorBackpanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &EditorBackpanel::onPaint, this);
    }

private:
    void onPaint(wxPaintEvent&)
    {
        wxBufferedPaintDC dc(this);
        if (images)
            tileBitmap(dc, wxRect(GetClientSize()), wxBitmap(*images->dark_bg));
    }
};
