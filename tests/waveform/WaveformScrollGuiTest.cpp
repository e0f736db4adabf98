// The view following playback keeps the picture it painted and moves it with
// the scrolling wave, painting only what moved in from the ends and what
// changed around the cursor, the selection's edges and the overview. What
// the screen shows then must be what painting the whole view shows.
#include "WaveformFixture.h"

#include "support/ScreenGrab.h"

#include <wx/frame.h>

#include <functional>

using namespace wavetest;

namespace {

class WaveformScroll : public ViewTest {
protected:
    // What the screen shows of the view, without repainting it first.
    wxImage screen() const
    {
        return mireltest::grabScreen(wxRect(view->ClientToScreen(wxPoint(0, 0)), view->GetClientSize()));
    }
    // What the screen shows of the view once two grabs in a row agree.
    wxImage steadyShot()
    {
        wxImage last = screen();
        for (wxStopWatch watch; watch.Time() < 10000;) {
            mireltest::pumpFor(30);
            wxImage now = screen();
            if (differing(now, last) == 0)
                return now;
            last = now;
        }
        return last;
    }
    static int differing(const wxImage& a, const wxImage& b)
    {
        if (a.GetSize() != b.GetSize())
            return -1;
        int count = 0;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x)
                count += controltest::pixel(a, x, y) != controltest::pixel(b, x, y);
        return count;
    }
    // Painted as a whole: what the kept picture must have shown.
    wxImage wholeRepaint()
    {
        view->Refresh(false);
        EXPECT_TRUE(mireltest::pumpUntil([&] { return view->painted(); }, 10000));
        return steadyShot();
    }
    // Four minutes of noise, loaded and shown at the loaded zoom.
    bool loadTalk()
    {
        const wxString path = noiseMp3(media.path(), "talk.mp3", 240);
        if (path.empty() || !loadAndWait(path, 60000) || view->getLoadState() != 100)
            return false;
        view->setMaxTime(240000);
        return true;
    }
    // Playback goes on by 40 ms a tick, each painted before the next, as
    // the program's ticks are on a quiet machine.
    void play(int32_t& time, int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            time += 40;
            view->setCurTime(time);
            ASSERT_TRUE(mireltest::pumpUntil([&] { return view->painted(); }, 10000));
        }
    }
};

}  // namespace

TEST_F(WaveformScroll, TheMovedPictureEqualsAWholeRepaint)
{
    ASSERT_TRUE(loadTalk());
    // Off the columns' grid: the selection's edges then move a tick apart from
    // the picture.
    int32_t time = 60020;
    view->setCurTime(time);

    // A selection right of the cursor, made as the user makes it: the
    // press seeks there, and playback goes on from it.
    controltest::pressAt(view, wxPoint(420, 60));
    mireltest::pumpFor(50);
    for (const controltest::Recorded& message : messages())
        if (message.text == "Value changed by User")
            time = static_cast<int32_t>(message.extra);
    view->setCurTime(time);
    controltest::moveTo(view, wxPoint(600, 60));
    controltest::moveTo(view, wxPoint(840, 60));
    controltest::release();
    // The pointer leaves the view: no label at the pointer.
    controltest::parkPointer();
    mireltest::pumpFor(50);
    ASSERT_GE(view->getSelectionEnd(), 0);
    steadyShot();

    // Zoom 0.2: a column is 100 ms, so 150 ticks scroll the wave by 60
    // columns, one at a time, and the selection with it.
    const int32_t firstBefore = view->getModel().firstVisible();
    play(time, 150);
    EXPECT_GE(view->getModel().firstVisible() - firstBefore, 5900);
    const wxImage followed = steadyShot();
    EXPECT_EQ(differing(followed, wholeRepaint()), 0) << "after following playback";

    // A step back moves the picture the other way.
    time -= 2000;
    view->seekTo(time);
    ASSERT_TRUE(mireltest::pumpUntil([&] { return view->painted(); }, 10000));
    const wxImage stepped = steadyShot();
    EXPECT_EQ(differing(stepped, wholeRepaint()), 0) << "after a step back";

    // Less detail: a column is 150 ms, which the label's tenths do not
    // follow.
    view->zoomOut();
    ASSERT_TRUE(mireltest::pumpUntil([&] { return view->painted(); }, 10000));
    const int32_t zoomedBefore = view->getModel().firstVisible();
    play(time, 60);
    EXPECT_GE(view->getModel().firstVisible() - zoomedBefore, 600) << "a few columns";
    const wxImage zoomed = steadyShot();
    EXPECT_EQ(differing(zoomed, wholeRepaint()), 0) << "at zoom 0.3";
}

TEST_F(WaveformScroll, TheCursorMovingRepaintsAllOfItsLabelAtTheEdges)
{
    // Only the band around the cursor is painted anew as it moves; at the
    // view's ends the label stops at the edge while the cursor goes on
    // under it, and must still be painted whole and removed whole.
    ASSERT_TRUE(loadTalk());
    controltest::parkPointer();
    struct Case {
        int32_t from;
        int ticks;
        const char* where;
    } cases[] = {
        {0, 30, "from the start, the label held at the left edge"},
        {2000, 25, "leaving the left edge"},
        {237500, 60, "to the end, the label held at the right edge"},
    };
    for (const Case& c : cases) {
        int32_t time = c.from;
        view->seekTo(time);
        ASSERT_TRUE(mireltest::pumpUntil([&] { return view->painted(); }, 10000));
        steadyShot();
        const int32_t first = view->getModel().firstVisible();
        play(time, c.ticks);
        EXPECT_EQ(view->getModel().firstVisible(), first) << c.where << ": the wave stood still";
        const wxImage moved = steadyShot();
        EXPECT_EQ(differing(moved, wholeRepaint()), 0) << c.where;
    }
}

TEST_F(WaveformScroll, AfterACoverOrANewSizeTheViewEqualsAWholeRepaint)
{
    // The painted view is kept where the window's pixels are and moved there
    // with the wave: what a cover leaves to be shown again, and a new size,
    // must come from a copy that followed every scroll.
    ASSERT_TRUE(loadTalk());
    controltest::parkPointer();
    int32_t time = 60000;
    view->seekTo(time);
    ASSERT_TRUE(mireltest::pumpUntil([&] { return view->painted(); }, 10000));

    // A window of a colour the view never shows lies over it while the wave
    // scrolls under it by a dozen columns, and goes.
    const wxColour coverColour(0, 255, 0);
    auto playCovered = [&] {
        auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", view->GetScreenPosition(), view->GetSize(),
                                  wxBORDER_NONE | wxFRAME_NO_TASKBAR);
        cover->SetBackgroundColour(coverColour);
        cover->Show();
        const wxPoint middle(view->GetClientSize().x / 2, 60);
        ASSERT_TRUE(mireltest::pumpUntil([&] { return controltest::pixel(screen(), middle.x, middle.y) == coverColour; }, 10000));
        play(time, 30);
        cover->Destroy();
        const wxRect all(view->GetClientSize());
        ASSERT_TRUE(mireltest::pumpUntil([&] { return countOf(screen(), all, coverColour) == 0; }, 10000));
    };
    auto resize = [&](int width) {
        view->SetSize(wxSize(width, view->GetSize().y));
        ASSERT_TRUE(mireltest::pumpUntil([&] { return view->painted() && screen().GetWidth() == width; }, 10000));
        play(time, 30);
    };
    struct Case {
        const char* what;
        std::function<void()> disturb;
    } cases[] = {
        {"covered while scrolling, then shown again", playCovered},
        {"wider", [&] { resize(880); }},
        {"narrower", [&] { resize(600); }},
    };
    for (const Case& c : cases) {
        play(time, 30);
        c.disturb();
        play(time, 30);
        const wxImage shown = steadyShot();
        EXPECT_EQ(differing(shown, wholeRepaint()), 0) << c.what;
        // The view's right end is painted too: the surround beside the frame.
        EXPECT_EQ(controltest::pixel(shown, shown.GetWidth() - 1, 60), surround) << c.what;
    }
}
