// Translucent and gradient rounded rectangles and tiling: inside the shape the
// colours blend as promised, outside it every pixel stays as it was.
#include "app/Drawing.h"
#include "support/ScreenGrab.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <functional>
#include <vector>

namespace {

const int W = 48, H = 32;
// Covers columns 6 to 39 and rows 5 to 26 of the 48 x 32 picture, which leaves untouched pixels on
// all four sides where drawing outside the shape would show.
const wxRect shape(6, 5, 34, 22);
const int radius = 7;

// Red grows with the column and green with the row, so no two pixels are alike and a shifted
// picture is noticed. Neither passes 255 (47 * 5 = 235, 31 * 7 = 217); blue can, and wraps: at
// (47, 31) it is 482 % 256 = 226.
wxColour patternAt(int x, int y)
{
    return wxColour(x * 5, y * 7, (x * 3 + y * 11) % 256);
}

// A bitmap holding a pattern that differs from pixel to pixel.
wxBitmap patterned()
{
    wxImage image(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const wxColour c = patternAt(x, y);
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    // 24 bits hold the three channels unchanged, which the exact colour comparisons rely on.
    return wxBitmap(image, 24);
}

wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Runs the drawing on a fresh pattern and returns the result. The context is gone afterwards, so a
// test that wants its pen or brush has to copy them inside the callback.
wxImage drawOnPattern(const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap = patterned();
    {
        // The inner block ends the context's life, and with it its hold on the bitmap, before the
        // bitmap is converted.
        wxMemoryDC dc(bitmap);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

// The expected blend at an opacity of 0.5. Integer division rounds down, so where this is compared
// exactly the drawing has to round the same way.
wxColour average(const wxColour& a, const wxColour& b)
{
    return wxColour((a.Red() + b.Red()) / 2, (a.Green() + b.Green()) / 2, (a.Blue() + b.Blue()) / 2);
}

// insideRoundedRect counts from the rectangle's own corner, so picture coordinates are shifted
// first: (6, 5) becomes (0, 0), which is cut off. The expected pictures are built on this
// function, which is why RoundedShape checks it against points written by hand.
bool inShape(int x, int y)
{
    return insideRoundedRect(x - shape.x, y - shape.y, shape.width, shape.height, radius);
}

bool onOutline(int x, int y)
{
    return onRoundedOutline(x - shape.x, y - shape.y, shape.width, shape.height, radius);
}

}  // namespace

TEST(RoundedShape, CornersAreCutAndEdgesKept)
{
    // Points are relative to a 34 x 22 rectangle, whose last column is 33 and last row 21. An
    // outline point also counts as inside, as (2, 2) and (7, 0) show.
    struct Case { int x, y; bool inside, outline; };
    const Case cases[] = {
        {0, 0, false, false},    // the very corner lies outside the radius
        {1, 1, false, false},
        {2, 2, true, true},      // on the curve
        {7, 0, true, true},      // straight top edge
        {0, 10, true, true},     // straight left edge
        {10, 10, true, false},   // inside
        {33, 21, false, false},  // the opposite corner
        {34, 10, false, false},  // beyond the rectangle
        {-1, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(insideRoundedRect(c.x, c.y, 34, 22, radius), c.inside);
        EXPECT_EQ(onRoundedOutline(c.x, c.y, 34, 22, radius), c.outline);
    }
}

TEST(Drawing, TransPixelAveragesAndKeepsThePen)
{
    const wxColour colour(200, 100, 51);
    wxPen left;
    const wxImage out = drawOnPattern([&](wxDC& dc) {
        drawTransPixel(dc, wxPoint(9, 4), colour, 0.5);
        // The pen is read after the call because drawTransPixel leaves its own pen in the context.
        left = dc.GetPen();
    });
    // The pattern at (9, 4) is (45, 28, 71); averaged with (200, 100, 51) it gives (122, 64, 61).
    // The pen left behind has this mixed colour, not the one passed in.
    const wxColour expected = average(patternAt(9, 4), colour);
    EXPECT_EQ(pixel(out, 9, 4), expected);
    EXPECT_EQ(left.GetColour(), expected);
    // The neighbours to the right and below must be untouched, which shows that a single pixel was
    // set.
    EXPECT_EQ(pixel(out, 10, 4), patternAt(10, 4));
    EXPECT_EQ(pixel(out, 9, 5), patternAt(9, 5));
}

TEST(Drawing, FilledTransRoundedRectBlendsInsideOnly)
{
    const wxColour pen(250, 40, 130);
    const wxImage out = drawOnPattern([&](wxDC& dc) {
        // The filling is blended with the pen's colour too. The black brush only has to be a
        // visible one: black appears nowhere in the expected picture.
        dc.SetPen(wxPen(pen, 1));
        dc.SetBrush(*wxBLACK_BRUSH);
        drawTransRoundedRect(dc, shape, radius, 0.5);
    });
    int blended = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const wxColour expected = inShape(x, y) ? average(patternAt(x, y), pen) : patternAt(x, y);
            ASSERT_EQ(pixel(out, x, y), expected) << "at " << x << "," << y;
            blended += inShape(x, y);
        }
    // The expected picture comes from inShape, so a shape function that answered false everywhere
    // would agree with a picture in which nothing was drawn. This count rules that out: more than
    // 673 of the 748 pixels must be blended.
    EXPECT_GT(blended, shape.width * shape.height * 9 / 10);
}

TEST(Drawing, OutlinedTransRoundedRectBlendsTheOutlineOnly)
{
    const wxColour pen(255, 255, 255);
    const wxImage out = drawOnPattern([&](wxDC& dc) {
        dc.SetPen(wxPen(pen, 1));
        // A transparent brush is what selects the outline alone; the pen is still the colour that
        // is blended.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        drawTransRoundedRect(dc, shape, radius, 0.5);
    });
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const wxColour expected = onOutline(x, y) ? average(patternAt(x, y), pen) : patternAt(x, y);
            ASSERT_EQ(pixel(out, x, y), expected) << "at " << x << "," << y;
        }
}

TEST(Drawing, TransRectAddsCappedAndRestoresThePen)
{
    const wxColour colour(200, 20, 0);
    wxColour penAfter;
    const wxImage out = drawOnPattern([&](wxDC& dc) {
        // A recognisable pen is set beforehand. Unlike drawTransPixel, drawTransRect has to put it
        // back.
        dc.SetPen(wxPen(wxColour(1, 2, 3), 1));
        drawTransRect(dc, wxRect(10, 10, 20, 5), colour, 0.5);
        penAfter = dc.GetPen().GetColour();
    });
    EXPECT_EQ(penAfter, wxColour(1, 2, 3));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const wxColour old = patternAt(x, y);
            const bool inside = wxRect(10, 10, 20, 5).Contains(x, y);
            // Half of the colour is added to the old pixel instead of being averaged with it. At
            // (10, 10) the pattern (50, 70, 140) becomes (150, 80, 140); blue stays because the
            // colour has none to add.
            const wxColour expected = inside
                ? wxColour(std::min(255, old.Red() + 100), std::min(255, old.Green() + 10), old.Blue())
                : old;
            ASSERT_EQ(pixel(out, x, y), expected) << "at " << x << "," << y;
        }
}

TEST(Drawing, GradientFillsTheRoundedShapeWithoutFringes)
{
    const wxColour top(250, 122, 32), bottom(236, 94, 9);
    wxPen penAfter;
    wxBrush brushAfter;
    const wxImage out = drawOnPattern([&](wxDC& dc) {
        // This pen and brush take no part in the gradient; they are there to show that both are
        // restored.
        dc.SetPen(wxPen(wxColour(1, 2, 3), 1));
        dc.SetBrush(wxBrush(wxColour(4, 5, 6)));
        drawGradiendRoundedRect(dc, shape, radius, top, bottom, wxSOUTH);
        penAfter = dc.GetPen();
        brushAfter = dc.GetBrush();
    });
    EXPECT_EQ(penAfter.GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(brushAfter.GetColour(), wxColour(4, 5, 6));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const wxColour got = pixel(out, x, y);
            // Outside the shape the match is exact, so a softened edge that spilled over the
            // outline would fail here.
            if (!inShape(x, y)) {
                ASSERT_EQ(got, patternAt(x, y)) << "at " << x << "," << y;
                continue;
            }
            // every inside pixel lies between the two colours
            ASSERT_LE(got.Red(), top.Red()) << x << "," << y;
            // This also catches edge pixels mixed with the ground: within the shape the pattern's
            // red reaches at most 39 * 5 = 195, well below the 236 required.
            ASSERT_GE(got.Red(), bottom.Red()) << x << "," << y;
            // One step of rounding is allowed below the bottom colour's green.
            ASSERT_GE(got.Green(), bottom.Green() - 1) << x << "," << y;
        }
    // Column 17 is the middle of the 34 wide shape, clear of the corners with their radius of 7,
    // so the first and the last row are both inside it. The tolerance of 3 allows for end rows
    // that do not quite reach the end colours.
    const wxColour first = pixel(out, shape.x + 17, shape.y);
    const wxColour last = pixel(out, shape.x + 17, shape.GetBottom());
    EXPECT_NEAR(first.Green(), top.Green(), 3);
    EXPECT_NEAR(last.Green(), bottom.Green(), 3);
}

TEST(Drawing, ClippedGradientIsTheWholeOneCutToTheClip)
{
    // Only the clipped part is made: it must match the whole gradient there,
    // across the gradient's direction too.
    const wxRect clips[] = {wxRect(20, 0, 3, H), wxRect(0, 0, 9, 12), wxRect(35, 20, 13, 12), wxRect(0, 0, W, H)};
    // With wxEAST the colours run across the columns, so the strip of columns 20 to 22 must show
    // just those few middle steps. A gradient restarted at the clip would squeeze the full range
    // into it.
    for (const wxDirection direction : {wxSOUTH, wxEAST}) {
        // The unclipped drawing is the reference for this direction; every clip is compared with
        // it inside and with the plain pattern outside.
        const wxImage whole = drawOnPattern([&](wxDC& dc) {
            drawGradiendRoundedRect(dc, shape, radius, wxColour(250, 10, 40), wxColour(10, 200, 90), direction);
        });
        for (const wxRect& clip : clips) {
            const wxImage out = drawOnPattern([&](wxDC& dc) {
                dc.SetClippingRegion(clip);
                drawGradiendRoundedRect(dc, shape, radius, wxColour(250, 10, 40), wxColour(10, 200, 90), direction);
            });
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(pixel(out, x, y), clip.Contains(x, y) ? pixel(whole, x, y) : patternAt(x, y))
                        << "at " << x << "," << y << " clip " << clip.x << "," << clip.y << " direction "
                        << direction;
        }
    }
}

TEST(Drawing, OutlinedGradientDrawsOnlyTheOutline)
{
    const wxImage out = drawOnPattern([&](wxDC& dc) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // Both ends are white, so each outline pixel has one exact expected colour wherever it
        // lies along the gradient.
        drawGradiendRoundedRect(dc, shape, radius, *wxWHITE, *wxWHITE, wxSOUTH);
    });
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(pixel(out, x, y), onOutline(x, y) ? *wxWHITE : patternAt(x, y))
                << "at " << x << "," << y;
}

TEST(Drawing, EmptyRectanglesDrawNothing)
{
    const wxImage out = drawOnPattern([&](wxDC& dc) {
        // White is easy to tell from the ground, because the pattern's red never exceeds 235. The
        // rectangles cover no width, no height and neither, and their corner lies in the picture,
        // so even one stray pixel would show.
        dc.SetPen(*wxWHITE_PEN);
        drawTransRoundedRect(dc, wxRect(3, 3, 0, 10), 2, 0.5);
        drawGradiendRoundedRect(dc, wxRect(3, 3, 10, 0), 2, *wxWHITE, *wxWHITE, wxSOUTH);
        drawTransRect(dc, wxRect(3, 3, 0, 0), *wxWHITE, 0.5);
    });
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(pixel(out, x, y), patternAt(x, y));
}

TEST(Drawing, TileRepeatsFromTheTopLeftAndStaysInTheRectangleAndTheClip)
{
    // Six different colours on unequal sides: a tile that is shifted, or has its axes swapped,
    // gives wrong pixels.
    wxImage tile(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            tile.SetRGB(x, y, 10 + x * 40, 20 + y * 90, 7);
    struct Case {
        wxRect area, clip;
    };
    const wxRect everywhere(0, 0, W, H);
    const Case cases[] = {
        {wxRect(2, 3, 8, 5), everywhere},
        {wxRect(0, 0, W, H), everywhere},             // tiles from the dc's origin
        {wxRect(-4, -1, 20, 9), everywhere},          // starting outside the dc
        {wxRect(1, 2, 30, 20), wxRect(7, 6, 9, 11)},  // inside a clip the caller set
    };
    for (const Case& c : cases) {
        // Only what lies in both the area and the clip may change.
        const wxRect drawn = c.area.Intersect(c.clip);
        const wxImage out = drawOnPattern([&](wxDC& dc) {
            dc.SetClippingRegion(c.clip);
            tileBitmap(dc, c.area, wxBitmap(tile));
            dc.DestroyClippingRegion();
        });
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Tiles are counted from the area's corner, not from the clip's or the context's
                // origin. For the area at (-4, -1), pixel (0, 0) shows tile pixel (4 % 3, 1 % 2) =
                // (1, 1). The remainders cannot be negative, as a drawn pixel is never left of or
                // above the area's corner.
                const wxColour expected = drawn.Contains(x, y)
                    ? pixel(tile, (x - c.area.x) % 3, (y - c.area.y) % 2)
                    : patternAt(x, y);
                ASSERT_EQ(pixel(out, x, y), expected)
                    << "at " << x << "," << y << " area " << c.area.x << "," << c.area.y;
            }
    }
}

TEST(Drawing, ATileDrawnIntoSinceItWasTiledShowsItsNewPixels)
{
    // Each of the tiles is tiled once before and once after it changes; a
    // changed tile must not be filled with the brush kept for its old
    // pixels, whichever tiles were used in between.
    std::vector<wxBitmap> tiles;
    // Green runs from 30 to 35, so each tile has its own colour and a brush kept for another tile
    // would be noticed.
    for (int i = 0; i < 6; ++i) {
        wxImage red(4, 4);
        red.SetRGB(wxRect(0, 0, 4, 4), 200, 30 + i, 30);
        tiles.emplace_back(red);
    }
    // Taken by reference, so that the bitmap drawn into below is the same object that was tiled
    // before.
    for (wxBitmap& tile : tiles) {
        const wxColour was = pixel(tile.ConvertToImage(), 0, 0);
        // The first tiling gives any kept brush the chance to be made from the old pixels. The
        // sample (5, 5) lies within the tiled area, columns 3 to 10 and rows 2 to 9.
        EXPECT_EQ(pixel(drawOnPattern([&](wxDC& dc) { tileBitmap(dc, wxRect(3, 2, 8, 8), tile); }), 5, 5), was);
        {
            // Again in a block of its own, so that the context lets go of the tile before it is
            // tiled a second time.
            wxMemoryDC into(tile);
            into.SetBackground(wxBrush(wxColour(20, 40, 220)));
            into.Clear();
        }
        EXPECT_EQ(pixel(drawOnPattern([&](wxDC& dc) { tileBitmap(dc, wxRect(3, 2, 8, 8), tile); }), 5, 5),
                  wxColour(20, 40, 220));
    }
}

TEST(Drawing, TheDcDrawsOnWithItsOwnPenAndBrushAfterATile)
{
    wxImage tile(4, 4);
    tile.SetRGB(wxRect(0, 0, 4, 4), 200, 30, 30);
    const wxImage out = drawOnPattern([&](wxDC& dc) {
        // Pen and brush are set before the tiling and used after it: if tileBitmap left its own
        // brush behind, the rectangle below would show the tile's red.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(5, 250, 60)));
        tileBitmap(dc, wxRect(3, 2, 8, 8), wxBitmap(tile));
        dc.DrawRectangle(20, 10, 6, 6);
    });
    EXPECT_EQ(pixel(out, 5, 5), wxColour(200, 30, 30));
    // The rectangle covers columns 20 to 25 and rows 10 to 15; its first and last pixels are
    // checked here, and points just outside it after that.
    EXPECT_EQ(pixel(out, 20, 10), wxColour(5, 250, 60));
    EXPECT_EQ(pixel(out, 25, 15), wxColour(5, 250, 60));
    EXPECT_EQ(pixel(out, 19, 12), patternAt(19, 12)) << "no pen";
    EXPECT_EQ(pixel(out, 26, 16), patternAt(26, 16));
}

// A borderless frame that paints the translucent shape over its ground.
// It keeps what it draws with, so a paint that comes after the test (the
// toolkit destroys the frame only at its next idle time) finds it.
class BlendFrame : public wxFrame {
public:
    // The frame has no border and the size of the test picture, so the shape's coordinates mean
    // the same here as on the pattern.
    BlendFrame(const wxColour& ground, const wxColour& pen)
        : wxFrame(nullptr, wxID_ANY, "blend", wxPoint(0, 0), wxSize(W, H), wxFRAME_NO_TASKBAR | wxBORDER_NONE),
          ground(ground), pen(pen)
    {
        // With this style the toolkit does not erase the background, so onPaint has to fill the
        // whole ground itself before it blends.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &BlendFrame::onPaint, this);
    }
    bool painted = false;

private:
    void onPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(ground));
        dc.Clear();
        dc.SetPen(wxPen(pen, 1));
        dc.SetBrush(*wxBLACK_BRUSH);
        drawTransRoundedRect(dc, shape, radius, 0.5);
        // Set last, so that whoever waits for it knows a complete paint has run.
        painted = true;
    }
    wxColour ground, pen;
};

// On a window's own paint context the pixels cannot be read back; the blend
// is then composed by the toolkit, with the same shape.
TEST(Drawing, TranslucentPanelOnAWindowBlendsWithinTheShape)
{
    const wxColour ground(40, 80, 120), pen(240, 240, 240);
    // Allocated with new because the toolkit deletes the frame itself some time after Destroy.
    auto* frame = new BlendFrame(ground, pen);
    frame->Show();
    const bool shown = mireltest::pumpUntil([&] { return frame->painted && frame->IsShownOnScreen(); });
    // A finished paint handler does not mean that the pixels have reached the screen, hence this
    // further wait before the grab.
    mireltest::pumpFor(200);
    const wxImage out = mireltest::grabScreen(wxRect(frame->GetScreenPosition(), wxSize(W, H)));
    // Comes before the assertions, since a failed ASSERT leaves the test at once and the window
    // would stay open.
    frame->Destroy();
    ASSERT_TRUE(shown);
    // Ground and pen give (140, 160, 180).
    const wxColour mixed = average(ground, pen);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const wxColour got = pixel(out, x, y);
            if (!inShape(x, y)) {
                ASSERT_EQ(got, ground) << "at " << x << "," << y;
                continue;
            }
            // The toolkit does the blending here and may round differently, so one step either way
            // is accepted; the ground outside the shape must still match exactly.
            ASSERT_NEAR(got.Red(), mixed.Red(), 1) << "at " << x << "," << y;
            ASSERT_NEAR(got.Blue(), mixed.Blue(), 1) << "at " << x << "," << y;
        }
}
