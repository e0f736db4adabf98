// Painting of the waveform view: the loaded picture (played part, selection,
// overview strip, peaks, cursor, labels) or the loading display, framed by
// rounded frames on a grey surround.
#include "playback/Waveform.h"

#include "app/Drawing.h"
#include "app/Palette.h"
#include "app/Util.h"
#include "playback/WaveformLoaderThread.h"
#include "playback/WaveformRaster.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Columns per tile of the wave picture: small enough that the tiles in view
// are cheap to make, large enough that following playback rarely makes one.
constexpr int tileColumns = 512;

const wxColour background(240, 240, 240);
const wxColour playedPart(248, 177, 120);
const wxColour selectionFill(216, 226, 239);
const wxColour selectionEdge = palette::kNightBlue;
const wxColour centreLine(141, 141, 141);
const wxColour wavePeaks(141, 141, 141);
const wxColour cursorLine(239, 8, 8);
const wxColour stripBackground(219, 219, 219);
const wxColour stripVisible(131, 131, 131);
const wxColour frameOuter(159, 159, 159);
const wxColour frameInner = palette::kFrameGrey;
const wxColour surround = palette::kSurroundGrey;
const wxColour loadingBackground = palette::kNightBlue;
const wxColour loadingBlocks = palette::kNightBlueLight;
const wxColour labelShadow(90, 90, 90);
const wxColour labelDark = palette::kOrangeDeep;
const wxColour labelBase = palette::kOrange;
const wxColour lengthBase(96, 96, 96);
// The corner radius of the areas' frames.
constexpr int frameRadius = 5;

void select(wxDC& dc, const wxColour& colour)
{
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
}

wxBitmap toBitmap(const RasterImage& raster)
{
    if (raster.width <= 0 || raster.height <= 0)
        return wxBitmap();
    wxImage image(raster.width, raster.height, false);
    std::memcpy(image.GetData(), raster.rgb.data(), raster.rgb.size());
    image.SetAlpha();
    std::memcpy(image.GetAlpha(), raster.alpha.data(), raster.alpha.size());
    return wxBitmap(image, 32);
}

Rgb rgbOf(const wxColour& colour)
{
    return {colour.Red(), colour.Green(), colour.Blue()};
}

wxString labelText(int32_t time)
{
    return displayTime(time);
}

enum class FramePixel { Clear, Inner, Outer, Surround };

// The frame's pixel at (ix, iy) from the top-left corner of the area's
// rounded rectangle of w by h; nullopt outside that rectangle.
std::optional<FramePixel> framePixelOf(int ix, int iy, int w, int h)
{
    constexpr int radius = frameRadius;
    if (ix > radius && iy > radius && ix < w - radius - 1 && iy < h - radius - 1)
        return FramePixel::Clear;  // well inside: nothing to draw
    if (!insideRoundedRect(ix, iy, w, h, radius))
        return std::nullopt;
    if (onRoundedOutline(ix, iy, w, h, radius))
        return FramePixel::Inner;
    if (onRoundedOutline(ix - 1, iy - 1, w, h, radius))
        return FramePixel::Outer;
    return FramePixel::Clear;
}

// Along a straight edge, away from the corners, the frame is the same at
// every step: a coordinate there stands for all of them. The tests above
// look at most two pixels back and one ahead, so the corners' share of the
// edge ends two pixels past the radius.
int edgeClassOf(int c, int length)
{
    constexpr int straightFrom = frameRadius + 2;
    return c > straightFrom && c < length - straightFrom - 1 ? straightFrom : c;
}

// The frames of the wave area and the overview strip, and the grey
// surround outside them, for the part of the view given in its client
// coordinates: transparent inside the frames. Each area has a light rounded
// frame, with a dark line just inside its top and left edge.
wxBitmap frameOverlayFor(const wxRect& part, const PixelRect& wave, const PixelRect& strip)
{
    RasterImage overlay(part.GetWidth(), part.GetHeight());
    std::vector<PixelRect> areas{wave};
    if (strip.height > 0 && strip.width > 0)
        areas.push_back(strip);
    // The rims are long straight runs: a pixel of the same class as the one
    // before it takes its value instead of testing the geometry again.
    struct Seen {
        size_t area;
        int x, y;
        FramePixel pixel;
    };
    std::optional<Seen> last;
    for (int y = 0; y < overlay.height; ++y)
        for (int x = 0; x < overlay.width; ++x) {
            FramePixel pixel = FramePixel::Surround;
            for (size_t a = 0; a < areas.size(); ++a) {
                const PixelRect& area = areas[a];
                const int ix = part.x + x - (area.x + 1), iy = part.y + y - (area.y + 1);
                const int w = area.width - 2, h = area.height - 2;
                const int cx = edgeClassOf(ix, w), cy = edgeClassOf(iy, h);
                if (last && last->area == a && last->x == cx && last->y == cy) {
                    pixel = last->pixel;
                    break;
                }
                if (const std::optional<FramePixel> found = framePixelOf(ix, iy, w, h)) {
                    pixel = *found;
                    last = Seen{a, cx, cy, pixel};
                    break;
                }
            }
            if (pixel == FramePixel::Inner)
                overlay.put(x, y, rgbOf(frameInner));
            else if (pixel == FramePixel::Outer)
                overlay.put(x, y, rgbOf(frameOuter));
            else if (pixel == FramePixel::Surround)
                overlay.put(x, y, rgbOf(surround));
        }
    return toBitmap(overlay);
}

// The part of the area's box that the frame leaves transparent: all but a
// band along its straight edges (the surround's pixel, the outline and the
// dark line inside it) and a square at each rounded corner, the only pixels
// that frameOverlayFor tests one by one.
wxRegion clearOf(const PixelRect& area)
{
    constexpr int band = 3;
    constexpr int corner = frameRadius + band;
    wxRegion clear;
    if (area.width > 2 * corner && area.height > 2 * band)
        clear.Union(wxRect(area.x + corner, area.y + band, area.width - 2 * corner, area.height - 2 * band));
    if (area.width > 2 * band && area.height > 2 * corner)
        clear.Union(wxRect(area.x + band, area.y + corner, area.width - 2 * band, area.height - 2 * corner));
    return clear;
}

// The frames' layer over the part, in pieces: the surround outside every
// area's box is plain grey, and only the rims of the boxes around their
// interiors are computed pixel by pixel. A picture of the whole view cost a
// pass over every pixel, a conversion and a blend of it all at the first
// paint, where the interiors, most of the view, hold nothing.
std::vector<Waveform::FramePiece> framePiecesFor(const wxRect& part, const PixelRect& wave,
                                                 const PixelRect& strip)
{
    wxRegion surround(part), rims;
    for (const PixelRect& area : {wave, strip}) {
        if (area.width <= 0 || area.height <= 0)
            continue;
        const wxRect box = wxRect(area.x, area.y, area.width, area.height).Intersect(part);
        if (box.IsEmpty())
            continue;
        surround.Subtract(box);
        wxRegion rim(box);
        const wxRegion clear = clearOf(area);
        if (!clear.IsEmpty())
            rim.Subtract(clear);
        rims.Union(rim);
    }
    std::vector<Waveform::FramePiece> pieces;
    for (wxRegionIterator piece(surround); piece; ++piece)
        pieces.push_back({piece.GetRect(), wxBitmap()});
    for (wxRegionIterator piece(rims); piece; ++piece)
        pieces.push_back({piece.GetRect(), frameOverlayFor(piece.GetRect(), wave, strip)});
    return pieces;
}

// Only the pieces that meet the region (all of them for an empty one): a
// moving cursor repaints a narrow strip of the view many times a second.
void drawFramePieces(wxDC& dc, const std::vector<Waveform::FramePiece>& pieces, const wxRegion& within)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(surround));
    for (const Waveform::FramePiece& piece : pieces) {
        if (!within.IsEmpty() && within.Contains(piece.rect) == wxOutRegion)
            continue;
        if (!piece.picture.IsOk())
            dc.DrawRectangle(piece.rect);
        else
            dc.DrawBitmap(piece.picture, piece.rect.GetPosition(), true);
    }
}

}  // namespace

void Waveform::OnPaint(wxPaintEvent&)
{
    // Drawn in the program's memory and copied in one step: on X11 the
    // window's own buffer lives in the server, where every one of the many
    // small drawing steps would be a request of its own.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!picture.IsOk() || picture.GetSize() != size) {
        picture = wxBitmap(size);
        pictureStale = wxRegion(wxRect(size));
        pendingMove.reset();
    }
    if (pendingMove || !pictureStale.IsEmpty() || !screenCopy.holds(size)) {
        wxMemoryDC canvas(picture);
        if (pendingMove) {
            movePicture(canvas, *pendingMove);
            pendingMove.reset();
        }
        if (!pictureStale.IsEmpty()) {
            paintRegion = pictureStale;
            canvas.SetDeviceClippingRegion(paintRegion);
            Paint(canvas);
        }
        screenCopy.update(dc, canvas, pictureStale);
        paintRegion.Clear();
        pictureStale.Clear();
    }
    if (!screenCopy.show(dc))
        dc.DrawBitmap(picture, 0, 0, false);
    if (labelCut) {
        labelCut = false;
        Refresh(false);
    }
}

void Waveform::redraw()
{
    Refresh(false);
    Update();
}

void Waveform::makeWaveformBitmap(wxBitmap& bitmap, const wxColour& colour, bool overview,
                                  int height, int width, int firstColumn)
{
    if (!peaksMade)
        return;
    const RasterImage raster =
        overview ? rasterOverview(shown, model.zoomTenths(), height, width, rgbOf(colour))
                 : rasterWaveColumns(shown, model.pairsPerColumn(), height, firstColumn, width,
                                     rgbOf(colour));
    bitmap = toBitmap(raster);
}

void Waveform::makeWavePicture()
{
    wavePictureMade = true;
    wavePictureColumns = wavePictureWidth(shown.channel1.size(), model.pairsPerColumn());
    tiles.clear();
}

const Waveform::WaveTile& Waveform::tileAt(int firstColumn)
{
    for (const WaveTile& tile : tiles)
        if (tile.firstColumn == firstColumn)
            return tile;
    tiles.push_back({firstColumn, wxBitmap()});
    makeWaveformBitmap(tiles.back().bitmap, wavePeaks, false, model.waveArea().height,
                       tileColumns, firstColumn);
    return tiles.back();
}

void Waveform::Paint(wxDC& dc)
{
    const wxSize size = GetClientSize();
    select(dc, background);
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());

    // While the wheel runs the previous recording's pictures must not show,
    // even once the loader reports 100 percent.
    const bool loaded = haveWavePicture() && loadState == 100 && !busy->IsRunning();
    if (loaded)
        paintLoaded(dc);
    else
        paintLoading(dc);
    paintFrames(dc);
    if (loaded)
        paintLabels(dc);

    paintLengthLabel(dc);
}

void Waveform::paintBackground(wxDC& dc, const wxRect& area)
{
    select(dc, background);
    dc.DrawRectangle(area);
    // A child (a zoom button) asks for its own small rectangle, also at each
    // step of the window's layout, while this view still changes its size:
    // the frames of that rectangle alone, not of the whole view.
    const wxRect part = area.Intersect(wxRect(GetClientSize()));
    if (part.IsEmpty())
        return;
    drawFramePieces(dc, framePiecesFor(part, model.waveArea(), model.stripArea()), wxRegion());
}

void Waveform::paintLengthLabel(wxDC& dc)
{
    // It stands on the grey surround right of the zoom buttons and changes
    // only with the length: kept as a picture, as text is slow to draw.
    const PixelRect& strip = model.stripArea();
    if (strip.height <= 0)
        return;
    if (!lengthLabel.IsOk() || lengthLabelLength != model.length() || lengthLabel.GetHeight() != strip.height) {
        const wxString text = labelText(model.length());
        lengthLabel = wxBitmap(90, strip.height, 24);
        wxMemoryDC picture(lengthLabel);
        select(picture, surround);
        picture.DrawRectangle(0, 0, 90, strip.height);
        picture.SetTextForeground(*wxWHITE);
        drawTimeRect(picture, text, 0, 0, 90, strip.height, lengthBase);
        lengthLabelLength = model.length();
    }
    dc.DrawBitmap(lengthLabel, model.width() - 90, strip.y);
}

void Waveform::paintLoaded(wxDC& dc)
{
    const PixelRect& wave = model.waveArea();
    const PixelRect& strip = model.stripArea();
    const bool stereo = !shown.channel2.empty();
    const int centre1 = stereo ? wave.y + wave.height / 4 : wave.y + wave.height / 2;
    const int centre2 = wave.y + 3 * (wave.height / 4);
    const int cursor = static_cast<int>(std::clamp<int64_t>(model.cursorX(), -1, model.width() + 1));

    const int played = std::min(cursor, wave.x + wave.width) - wave.x;
    if (played > 0) {
        select(dc, playedPart);
        dc.DrawRectangle(wave.x, wave.y, played, wave.height);
    }
    if (const auto selection = model.selectionColumns()) {
        select(dc, selectionFill);
        dc.DrawRectangle(selection->first, wave.y, selection->second - selection->first,
                         wave.height);
        dc.SetPen(wxPen(selectionEdge));
        dc.DrawLine(selection->first, wave.y, selection->first, wave.y + wave.height);
        dc.DrawLine(selection->second, wave.y, selection->second, wave.y + wave.height);
    }

    const int overviewWidth = overviewBitmap.IsOk() ? overviewBitmap.GetWidth() : 0;
    const bool strip_shown = strip.height > 0 && strip.width > 0 && overviewWidth > 0;
    if (strip_shown) {
        select(dc, stripBackground);
        dc.DrawRectangle(strip.x, strip.y, strip.width, strip.height);
        const PixelRect visible = model.overviewVisible(wavePictureColumns, overviewWidth);
        select(dc, stripVisible);
        dc.DrawRectangle(visible.x, visible.y, visible.width, visible.height);
    }

    paintWave(dc);
    if (strip_shown)
        dc.DrawBitmap(overviewBitmap, strip.x, strip.y, true);

    dc.SetPen(wxPen(centreLine));
    if (stereo)
        dc.DrawLine(wave.x, centre2, wave.width, centre2);
    dc.DrawLine(wave.x, centre1, wave.width, centre1);

    dc.SetPen(wxPen(cursorLine));
    dc.DrawLine(cursor, wave.y, cursor, wave.y + wave.height);
    if (strip_shown && model.length() > 0) {
        const int b = std::min(model.overviewCursor(overviewWidth), strip.x + strip.width + 1);
        dc.DrawLine(b, strip.y, b, strip.y + strip.height);
        dc.DrawLine(b + 1, strip.y, b + 1, strip.y + strip.height);
    }
}

void Waveform::paintWave(wxDC& dc)
{
    const PixelRect& wave = model.waveArea();
    const int first = model.sourceColumn(wavePictureColumns);
    const int width = model.sourceWidth(wavePictureColumns);
    if (width <= 0 || wave.height <= 0)
        return;
    const int firstTile = first / tileColumns * tileColumns;
    const int end = first + width;
    // Only the tiles in view are kept, however wide the whole picture is.
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(),
                               [&](const WaveTile& tile) {
                                   return tile.firstColumn < firstTile || tile.firstColumn >= end;
                               }),
                tiles.end());
    dc.SetClippingRegion(wave.x, wave.y, width, wave.height);
    for (int column = firstTile; column < end; column += tileColumns) {
        const WaveTile& tile = tileAt(column);
        if (tile.bitmap.IsOk())
            dc.DrawBitmap(tile.bitmap, wave.x + column - first, wave.y, true);
    }
    dc.DestroyClippingRegion();
    if (!paintRegion.IsEmpty())
        dc.SetDeviceClippingRegion(paintRegion);
}

void Waveform::paintLoading(wxDC& dc)
{
    const PixelRect& wave = model.waveArea();
    const PixelRect& strip = model.stripArea();
    dc.SetBrush(wxBrush(loadingBackground));
    dc.SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
    dc.SetTextForeground(*wxBLACK);
    wxString text;
    if (loadState == -1)
        text = interfaceText(soundless ? "WAVEFORM_NO_SOUND" : "WAVEFORM_NOT_LOADED");
    else if (loadState >= 1 && loadState <= 100)
        text = interfaceText("WAVEFORM_LOADING_PERCENT");
    else
        text = interfaceText("WAVEFORM_LOADING");

    if (busy->IsRunning()) {
        model.deselect();
        loadState = loader ? loader->getState() : 0;
        busy->draw(dc, loadState, wxRect(wave.x, wave.y, wave.width, wave.height), "");
    } else {
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(text, &tw, &th);
        dc.DrawText(text, (model.width() - tw) / 2, wave.y + (wave.height - th) / 2);
    }

    if (strip.height > 0 && strip.width > 0 && loadState >= 1 && loadState <= 100) {
        select(dc, loadingBackground);
        dc.DrawRectangle(strip.x, strip.y, strip.width, strip.height);
        select(dc, loadingBlocks);
        if (loadState > 1) {
            const int block = static_cast<int>(strip.width / 50.0);
            for (int i = 0; i < loadState / 2; ++i)
                dc.DrawRectangle(strip.x + 2 + i * block, strip.y + 4, block - 4, strip.height - 8);
        }
    }
}

void Waveform::paintFrames(wxDC& dc)
{
    const wxSize size = GetClientSize();
    if (framePiecesSize != size) {
        framePieces = framePiecesFor(wxRect(size), model.waveArea(), model.stripArea());
        framePiecesSize = size;
    }
    drawFramePieces(dc, framePieces, paintRegion);
}

const wxBitmap& Waveform::labelPlate(const wxSize& extent, int pointerX)
{
    if (labelPlatePicture.IsOk() && extent == labelPlateExtent && pointerX == labelPlatePointer)
        return labelPlatePicture;
    // From the label's top-left corner: the plate with its shadow, and the
    // pointer wherever the cursor stands, with a pixel for the edges'
    // antialiasing.
    const int tw = extent.x, th = extent.y;
    const wxRect bounds = wxRect(wxPoint(std::min(0, pointerX - 5) - 1, -1),
                                 wxPoint(std::max(tw + 10, pointerX + 5) + 1, th + 9));
    wxImage clear(bounds.width, bounds.height);
    clear.InitAlpha();
    std::memset(clear.GetAlpha(), 0, static_cast<size_t>(bounds.width) * bounds.height);
    labelPlatePicture = wxBitmap(clear, 32);
    {
        wxMemoryDC dc(labelPlatePicture);
        dc.SetDeviceOrigin(-bounds.x, -bounds.y);
        // A pointer below the plate, towards the cursor line.
        const wxPoint pointer[] = {wxPoint(0, 0), wxPoint(-4, -3), wxPoint(4, -3)};
        select(dc, labelShadow);
        dc.DrawRoundedRectangle(0, 1, tw + 10, th + 4, 3);
        dc.DrawPolygon(3, pointer, pointerX, th + 8, wxODDEVEN_RULE);
        select(dc, labelDark);
        dc.DrawPolygon(3, pointer, pointerX, th + 7, wxODDEVEN_RULE);
        labelTextAt = drawTimePlate(dc, extent, 0, 3, -1, -1, labelBase);
    }
    labelPlateOrigin = bounds.GetPosition();
    labelPlateExtent = extent;
    labelPlatePointer = pointerX;
    return labelPlatePicture;
}

void Waveform::paintLabels(wxDC& dc)
{
    dc.SetTextForeground(*wxWHITE);
    const wxSize extent = cursorLabel.measure(dc, labelText(model.currentTime()));
    const int tw = extent.x, th = extent.y;
    if (model.takeLabelTextWidth(tw))
        labelCut = true;
    const WaveformViewModel::Point at = model.cursorLabel(tw, th);
    const int cursor = static_cast<int>(std::clamp<int64_t>(model.cursorX(), -100, model.width() + 100));

    const wxBitmap& plate = labelPlate(extent, cursor - at.x);
    dc.DrawBitmap(plate, at.x + labelPlateOrigin.x, at.y + labelPlateOrigin.y, true);
    cursorLabel.draw(dc, at.x + labelTextAt.x, at.y + labelTextAt.y, *wxWHITE);

    const int overviewWidth = overviewBitmap.IsOk() ? overviewBitmap.GetWidth() : 0;
    if (const auto hover = model.hoverLabel(overviewWidth))
        drawTimeRect(dc, labelText(hover->time), hover->at.x, hover->at.y, -1, -1, labelBase);
}
