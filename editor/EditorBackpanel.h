// The editor area: the plain panel of the main window that holds the
// editor, the time bar, the time display and the tool buttons, and paints a
// tiled dark background behind them (which its transparent children show).
#pragma once

#include "controls/TransparentPanel.h"

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <vector>

class wxSizerItem;

class EditorBackpanel : public wxPanel, public BackgroundPainter {
public:
    explicit EditorBackpanel(wxWindow* parent);
    ~EditorBackpanel() override;

    // The dark tile over the area, aligned to the panel's origin.
    void paintBackground(wxDC& dc, const wxRect& area) override;

    // A picture the panel draws where a sizer places the given item (a
    // spacer of the picture's size). A picture window would be realised,
    // styled and measured against the theme's font by the toolkit at the
    // start, for a picture that never changes.
    void addPicture(wxSizerItem* place, const wxBitmap& picture);
    // Pictures that the layout moved are drawn again at their new places.
    bool Layout() override;

private:
    struct Picture {
        wxSizerItem* place;
        wxBitmap bitmap;
        wxRect drawnAt;
    };

    void onPaint(wxPaintEvent& event);
    void onErase(wxEraseEvent&) {}
    void paintPictures(wxDC& dc);

    std::vector<Picture> pictures;
};
