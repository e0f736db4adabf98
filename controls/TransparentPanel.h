// A panel that seems to have no background of its own: before its face it
// paints what the window behind it shows at its place, so masked pictures and
// rounded corners stand directly on the owner's background.
//
// The background is not copied from the screen (a hidden window's pixels stay
// on the screen under GTK 3, and other programs' windows would leak in);
// instead the nearest ancestor that paints a background of its own renders
// that background for the panel's rectangle. An ancestor that is not a
// BackgroundPainter counts by its background colour.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/panel.h>

// Implemented by windows that paint their own background (a tile, a colour,
// a face), so the transparent controls on them can show it.
class BackgroundPainter {
public:
    virtual ~BackgroundPainter() = default;
    // Paints the window's own background over `area`, given in the window's
    // client coordinates, into `dc`, whose logical coordinates are the
    // window's client coordinates.
    virtual void paintBackground(wxDC& dc, const wxRect& area) = 0;
};

// Renders what `window`'s parent shows under the window's client area into a
// bitmap of the window's client size.
wxBitmap renderParentBackground(wxWindow* window);

class TransparentPanel : public wxPanel, public BackgroundPainter {
public:
    TransparentPanel(wxWindow* parent, int id);
    TransparentPanel(wxWindow* parent, int id, wxPoint pos, wxSize size);
    ~TransparentPanel() override;

    // Takes a new background from the ancestors.
    void setBackground();
    // Draws the background at (0, 0), taking it first when there is none yet
    // or when the panel has moved over its parent since.
    void drawBackground(wxDC& dc);

    // Showing takes a new background. Hiding (Show(false), or the toolkit's
    // Hide(), which calls it) repaints the parent at once, so the screen
    // under the panel shows the parent's pixels again.
    bool Show(bool show = true) override;

    // Children of a transparent panel see its background too.
    void paintBackground(wxDC& dc, const wxRect& area) override;

protected:
    virtual void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnErase(wxEraseEvent&) {}

    wxBitmap background;

private:
    void init();
    void onPaintEvent(wxPaintEvent& event) { OnPaint(event); }
    wxPoint backgroundOffset;  // the panel's place in its parent when taken
};
