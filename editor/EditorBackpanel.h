// The editor area: the plain panel of the main window that holds the
// editor, the time bar, the time display and the tool buttons, and paints a
// tiled dark background behind them (which its transparent children show).
#pragma once

#include "controls/TransparentPanel.h"

#include <wx/panel.h>

class EditorBackpanel : public wxPanel, public BackgroundPainter {
public:
    explicit EditorBackpanel(wxWindow* parent);
    ~EditorBackpanel() override;

    // The dark tile over the area, aligned to the panel's origin.
    void paintBackground(wxDC& dc, const wxRect& area) override;

private:
    void onPaint(wxPaintEvent& event);
    void onErase(wxEraseEvent&) {}
};
