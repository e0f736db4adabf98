#include "app/Drawing.h"

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/window.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

unsigned char capped(double value)
{
    if (value <= 0)
        return 0;
    return value >= 255 ? 255 : static_cast<unsigned char>(value);
}

unsigned char blended(unsigned char old, unsigned char colour, double alpha)
{
    return capped((1.0 - alpha) * old + alpha * colour);
}

// The pixels of the dc under the rectangle, when the dc can give them: a
// memory dc (also a buffered paint dc) can, a window's dc cannot.
wxImage readArea(wxDC& dc, const wxRect& rect)
{
    if (!dynamic_cast<wxMemoryDC*>(&dc))
        return wxImage();
    const wxRect device(dc.LogicalToDeviceX(rect.x), dc.LogicalToDeviceY(rect.y),
                        rect.width, rect.height);
    const wxBitmap area = dc.GetAsBitmap(&device);
    if (!area.IsOk() || area.GetWidth() != rect.width || area.GetHeight() != rect.height)
        return wxImage();
    return area.ConvertToImage();
}

using PixelTest = std::function<bool(int x, int y)>;

// Blends the colour into the pixels of the rectangle that pass the test. On a
// dc whose pixels can be read the blend is computed here exactly and drawn
// back once; on any other dc the toolkit composes the colour with its
// opacity over what the window shows.
void blendInto(wxDC& dc, const wxRect& rect, const PixelTest& inside, const wxColour& colour,
               double alpha, bool additive)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    wxImage area = readArea(dc, rect);
    if (area.IsOk()) {
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x) {
                if (!inside(x, y))
                    continue;
                const unsigned char r = area.GetRed(x, y), g = area.GetGreen(x, y),
                                    b = area.GetBlue(x, y);
                if (additive)
                    area.SetRGB(x, y, capped(r + alpha * colour.Red()),
                                capped(g + alpha * colour.Green()),
                                capped(b + alpha * colour.Blue()));
                else
                    area.SetRGB(x, y, blended(r, colour.Red(), alpha),
                                blended(g, colour.Green(), alpha),
                                blended(b, colour.Blue(), alpha));
            }
        dc.DrawBitmap(wxBitmap(area), rect.x, rect.y, false);
        return;
    }
    if (additive)
        return;  // the toolkit has no additive composition for window dcs
    wxImage layer(rect.width, rect.height);
    layer.SetRGB(wxRect(0, 0, rect.width, rect.height), colour.Red(), colour.Green(),
                 colour.Blue());
    layer.InitAlpha();
    const unsigned char opacity = capped(alpha * 255.0 + 0.5);
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
            layer.SetAlpha(x, y, inside(x, y) ? opacity : 0);
    dc.DrawBitmap(wxBitmap(layer), rect.x, rect.y, false);
}

// The shape a rounded-rectangle call covers: all of it, or with a
// transparent brush only its outline.
PixelTest roundedShape(const wxDC& dc, const wxRect& rect, int radius)
{
    const wxBrush& brush = dc.GetBrush();
    const bool outline = !brush.IsOk() || brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT;
    const int w = rect.width, h = rect.height;
    if (outline)
        return [=](int x, int y) { return onRoundedOutline(x, y, w, h, radius); };
    return [=](int x, int y) { return insideRoundedRect(x, y, w, h, radius); };
}

}  // namespace

bool insideRoundedRect(int x, int y, int width, int height, int radius)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    const double r = std::max(0.0, std::min<double>(radius, std::min(width, height) / 2.0));
    const double px = x + 0.5, py = y + 0.5;
    const double cx = std::clamp(px, r, width - r);
    const double cy = std::clamp(py, r, height - r);
    const double dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}

bool onRoundedOutline(int x, int y, int width, int height, int radius)
{
    if (!insideRoundedRect(x, y, width, height, radius))
        return false;
    return !insideRoundedRect(x - 1, y, width, height, radius)
        || !insideRoundedRect(x + 1, y, width, height, radius)
        || !insideRoundedRect(x, y - 1, width, height, radius)
        || !insideRoundedRect(x, y + 1, width, height, radius);
}

void drawTransPixel(wxDC& dc, wxPoint point, wxColour colour, double alpha)
{
    const wxImage old = readArea(dc, wxRect(point, wxSize(1, 1)));
    if (!old.IsOk()) {
        blendInto(dc, wxRect(point, wxSize(1, 1)), [](int, int) { return true; }, colour,
                  alpha, false);
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        return;
    }
    const wxColour result(blended(old.GetRed(0, 0), colour.Red(), alpha),
                          blended(old.GetGreen(0, 0), colour.Green(), alpha),
                          blended(old.GetBlue(0, 0), colour.Blue(), alpha));
    dc.SetPen(wxPen(result, 1, wxPENSTYLE_SOLID));
    dc.DrawPoint(point);
}

void drawTransRoundedRect(wxDC& dc, wxRect rect, int radius, double alpha)
{
    const wxColour colour = dc.GetPen().IsOk() ? dc.GetPen().GetColour() : *wxBLACK;
    blendInto(dc, rect, roundedShape(dc, rect, radius), colour, alpha, false);
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
}

void drawTransRect(wxDC& dc, wxRect rect, wxColour colour, double alpha)
{
    const wxPen pen = dc.GetPen();
    blendInto(dc, rect, [](int, int) { return true; }, colour, alpha, true);
    dc.SetPen(pen);
}

void drawGradiendRoundedRect(wxDC& dc, wxRect rect, int radius, const wxColour& first,
                             const wxColour& second, wxDirection direction)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // Only the part the dc lets through is shaped (a played part that grows
    // by a pixel repaints a narrow strip of a long bar).
    wxRect part = rect;
    wxRect clip;
    if (dc.GetClippingBox(clip))
        part.Intersect(clip);
    if (part.IsEmpty())
        return;
    wxBitmap fill(rect.width, rect.height, 24);
    {
        wxMemoryDC memory(fill);
        memory.GradientFillLinear(wxRect(0, 0, rect.width, rect.height), first, second,
                                  direction);
    }
    const wxPoint offset = part.GetPosition() - rect.GetPosition();
    wxImage gradient = fill.GetSubBitmap(wxRect(offset, part.GetSize())).ConvertToImage();
    const PixelTest inside = roundedShape(dc, rect, radius);
    gradient.InitAlpha();
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            gradient.SetAlpha(x, y, inside(x + offset.x, y + offset.y) ? 255 : 0);
    dc.DrawBitmap(wxBitmap(gradient), part.x, part.y, false);
}

namespace {

// The repeating brush of a tile, made once: making it converts all of the
// bitmap's pixels, and the backgrounds behind the time bar and the time
// display are tiled again at every new position they show. A kept bitmap
// shares the tile's data, so a tile that is drawn into afterwards gets data
// of its own and is not mistaken for the kept one.
const wxGraphicsBrush& tileBrush(wxGraphicsContext& gc, const wxBitmap& bitmap)
{
    struct KeptBrush {
        wxBitmap bitmap;
        wxGraphicsRenderer* renderer;
        wxGraphicsBrush brush;
    };
    constexpr size_t kept = 4;  // the program tiles two or three pictures
    static std::vector<KeptBrush> brushes;
    static size_t next = 0;
    for (const KeptBrush& known : brushes)
        if (known.bitmap.IsSameAs(bitmap) && known.renderer == gc.GetRenderer())
            return known.brush;
    KeptBrush made{bitmap, gc.GetRenderer(), gc.CreateBrush(wxBrush(bitmap))};
    if (brushes.size() < kept) {
        brushes.push_back(made);
        return brushes.back().brush;
    }
    next = (next + 1) % kept;
    brushes[next] = made;
    return brushes[next].brush;
}

}  // namespace

const wxBitmap& keptBitmap(const wxImage* image)
{
    static std::map<const wxImage*, wxBitmap> kept;
    auto found = kept.find(image);
    if (found == kept.end())
        found = kept.emplace(image, wxBitmap(*image)).first;
    return found->second;
}

void tileBitmap(wxDC& dc, const wxRect& rect, const wxBitmap& bitmap)
{
    const int bw = bitmap.GetWidth(), bh = bitmap.GetHeight();
    if (!bitmap.IsOk() || bw <= 0 || bh <= 0 || rect.IsEmpty())
        return;
    wxDCClipper clip(dc, rect);
    // One fill with the bitmap as a repeating pattern: a copy of the bitmap
    // for each tile cost a conversion and a composite each, dozens of them
    // for every window with a tiled background.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
        gc->PushState();
        gc->Translate(rect.x, rect.y);
        gc->SetPen(wxNullGraphicsPen);
        gc->SetBrush(tileBrush(*gc, bitmap));
        gc->DrawRectangle(0, 0, rect.width, rect.height);
        gc->PopState();
        return;
    }
    for (int y = rect.y; y < rect.GetBottom() + 1; y += bh)
        for (int x = rect.x; x < rect.GetRight() + 1; x += bw)
            dc.DrawBitmap(bitmap, x, y, true);
}

cairo_t* cairoOf(wxDC& dc)
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    return context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
}

wxSize paintBufferSize(const wxSize& area)
{
    return wxSize(std::max(area.x, 1), std::max(area.y, 1));
}

wxRegion uncoveredUpdateRegion(wxWindow* window)
{
    wxRegion left = window->GetUpdateRegion();
    for (wxWindow* child : window->GetChildren())
        if (child->IsShown() && !child->IsTopLevel() && child->GetBackgroundStyle() == wxBG_STYLE_PAINT)
            left.Subtract(child->GetRect());
    return left;
}

bool updateCoveredByChildren(wxWindow* window)
{
    return !window->GetUpdateRegion().IsEmpty() && uncoveredUpdateRegion(window).IsEmpty();
}

BufferedPaintDC::BufferedPaintDC(wxWindow* window) : windowDc(window)
{
    SetWindow(window);
    Init(&windowDc, paintBufferSize(window->GetClientSize()), wxBUFFER_CLIENT_AREA);
    // The screen changes only where the window is repainted, and not under
    // children that paint themselves: drawing elsewhere into the buffer
    // would be work for nothing. A window that repaints a strip (a moving
    // cursor, or its parent's background beside a child that changed) then
    // costs that strip only.
    const wxRect dirty = uncoveredUpdateRegion(window).GetBox();
    if (dirty.IsEmpty() && updateCoveredByChildren(window))
        SetClippingRegion(wxRect(0, 0, 0, 0));
    else if (!dirty.IsEmpty() && !dirty.Contains(wxRect(wxPoint(0, 0), window->GetClientSize())))
        SetClippingRegion(dirty);
}

BufferedPaintDC::~BufferedPaintDC()
{
    UnMask();
}
