// Shared drawing: translucent and gradient rounded rectangles, and tiling a
// background picture. The rounded shapes are computed pixel by pixel (never
// anti-aliased), so what lies outside a shape is left exactly as it was.
#pragma once

#include <wx/dc.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/region.h>

typedef struct _cairo cairo_t;

// Blends the colour into the pixel at the point: each channel becomes
// (1 - alpha) * old + alpha * colour, truncated and capped at 255, drawn with
// a solid 1-pixel pen of the result, which the dc keeps.
void drawTransPixel(wxDC& dc, wxPoint point, wxColour colour, double alpha);

// Blends the colour of the dc's pen into the rounded rectangle of the rect
// and radius: the whole inside when the dc's brush is not transparent, only
// its 1-pixel outline when it is.
void drawTransRoundedRect(wxDC& dc, wxRect rect, int radius, double alpha);

// Adds alpha * colour to every pixel of the rectangle (capped at 255); the
// dc's pen is kept.
void drawTransRect(wxDC& dc, wxRect rect, wxColour colour, double alpha);

// Fills the rounded rectangle (or, with a transparent brush on the dc, only
// its outline) with a linear gradient from the first colour to the second
// towards the direction; pen and brush stay as they were.
void drawGradiendRoundedRect(wxDC& dc, wxRect rect, int radius, const wxColour& first,
                             const wxColour& second, wxDirection direction);

// The picture as a bitmap, converted at its first use and kept: a bitmap
// made anew at each paint costs a conversion, and a tile's brush is kept
// only for a bitmap that is used again.
const wxBitmap& keptBitmap(const wxImage* image);

// Repeats the bitmap over the rectangle, starting at its top-left corner;
// copies at the far edges are cut off there.
void tileBitmap(wxDC& dc, const wxRect& rect, const wxBitmap& bitmap);

// Whether the pixel (x, y) of a width x height area lies in its rounded
// rectangle of the radius (a pixel counts by its centre), and whether it lies
// on that shape's 1-pixel outline.
bool insideRoundedRect(int x, int y, int width, int height, int radius);
bool onRoundedOutline(int x, int y, int width, int height, int radius);

// The cairo context the dc draws through (every dc of GTK 3), or none.
cairo_t* cairoOf(wxDC& dc);

// The size of a paint buffer for an area: the area, but never less than one
// pixel each way. Copying an empty buffer to the window scales by 0/0, which
// leaves the cairo context of the whole top-level window in an error state:
// GTK then reports a drawing failure and paints the window grey from then on.
wxSize paintBufferSize(const wxSize& area);

// The part of the window's update region that its shown children which
// paint all their own pixels (background style wxBG_STYLE_PAINT) leave to
// it. The toolkit draws a window's parents first wherever the window is
// repainted: a parent whose update region lies wholly under such children
// has nothing to paint.
wxRegion uncoveredUpdateRegion(wxWindow* window);
bool updateCoveredByChildren(wxWindow* window);

// A paint dc drawn in the program's memory and copied to the window in one
// step when it goes, like wxBufferedPaintDC, but safe for a window of no width
// or height (a folded bar, a panel the sizer has squeezed to nothing).
class BufferedPaintDC : public wxBufferedDC {
public:
    explicit BufferedPaintDC(wxWindow* window);
    // Copies the buffer while the window's paint dc still exists.
    ~BufferedPaintDC() override;

private:
    wxPaintDC windowDc;
};
