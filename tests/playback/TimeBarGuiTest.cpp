// The time bar, the time display and the control bar: what they draw, what a
// click or a drag on the bar posts, and how the control bar folds.
#include "playback/MediaControlBar.h"
#include "playback/MediaSlider.h"
#include "playback/MediaTimeCtrl.h"

#include "../controls/ControlTestKit.h"
#include "support/ScreenGrab.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include "app/Drawing.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/images.h"
#include "controls/BitmapButton.h"

namespace {

using controltest::HostFrame;
using mireltest::pumpFor;

// Draws the bar into a picture off the screen, with a pointer position of the caller's choice, so
// the result does not depend on the real mouse.
wxImage drawBar(MediaSlider& bar, const wxSize& size, const wxPoint& pointer)
{
    wxBitmap bitmap(size, 24);
    {
        // The inner block ends the memory DC before the conversion: a bitmap should not be read
        // while it is still selected into a DC.
        wxMemoryDC dc(bitmap);
        bar.draw(dc, size, pointer);
    }
    return bitmap.ConvertToImage();
}

wxColour at(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A range and not one colour, because the played part is shaded from top to bottom.
bool orange(const wxColour& c)
{
    return c.Red() > 200 && c.Green() > 60 && c.Green() < 180 && c.Blue() < 60;
}

// Columns where two pictures differ.
std::pair<int, int> differingColumns(const wxImage& a, const wxImage& b)
{
    // Gives the first and last differing column, or -1 for both when the pictures match. The size
    // is taken from the first picture, so the second must be at least as large.
    int first = -1, last = -1;
    for (int x = 0; x < a.GetWidth(); ++x)
        for (int y = 0; y < a.GetHeight(); ++y)
            if (at(a, x, y) != at(b, x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                // One differing pixel settles the column, so the rest of its rows are skipped.
                break;
            }
    return {first, last};
}

// A bar 600 pixels wide and 28 high inside a host that records events. With a length of 120000 ms
// each pixel is worth 200 ms, which the expected times below rest on.
class TimeBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        controltest::ensureImages();
        frame = new HostFrame(wxSize(600, 120));
        bar = new MediaSlider(frame->host, ID_MEDIA_SLIDER);
        bar->SetSize(0, 20, 600, 28);
        controltest::showAndSettle(frame);
        // Drops what was recorded while the window came up, so that tests see just their own
        // events.
        frame->host->clear();
    }
    void TearDown() override
    {
        controltest::parkPointer();
        frame->Destroy();
        pumpFor(20);
    }
    std::vector<long> postedTimes()
    {
        // Lets waiting events arrive before they are read. The record is emptied afterwards, so
        // each call returns the times posted since the one before.
        pumpFor(30);
        std::vector<long> times;
        for (const controltest::Recorded& r : frame->host->events)
            if (r.type == MIREL_EVT_MESSAGE && r.id == ID_MEDIA_SLIDER) {
                EXPECT_EQ(r.text, "Value changed by User");
                times.push_back(r.extra);
            }
        frame->host->clear();
        return times;
    }
    HostFrame* frame = nullptr;
    MediaSlider* bar = nullptr;
};

TEST_F(TimeBarTest, IsTwentyEightPixelsHigh)
{
    EXPECT_EQ(bar->GetSize().y, 28);
    // Equal least and greatest heights keep a sizer from stretching the bar.
    EXPECT_EQ(bar->GetMinSize().y, 28);
    EXPECT_EQ(bar->GetMaxSize().y, 28);
}

TEST_F(TimeBarTest, GroovePlayedPartAndKnob)
{
    const wxSize size(600, 28);
    const wxPoint away(-50, -50);
    // No length is set yet, so this shows the bare groove with the knob at the left end. It serves
    // as the reference for the pictures below.
    const wxImage empty = drawBar(*bar, size, away);
    EXPECT_EQ(at(empty, 300, 13), wxColour(40, 40, 40));
    EXPECT_EQ(at(empty, 300, 9), wxColour(27, 27, 27));   // the groove's frame, top
    EXPECT_EQ(at(empty, 300, 17), wxColour(27, 27, 27));  // and bottom
    EXPECT_NE(at(empty, 300, 5), wxColour(40, 40, 40));   // the tile above it
    EXPECT_NE(at(empty, 5, 13), wxColour(40, 40, 40));    // the knob at the left end

    bar->setMaxTime(120000);
    bar->setCurTime(60000);
    const wxImage half = drawBar(*bar, size, away);
    // The fill takes rows 10 to 16, between the frame lines at 9 and 17. Half the time fills half
    // the width, so column 150 is well inside it.
    for (int y = 10; y <= 16; ++y)
        EXPECT_TRUE(orange(at(half, 150, y))) << "y " << y << " " << at(half, 150, y);
    EXPECT_FALSE(orange(at(half, 150, 9)));
    EXPECT_FALSE(orange(at(half, 150, 17)));
    // Lighter at the top of the played part than at its bottom.
    EXPECT_GT(at(half, 150, 10).Green(), at(half, 150, 16).Green());
    EXPECT_EQ(at(half, 320, 13), wxColour(40, 40, 40));
    // The knob covers 295..306.
    EXPECT_NE(at(half, 300, 13), at(empty, 300, 13));
    // Column 290 lies just left of the knob and must still show the plain fill.
    EXPECT_EQ(at(half, 290, 13), at(half, 150, 13));

    bar->setCurTime(500000);  // beyond the end: full bar, knob at the right end
    // 500000 of 120000 ms would fill 2500 pixels. The knob stops at 588 all the same, so it covers
    // column 594, which was bare groove at half time.
    const wxImage over = drawBar(*bar, size, away);
    EXPECT_TRUE(orange(at(over, 580, 13)));
    EXPECT_NE(at(over, 594, 13), at(half, 594, 13));
}

TEST_F(TimeBarTest, HoverLabelBesideThePointerOverTheGrooveOnly)
{
    bar->setMaxTime(120000);
    const wxSize size(600, 28);
    const wxImage plain = drawBar(*bar, size, wxPoint(-50, -50));
    // The label is the one thing that differs from the plain picture, so the first differing
    // column is its left edge: 100 + 10 = 110. Near the right end it flips to 560 - 65 = 495.
    const auto right = differingColumns(plain, drawBar(*bar, size, wxPoint(100, 12)));
    EXPECT_EQ(right.first, 110);
    const auto left = differingColumns(plain, drawBar(*bar, size, wxPoint(560, 12)));
    EXPECT_EQ(left.first, 495);
    EXPECT_LT(left.second, 600);
    // Just above and below the groove, and at both ends of the bar, the picture must equal the
    // plain one.
    for (const wxPoint& off : {wxPoint(100, 9), wxPoint(100, 18), wxPoint(0, 12), wxPoint(600, 12)})
        EXPECT_EQ(differingColumns(plain, drawBar(*bar, size, off)).first, -1) << off.x << "," << off.y;
    // The label's plate is orange and holds white text.
    const wxImage label = drawBar(*bar, size, wxPoint(100, 12));
    // Counts nearly white pixels in the label's area. A low bar of 10 proves that there is text
    // without tying the test to a font.
    int white = 0;
    for (int x = 110; x < 170; ++x)
        for (int y = 3; y < 20; ++y)
            white += at(label, x, y).Red() > 230 && at(label, x, y).Green() > 230 && at(label, x, y).Blue() > 230;
    EXPECT_GT(white, 10);
}

TEST_F(TimeBarTest, ClickPostsTheTimeUnderThePointer)
{
    controltest::clickAt(bar, wxPoint(300, 13));
    // With no length there is no time to work out, so the click posts nothing.
    EXPECT_TRUE(postedTimes().empty());  // nothing loaded yet
    bar->setMaxTime(120000);
    controltest::clickAt(bar, wxPoint(300, 13));
    EXPECT_EQ(postedTimes(), std::vector<long>{60000});
    controltest::clickAt(bar, wxPoint(599, 13));
    EXPECT_EQ(postedTimes(), std::vector<long>{119800});
    // The bar shows the time once its owner sets it.
    EXPECT_EQ(bar->getCurTime(), 119800);
}

TEST_F(TimeBarTest, DragPostsAtEveryMotionAndHoverPostsNothing)
{
    bar->setMaxTime(120000);
    controltest::moveTo(bar, wxPoint(50, 13));
    controltest::moveTo(bar, wxPoint(80, 13));
    EXPECT_TRUE(postedTimes().empty());
    controltest::pressAt(bar, wxPoint(100, 13));
    controltest::moveTo(bar, wxPoint(200, 13));
    controltest::moveTo(bar, wxPoint(400, 13));
    controltest::release();
    const std::vector<long> times = postedTimes();
    // Press, motion and release each post, but how many motion events arrive may vary. So the test
    // asks for at least three times and checks the last two: 400 of 600 pixels is 80000 ms.
    ASSERT_GE(times.size(), 3u);
    EXPECT_EQ(times[times.size() - 2], 80000);
    EXPECT_EQ(times.back(), 80000);  // the release where the drag ended
}

TEST_F(TimeBarTest, HoverLabelGoesWhenThePointerLeaves)
{
    bar->setMaxTime(120000);
    bar->setCurTime(30000);
    // Drawn after the times are set, so the screen can differ from it by the label alone.
    const wxImage bare = drawBar(*bar, wxSize(600, 28), wxPoint(-50, -50));
    // The screen as it stands, with no repaint asked for: only the bar's own
    // handling of the pointer changes it.
    const auto labelShown = [&] {
        return differingColumns(mireltest::grabWindow(bar), bare).first != -1;
    };
    controltest::moveTo(bar, wxPoint(200, 13));
    ASSERT_TRUE(mireltest::pumpUntil(labelShown, 10000));
    // The bar ends at row 48 of the host, so row 100 is clear of it.
    controltest::moveTo(frame->host, wxPoint(200, 100));
    EXPECT_TRUE(mireltest::pumpUntil([&] { return !labelShown(); }, 10000));
}

TEST_F(TimeBarTest, ScreenshotOfBarAndDisplay)
{
    // As the editor area holds them: on its tiled dark background.
    auto* area = new wxFrame(nullptr, wxID_ANY, "time bar", wxPoint(40, 200), wxSize(600, 70));
    auto* panel = new wxPanel(area);
    // Leaves the background to the paint handler, so it is not erased first.
    panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    panel->Bind(wxEVT_PAINT, [panel](wxPaintEvent&) {
        wxPaintDC dc(panel);
        tileBitmap(dc, wxRect(panel->GetClientSize()), wxBitmap(*images->dark_bg));
    });
    auto* timeBar = new MediaSlider(panel, ID_MEDIA_SLIDER);
    auto* display = new MediaTimeCtrl(panel, ID_TIME_DISPLAY, wxColour(30, 30, 30),
                                      new wxBitmap(*images->dark_bg));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(timeBar, 0, wxEXPAND | wxTOP, 4);
    sizer->Add(display, 0, wxALIGN_CENTER | wxTOP, 8);
    panel->SetSizer(sizer);
    controltest::showAndSettle(area);
    // This sets the field directly, so a repaint has to be asked for.
    display->curTime = 3723400;
    display->Refresh();
    timeBar->setMaxTime(600000);
    timeBar->setCurTime(240000);
    controltest::moveTo(timeBar, wxPoint(400, 13));
    pumpFor(200);
    const wxImage shot = controltest::grab(panel);
    mireltest::saveScreen(shot, "timebar.png");
    // The label stands over the groove right of the pointer.
    EXPECT_TRUE(orange(at(shot, 415, 4 + 13)));
    area->Destroy();
}

// ---- the time display

wxImage drawDisplay(MediaTimeCtrl& display, long time, const wxSize& size = wxSize(150, 20))
{
    // The time is set first because draw takes it from the display and not as an argument.
    display.curTime = time;
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        display.draw(dc, size);
    }
    return bitmap.ConvertToImage();
}

TEST_F(TimeBarTest, TimeDisplayCentresTheTimeOnItsBackground)
{
    auto* plain = new MediaTimeCtrl(frame->host, ID_TIME_DISPLAY, wxColour(20, 60, 90), nullptr);
    EXPECT_EQ(plain->GetSize(), wxSize(150, 20));
    const wxImage image = drawDisplay(*plain, 3723400);
    EXPECT_EQ(at(image, 1, 1), wxColour(20, 60, 90));
    EXPECT_EQ(at(image, 148, 18), wxColour(20, 60, 90));
    // Finds the outer columns of the figures. The background's red is 20, so a red above 200 can
    // come from the text alone.
    int left = 150, right = -1;
    for (int x = 0; x < 150; ++x)
        for (int y = 0; y < 20; ++y)
            if (at(image, x, y).Red() > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    // The middle may be off by 3 pixels, as glyphs do not fill their cells evenly.
    EXPECT_NEAR((left + right) / 2.0, 75, 3);
    EXPECT_GT(right - left, 60);  // 18-point figures
    EXPECT_NE(differingColumns(image, drawDisplay(*plain, 0)).first, -1);

    auto* tiled = new MediaTimeCtrl(frame->host, ID_TIME_DISPLAY, wxColour(20, 60, 90),
                                    new wxBitmap(*images->dark_bg));
    const wxImage onTile = drawDisplay(*tiled, 0);
    // With a tile given, the tile covers the plain colour even in the corner.
    EXPECT_NE(at(onTile, 0, 0), wxColour(20, 60, 90));
}

TEST_F(TimeBarTest, TheDisplayOnScreenIsWhatItDraws)
{
    // The display keeps its background as a picture and draws each time
    // over it: the screen must show the whole drawing, time after time and
    // after a change of size.
    auto* display = new MediaTimeCtrl(frame->host, ID_TIME_DISPLAY, wxColour(20, 60, 90),
                                      new wxBitmap(*images->dark_bg));
    display->SetPosition(wxPoint(20, 60));
    struct Step {
        long time;
        wxSize size;
    };
    // The first two steps differ by a tenth of a second, so leftovers of the old figure would
    // show. The fourth changes size and time together, and the last draws again at the new size.
    const Step steps[] = {{3723400, wxSize(150, 20)}, {3723500, wxSize(150, 20)}, {5999900, wxSize(150, 20)},
                          {12345600, wxSize(190, 30)}, {0, wxSize(190, 30)}};
    for (const Step& step : steps) {
        display->SetSize(step.size);
        display->setCurTime(step.time);
        display->Refresh();
        // Drawn by a display that has drawn nothing before.
        auto* fresh = new MediaTimeCtrl(frame->host, ID_TIME_DISPLAY, wxColour(20, 60, 90),
                                        new wxBitmap(*images->dark_bg));
        // Hidden, so that it cannot cover the display being grabbed.
        fresh->Hide();
        const wxImage drawn = drawDisplay(*fresh, step.time, step.size);
        fresh->Destroy();
        EXPECT_TRUE(mireltest::pumpUntil(
            [&] {
                const wxImage shown = controltest::grab(display);
                // The size is compared first: until the resize has taken effect the grab may be
                // smaller, and the pixel comparison would read outside it.
                return shown.GetSize() == step.size && differingColumns(shown, drawn).first == -1;
            },
            10000))
            << step.time;
    }
}

// ---- the control bar

TEST_F(TimeBarTest, ControlBarFoldsFromItsHandleAndForwardsEveryClick)
{
    auto* controls = new MediaControlBar(frame->host, wxSize(32, 8));
    int forwarded = 0;
    // Mouse events do not travel up to a parent by themselves, so a count here means that the
    // control bar passed the click on.
    frame->host->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++forwarded; });
    auto click = [&](int x, int y) {
        // The click is made by hand and handled at once, without the real pointer.
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(controls);
        down.m_x = x;
        down.m_y = y;
        controls->GetEventHandler()->ProcessEvent(down);
        pumpFor(20);
    };
    EXPECT_TRUE(controls->isCollapsed());
    click(16, 4);
    EXPECT_FALSE(controls->isCollapsed());
    // Unfolding from the middle of the handle keeps the width of 32 and grows the height from 8 to
    // 72.
    EXPECT_EQ(controls->GetSize(), wxSize(32, 72));
    click(16, 4);
    EXPECT_TRUE(controls->isCollapsed());
    EXPECT_EQ(controls->GetSize(), wxSize(32, 8));
    // Neither the handle's left edge nor a point below the folded bar unfolds it, yet both clicks
    // are forwarded, which makes four in all.
    click(0, 4);
    click(16, 30);
    EXPECT_TRUE(controls->isCollapsed());
    EXPECT_EQ(forwarded, 4);

    // The button's selected look follows the playing state that the owner sets, in both
    // directions.
    controls->setIsPlaying(true);
    EXPECT_TRUE(controls->getPlayPauseButton()->isSelected());
    controls->setIsPlaying(false);
    EXPECT_FALSE(controls->getPlayPauseButton()->isSelected());
}

}  // namespace
