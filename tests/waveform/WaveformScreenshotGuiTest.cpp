// What the view looks like with recorded speech, a selection and the cursor
// at the closest, the loaded and the widest zoom: saved as PNG files for a
// person to look at, with a few checks that the picture is complete.
#include "WaveformFixture.h"

#include "support/ScreenGrab.h"


using namespace wavetest;
using controltest::pixel;

namespace {
class WaveformLook : public ViewTest {};
}  // namespace

TEST_F(WaveformLook, ScreenshotsAtThreeZoomLevels)
{
    const wxString sentence = media.file("sentence.wav");
    const wxString speech = media.file("speech.wav");
    ASSERT_TRUE(shell("espeak-ng -s 150 -w " + quoted(sentence)
                      + " 'Good morning. Thank you for coming in today. Could you tell me, in your own"
                        " words, how the project started, and who was involved at the beginning?'"));
    std::string pieces;
    for (int i = 0; i < 14; ++i)
        pieces += quoted(sentence) + " ";
    ASSERT_TRUE(shell("sox " + pieces + quoted(speech) + " norm -3"));
    ASSERT_TRUE(loadAndWait(speech));
    view->setMaxTime(140000);
    view->setCurTime(70000);

    // A selection dragged over two seconds left of the cursor.
    controltest::pressAt(view, wxPoint(250, 60));
    view->setCurTime(view->getModel().posToTime(250));
    controltest::moveTo(view, wxPoint(330, 60));
    controltest::release();
    view->setCurTime(view->getSelectionEnd() + 2500);

    struct Step {
        const char* name;
        int clicksIn, clicksOut;
    } steps[] = {{"waveform-zoom-0.1.png", 1, 0}, {"waveform-zoom-0.2.png", 0, 1},
                 {"waveform-zoom-1.0.png", 0, 8}};
    for (const Step& step : steps) {
        for (int i = 0; i < step.clicksIn; ++i)
            view->zoomIn();
        for (int i = 0; i < step.clicksOut; ++i)
            view->zoomOut();
        controltest::moveTo(view, wxPoint(600, 40));  // the hover label
        const wxImage image = mireltest::grabScreen(wxRect(view->GetScreenPosition(), view->GetSize()));
        ASSERT_TRUE(mireltest::saveScreen(image, step.name));
        int cursorPixels = 0, peakPixels = 0;
        for (int y = 14; y < 121; ++y)
            for (int x = 2; x < 858; ++x) {
                if (pixel(image, x, y) == wxColour(239, 8, 8))
                    ++cursorPixels;
                if (pixel(image, x, y) == wxColour(141, 141, 141))
                    ++peakPixels;
            }
        EXPECT_GT(cursorPixels, 80) << step.name;
        EXPECT_GT(peakPixels, 2000) << step.name;
    }
}
