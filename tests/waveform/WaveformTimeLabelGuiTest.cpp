// The time label drawn into a bitmap: its three shades of the base colour,
// its place for a given rectangle and without one.
#include "playback/Waveform.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

namespace {

const wxColour paper(20, 20, 120);

struct Label {
    wxImage image;
    int tw = 0, th = 0;
};

Label draw(const wxString& text, int x, int y, int w, int h, const wxColour& base)
{
    wxBitmap bitmap(300, 120, 24);
    Label label;
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(paper));
        dc.Clear();
        dc.SetTextForeground(*wxWHITE);
        Waveform::drawTimeRect(dc, text, x, y, w, h, base);
        dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        dc.GetTextExtent(text, &label.tw, &label.th);
    }
    label.image = bitmap.ConvertToImage();
    return label;
}

wxColour at(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The left edge of the plate on its middle row: the first pixel that is not
// the paper.
int plateLeft(const Label& label, int row)
{
    for (int x = 0; x < label.image.GetWidth(); ++x)
        if (at(label.image, x, row) != paper)
            return x;
    return -1;
}

}  // namespace

TEST(WaveformTimeLabel, ThreeShadesOfTheBaseColour)
{
    struct Case {
        wxColour base, light, dark;
    } cases[] = {
        {wxColour(250, 122, 32), wxColour(252, 166, 45), wxColour(236, 94, 9)},
        {wxColour(96, 96, 96), wxColour(98, 140, 109), wxColour(82, 68, 73)},
        // Components run over 255 and under 0: they wrap round 256.
        {wxColour(254, 220, 10), wxColour(0, 8, 23), wxColour(240, 192, 243)},
    };
    for (const Case& c : cases) {
        const Label label = draw("00:01:02-3", 40, 50, -1, -1, c.base);
        const int top = 50 - 3;
        const int middle = top + label.th / 2;
        EXPECT_EQ(at(label.image, 40 + 8, top), c.light) << "top edge";
        EXPECT_EQ(at(label.image, 40, middle), c.light) << "left edge";
        EXPECT_EQ(at(label.image, 40 + 3, top + 2), c.base) << "below the light edge";
        EXPECT_EQ(at(label.image, 40 + 3, top + label.th + 2), c.dark) << "bottom, below the gradient";
        EXPECT_EQ(at(label.image, 40 + label.tw / 2, top + label.th + 2), c.dark) << "bottom middle";
        EXPECT_NE(at(label.image, 40 + label.tw + 9, middle), paper) << "right edge";
        EXPECT_EQ(at(label.image, 40 + label.tw + 11, middle), paper) << "tw + 10 wide";
        EXPECT_EQ(at(label.image, 40 + 8, top + label.th + 4), paper) << "th + 4 high";
        EXPECT_EQ(at(label.image, 40 + 8, top - 1), paper);
    }
}

TEST(WaveformTimeLabel, StandsAtThePointOrCentredInTheRectangle)
{
    const wxColour grey(96, 96, 96);
    // Without a rectangle: at x, and 3 pixels above y.
    const Label free = draw("00:00:00-0", 17, 40, -1, -1, grey);
    EXPECT_EQ(plateLeft(free, 37 + free.th / 2), 17);
    EXPECT_EQ(at(free.image, 25, 36), paper);
    EXPECT_NE(at(free.image, 25, 37), paper);

    // In the 90 pixel wide area at the right of a 300 pixel wide view.
    const Label centred = draw("00:00:00-0", 300 - 90, 60, 90, 30, grey);
    const int left = 300 - 90 + (90 - (centred.tw + 10)) / 2;
    const int top = 60 - 3 + (30 - (centred.th + 4)) / 2;
    EXPECT_EQ(plateLeft(centred, top + centred.th / 2), left);
    const int right = left + centred.tw + 9;
    EXPECT_NE(at(centred.image, right, top + centred.th / 2), paper);
    EXPECT_EQ(at(centred.image, right + 1, top + centred.th / 2), paper);
    EXPECT_EQ(at(centred.image, left + 8, top - 1), paper);
    EXPECT_NE(at(centred.image, left + 8, top), paper);
}
