// The busy ring: which segments are lit for a percentage and in busy mode,
// the text in the centre and the caption above the ring.
#include "app/LoadingTimer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const wxRect area(10, 10, 181, 161);  // odd sizes: the centre is (100, 90)
const wxColour litColour(186, 210, 233);

struct Drawn {
    wxImage image;
    std::vector<bool> lit;  // per segment, clockwise from the top
};

class LoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The frame stays hidden; only TicksRepaintTheOwner shows it, as the other tests draw into
        // a bitmap.
        owner = new wxFrame(nullptr, wxID_ANY, "owner");
        loader = std::make_unique<Loader>(owner);
    }
    void TearDown() override
    {
        // The loader was given a pointer to the frame, so it goes first.
        loader.reset();
        owner->Destroy();
    }

    Drawn draw(int percent, const wxString& caption = "")
    {
        wxBitmap bitmap(200, 200, 24);
        {
            // The inner block ends the memory dc's hold on the bitmap before the bitmap is
            // converted to an image.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            loader->draw(dc, percent, area, caption);
        }
        Drawn out{bitmap.ConvertToImage(), {}};
        // Samples one pixel per segment, 22.5 degrees apart on a circle of radius 25 about (100,
        // 90). Segment 0 is read at (100, 65) and segment 4, at 90 degrees, at (125, 90). The
        // cosine is subtracted because y grows downwards.
        for (int i = 0; i < 16; ++i) {
            const double theta = 22.5 * i * M_PI / 180.0;
            const int x = static_cast<int>(std::lround(100 + 25 * std::sin(theta)));
            const int y = static_cast<int>(std::lround(90 - 25 * std::cos(theta)));
            const wxColour c(out.image.GetRed(x, y), out.image.GetGreen(x, y), out.image.GetBlue(x, y));
            // A sample must be exactly one of the two colours, so a ring that moved or changed
            // size fails here and is not taken for unlit.
            EXPECT_TRUE(c == litColour || c == *wxWHITE) << "segment " << i;
            out.lit.push_back(c == litColour);
        }
        return out;
    }

    // White pixels (text) within the box.
    static int whiteIn(const wxImage& image, const wxRect& box)
    {
        // Red above 140 tells text from the background, whose red is 58. Lit segments have 186 and
        // would count as well, so the box must keep clear of the ring.
        int count = 0;
        for (int y = box.y; y < box.GetBottom(); ++y)
            for (int x = box.x; x < box.GetRight(); ++x)
                count += image.GetRed(x, y) > 140;
        return count;
    }

    wxFrame* owner = nullptr;
    std::unique_ptr<Loader> loader;
};

std::vector<bool> firstLit(int count)
{
    // The count must lie between 0 and 16, as the index is not checked.
    std::vector<bool> lit(16, false);
    for (int i = 0; i < count; ++i)
        lit[i] = true;
    return lit;
}

// The corners of this box are about 16 pixels from the centre, inside the circle of radius 25 on
// which the segments are sampled. The box below ends above y = 60, over the top segment's sample
// at y = 65.
const wxRect centre(86, 83, 28, 14);
const wxRect aboveRing(40, 20, 120, 40);

}  // namespace

TEST_F(LoaderTest, PercentLightsSegmentsUpToIt)
{
    struct Case { int percent; int lit; };
    // The rows fit a step of 6 percent, with segment i lit from 6 * i percent on. So 89 reaches
    // segment 14, which starts at 84, and lights 15; 90 reaches segment 15 and lights all 16.
    for (const Case& c : {Case{0, 1}, Case{6, 2}, Case{89, 15}, Case{90, 16}, Case{100, 16}}) {
        const Drawn drawn = draw(c.percent);
        EXPECT_EQ(drawn.lit, firstLit(c.lit)) << c.percent << "%";
        EXPECT_GT(whiteIn(drawn.image, centre), 5) << "text of " << c.percent << "%";
        EXPECT_EQ(drawn.image.GetRed(12, 12), 58) << "background";
    }
}

TEST_F(LoaderTest, BusyModeRunsOneSegmentClockwise)
{
    // The loader keeps its position from one draw to the next. The seventeenth call shows it
    // wrapping round to segment 0.
    for (int call = 0; call < 17; ++call) {
        const Drawn drawn = draw(-1);
        std::vector<bool> expected(16, false);
        expected[call % 16] = true;
        EXPECT_EQ(drawn.lit, expected) << "call " << call;
        EXPECT_EQ(whiteIn(drawn.image, centre), 0);
    }
}

TEST_F(LoaderTest, AboveHundredLightsAllAndStillAdvances)
{
    const Drawn full = draw(150);
    EXPECT_EQ(full.lit, firstLit(16));
    EXPECT_EQ(whiteIn(full.image, centre), 0);
    // The draw at 150 took position 0 although it lit the whole ring, so the next busy draw shows
    // segment 1.
    std::vector<bool> second(16, false);
    second[1] = true;
    EXPECT_EQ(draw(-1).lit, second);
}

TEST_F(LoaderTest, CaptionStandsAboveTheRingOnlyWhenGiven)
{
    EXPECT_EQ(whiteIn(draw(40).image, aboveRing), 0);
    EXPECT_GT(whiteIn(draw(40, "Waveform is loading").image, aboveRing), 20);
}

TEST_F(LoaderTest, TicksRepaintTheOwner)
{
    // The count lives as long as the handler: the frame goes only at the
    // toolkit's next idle time, after this test.
    auto paints = std::make_shared<int>(0);
    // A copy for the handler, which may still run when the fixture and its owner member are gone.
    wxFrame* frame = owner;
    owner->Bind(wxEVT_PAINT, [paints, frame](wxPaintEvent&) { wxPaintDC dc(frame); ++*paints; });
    owner->Show();
    // Waits for the first paint, so that showing the frame is less likely to be counted as the
    // timer's work.
    mireltest::pumpUntil([&] { return *paints > 0; });
    const int before = *paints;
    loader->Start(30);
    EXPECT_TRUE(mireltest::pumpUntil([&] { return *paints >= before + 3; }));
    loader->Stop();
}
