// The waveform view under real pointer input through the X server: clicks
// that seek, a dragged selection played to its end, the overview strip with
// and without Ctrl, the zoom buttons and the hover label. The test stands in
// for the main window: every seek it gets it hands back with setCurTime.
#include "WaveformFixture.h"

#include "app/Ids.h"
#include "app/Message.h"
#include "support/ScreenGrab.h"

#include <wx/filename.h>
#include <wx/uiaction.h>

using namespace wavetest;
using controltest::pixel;

namespace {

class WaveformMouse : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        const wxString path = silenceThenSquare(media.path(), "half.wav", 10);
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(loadAndWait(path));
        view->setMaxTime(20000);
        view->setCurTime(0);
    }
    // The view's messages since the last call; each seek is handed back
    // as the main window would.
    std::vector<controltest::Recorded> take()
    {
        std::vector<controltest::Recorded> got = messages();
        frame->host->clear();
        for (const auto& message : got) {
            EXPECT_EQ(message.id, ID_WAVEFORM);
            if (message.text == "Value changed by User")
                view->setCurTime(message.extra);
        }
        return got;
    }
    void ctrlClickAt(const wxPoint& at)
    {
        wxUIActionSimulator sim;
        sim.KeyDown(WXK_CONTROL);
        controltest::clickAt(view, at);
        sim.KeyUp(WXK_CONTROL);
        mireltest::pumpFor(30);
    }
};

}  // namespace

TEST_F(WaveformMouse, AClickInTheWaveAreaSeeksThere)
{
    controltest::clickAt(view, wxPoint(120, 60));
    auto got = take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "Value changed by User");
    EXPECT_EQ(got[0].extra, 12000) << "100 ms per pixel at zoom 0.2";
    EXPECT_EQ(view->getModel().cursorOffset(), 12000);
    EXPECT_EQ(pixel(shot(), 120, 40), cursor);

    controltest::clickAt(view, wxPoint(33, 5));  // the top margin counts as the wave area
    got = take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].extra, 3300);
}

TEST_F(WaveformMouse, ADraggedSelectionPlaysToItsEndThenPauses)
{
    controltest::pressAt(view, wxPoint(40, 60));
    take();  // the press seeks to 4000
    controltest::moveTo(view, wxPoint(60, 60));
    controltest::moveTo(view, wxPoint(80, 60));
    controltest::release();
    EXPECT_TRUE(take().empty()) << "dragging posts nothing";
    EXPECT_EQ(view->getSelectionStart(), 4000);
    EXPECT_EQ(view->getSelectionEnd(), 8000);

    const wxImage image = shot();
    EXPECT_EQ(pixel(image, 70, 40), selectionFill);
    EXPECT_EQ(pixel(image, 40, 40), selectionEdge);
    EXPECT_EQ(pixel(image, 80, 40), selectionEdge);
    EXPECT_NE(pixel(image, 81, 40), selectionFill);

    // Playback runs through it: at its end, back to its start and pause.
    for (int32_t t = 4000; t < 8000; t += 40)
        view->setCurTime(t);
    mireltest::pumpFor(20);
    EXPECT_TRUE(take().empty());
    view->setCurTime(8000);
    mireltest::pumpFor(20);
    auto got = take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].text, "Value changed by User");
    EXPECT_EQ(got[0].extra, 4000);
    EXPECT_EQ(got[1].text, "Pause");
    EXPECT_EQ(got[1].extra, 4000);
    mireltest::pumpFor(20);
    EXPECT_TRUE(take().empty()) << "once per run through the selection";
    EXPECT_EQ(view->getSelectionEnd(), 8000) << "the selection stays";

    // Ctrl keeps it on a click; a plain click clears it.
    ctrlClickAt(wxPoint(150, 60));
    EXPECT_EQ(view->getSelectionStart(), 4000);
    take();
    controltest::clickAt(view, wxPoint(150, 60));
    take();
    EXPECT_EQ(view->getSelectionStart(), -1);
    EXPECT_EQ(countOf(shot(), wxRect(20, 20, 300, 90), selectionFill), 0);
}

TEST_F(WaveformMouse, TheOverviewStripSeeksOrOnlyScrolls)
{
    // The overview is 200 columns wide for the 20 s: 100 ms per column.
    ctrlClickAt(wxPoint(100, 145));
    EXPECT_TRUE(take().empty()) << "Ctrl: only look elsewhere";
    EXPECT_TRUE(view->getModel().userScrolled());

    controltest::clickAt(view, wxPoint(100, 145));
    auto got = take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].extra, 10000);
    EXPECT_FALSE(view->getModel().userScrolled());
    EXPECT_EQ(pixel(shot(), 100, 145), cursor);
}

TEST_F(WaveformMouse, ZoomButtonsAndTheHoverLabel)
{
    wxWindow* in = view->FindWindow(ID_WAVE_ZOOM_IN);
    wxWindow* out = view->FindWindow(ID_WAVE_ZOOM_OUT);
    ASSERT_TRUE(in && out);
    EXPECT_GT(in->GetPosition().x, 720) << "right of the strip";
    EXPECT_EQ(out->GetRect().GetRight(), 860 - 90 - 1) << "left of the length label";

    const wxPoint middle(in->GetSize().x / 2, in->GetSize().y / 2);
    controltest::clickAt(in, middle);
    EXPECT_EQ(view->getModel().zoomTenths(), 1);
    controltest::clickAt(in, middle);
    EXPECT_EQ(view->getModel().zoomTenths(), 1) << "0.1 is the closest";
    EXPECT_GT(countOf(shot(), wxRect(250, 20, 50, 40), peaks), 100) << "tone from column 200 on";

    for (int i = 0; i < 11; ++i)
        controltest::clickAt(out, middle);
    EXPECT_EQ(view->getModel().zoomTenths(), 10);
    wxImage image = shot();
    EXPECT_GT(countOf(image, wxRect(25, 20, 10, 40), peaks), 100) << "tone from column 20 on";
    EXPECT_EQ(countOf(image, wxRect(5, 20, 10, 40), peaks), 0);
    EXPECT_TRUE(take().empty()) << "zooming posts nothing";

    controltest::moveTo(view, wxPoint(300, 60));
    image = shot();
    EXPECT_GT(countOf(image, wxRect(310, 57, 70, 20), labelOrange), 30) << "the hover label";
    controltest::parkPointer();
    image = shot();
    EXPECT_EQ(countOf(image, wxRect(310, 57, 70, 20), labelOrange), 0) << "gone with the pointer";
}
