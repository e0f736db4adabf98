// What the whole window looks like while a transcriber works: recorded
// speech with its waveform, a transcript with time stamps, the playback
// paused mid-way; once with the settings bar open. Saved as PNG files for a
// person to look at, with a few checks that the picture is complete.
#include "MainWindowFixture.h"

#include "app/Ids.h"
#include "controls/HidingBar.h"
#include "editor/TextPanel.h"
#include "playback/MediaDlg.h"
#include "playback/Waveform.h"
#include "support/ScreenGrab.h"


namespace {

using mireltest::pumpFor;
using mireltest::pumpUntil;

// Pixels of the colour in the rectangle of the image.
int countColour(const wxImage& image, const wxRect& area, const wxColour& colour)
{
    int n = 0;
    for (int y = area.y; y < area.GetBottom(); ++y)
        for (int x = area.x; x < area.GetRight(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                ++n;
    return n;
}

wxRect areaOf(wxWindow* window, wxWindow* frame)
{
    return wxRect(window->GetScreenPosition() - frame->GetScreenPosition(), window->GetSize());
}

TEST_F(MainWindowTest, ScreenshotsOfTheWindowAtWork)
{
    build(wxSize(1100, 640));
    playMedia(mainwindowtest::longSpeechWav());
    ASSERT_TRUE(pumpUntil([&] { return frame->getWaveform()->getLoadState() == 100; }, 8000));
    TextPanel* editor = frame->getEditor();
    editor->SetFocus();
    const std::pair<long, const char*> lines[] = {
        {400, "Interviewer: This is an interview about the town."},
        {2100, "Speaker: We talk about the market, the bread and the weather on a sunny day,"},
        {5300, "and the people who came to see it."},
        {16400, "Interviewer: And what did the people buy at the market?"},
        {19800, "Speaker: Fresh bread, mostly, and fruit from the farms around the town."},
    };
    for (const auto& line : lines) {
        editor->addTimeStamp(line.first, true);
        editor->WriteText(line.second);
        editor->Newline();
    }
    message(ID_MEDIA_SLIDER, "Value changed by User", 23200);
    frame->getPlayer()->Pause(false);
    ASSERT_TRUE(pumpUntil([&] { return !showsPlaying(); }, 3000));
    pumpFor(400);

    frame->Refresh();
    frame->Update();
    pumpFor(200);
    const wxImage shot = mireltest::grabWindow(frame);
    ASSERT_TRUE(mireltest::saveScreen(shot, "mainwindow.png"));
    // The waveform's peaks and cursor and the transcript's text are on the
    // screen.
    const wxRect wave = areaOf(frame->getWaveform(), frame);
    EXPECT_GT(countColour(shot, wave, wxColour(141, 141, 141)), 500) << "no waveform";
    EXPECT_GT(countColour(shot, wave, wxColour(239, 8, 8)), 50) << "no cursor";
    const wxRect text = areaOf(editor, frame);
    EXPECT_GT(countColour(shot, text, wxColour(0, 0, 0)), 300) << "no transcript text";

    click(ID_PREFERENCES);
    pumpFor(300);
    const wxImage settings = mireltest::grabWindow(frame);
    ASSERT_TRUE(mireltest::saveScreen(settings, "mainwindow-settings.png"));
    EXPECT_GT(frame->getBar(EdgeBar::Left)->GetSize().x, 300);
    // The playback panel, open as stored, shows its three sliders.
    EXPECT_GT(frame->getControlPanel()->getPlaybackPanel()->GetSize().y, 3 * 30);
}

}  // namespace
