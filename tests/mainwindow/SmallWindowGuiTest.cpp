// A small window keeps the editor readable: the bottom bar gives way first
// (its waveform shrinks, then it folds) so that the editor keeps five lines of
// its font wherever the window has room for them, the side bar narrows for the
// tool bar, and what a window too small even for that cuts is the editor
// area's lower and right part, never the tool bar squeezed. The bars' stored
// states stay, and a large window gives the waveform its height back.
// Squeezed widgets fail the test by themselves (the test programs' log writer
// fails on the toolkit's warnings about them).
#include "MainWindowFixture.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "controls/HidingBar.h"
#include "editor/TextPanel.h"
#include "playback/MediaSlider.h"
#include "playback/Waveform.h"

#include <wx/sizer.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using mainwindowtest::crowding;
using mainwindowtest::screenRect;
using mireltest::pumpUntil;

// What the bottom bar shows at a window size.
enum class Bottom { Full, Shrunk, Folded, Any };

struct WindowCase {
    wxSize size;
    Bottom bottom;
};

class SmallWindowTest : public MainWindowTest {
protected:
    TextPanel* editor() const { return frame->getEditor(); }
    HidingBar* bottomBar() const { return frame->getBar(EdgeBar::Bottom); }
    Waveform* waveform() const { return frame->getWaveform(); }

    // The height of the editor's lines and the text's top margin, from its
    // own layout of the first line.
    void measureLines()
    {
        editor()->LayoutContent();
        wxRect caret;
        ASSERT_TRUE(editor()->GetCaretPositionForIndex(0, caret));
        lineHeight = caret.height;
        textTop = caret.y;
        ASSERT_GT(lineHeight, 5);
    }

    // The rows of the editor's client area that lie inside the frame's.
    int visibleEditorHeight() const
    {
        const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
        const wxRect text(editor()->GetScreenPosition(), editor()->GetClientSize());
        return text.Intersects(client) ? text.Intersect(client).height : 0;
    }

    int wholeLines() const { return (visibleEditorHeight() - textTop) / lineHeight; }

    Bottom bottomState() const
    {
        if (bottomBar()->GetSize().y == 0)
            return Bottom::Folded;
        return waveform()->GetSize().y < Waveform::FULL_HEIGHT ? Bottom::Shrunk : Bottom::Full;
    }

    std::string describe() const
    {
        std::ostringstream text;
        text << "window " << frame->GetClientSize().x << "x" << frame->GetClientSize().y << ": the editor shows "
             << visibleEditorHeight() << " px (" << wholeLines() << " lines of " << lineHeight
             << " px), the bottom bar " << bottomBar()->GetSize().y << " px, the waveform "
             << waveform()->GetSize().y << " px"
             << (zoomButtonsInTheStrip() ? "" : ", its zoom buttons out of its strip");
        return text.str();
    }

    bool resizeTo(const wxSize& size)
    {
        frame->SetClientSize(size);
        return pumpUntil([&] { return frame->GetClientSize() == size; }, 10000);
    }

    // Faults of the tool bar and time bar (the editor area's windows above
    // the editor): one squeezed below its least size, out of the part of the
    // editor area the window shows, or over another; and of the main panel's
    // parts: two over each other.
    std::vector<std::string> crowdingFaults() const
    {
        wxWindow* area = editor()->GetParent();
        std::vector<wxWindow*> tools;
        std::vector<std::string> faults;
        for (wxWindow* child : area->GetChildren()) {
            if (child == editor() || !child->IsShown() || child->GetPosition().y >= editor()->GetPosition().y)
                continue;
            tools.push_back(child);
            const wxSize size = child->GetSize(), least = child->GetEffectiveMinSize();
            if (size.x < least.x || size.y < least.y)
                faults.push_back("the tool bar: " + mireltest::utf8(child->GetName()) + " squeezed to " +
                                 std::to_string(size.x) + "x" + std::to_string(size.y));
        }
        tools.push_back(editor());
        const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
        for (const std::string& fault : crowding(tools, screenRect(area).Intersect(client), "the tool bar"))
            faults.push_back(fault);
        wxWindow* main = frame->getMainPanel();
        const std::vector<wxWindow*> parts(main->GetChildren().begin(), main->GetChildren().end());
        for (const std::string& fault : crowding(parts, screenRect(main), "the window's parts"))
            faults.push_back(fault);
        return faults;
    }

    // The zoom buttons stand in the waveform's overview strip, its lowest 30
    // rows.
    bool zoomButtonsInTheStrip() const
    {
        auto* zoomIn = wxWindow::FindWindowById(ID_WAVE_ZOOM_IN, waveform());
        const wxRect strip(0, waveform()->GetSize().y - 30, waveform()->GetSize().x, 30);
        return zoomIn && strip.Contains(wxRect(zoomIn->GetPosition(), zoomIn->GetSize()));
    }

    // Each size in turn: the editor's five lines, the bottom bar as the case
    // says, and the tool bar whole.
    void expectFits(const std::vector<WindowCase>& cases, const std::string& state)
    {
        for (const WindowCase& c : cases) {
            const std::string name = state + ", " + std::to_string(c.size.x) + "x" + std::to_string(c.size.y);
            ASSERT_TRUE(resizeTo(c.size)) << name;
            const bool fits = pumpUntil([&] {
                return wholeLines() >= 5 && (c.bottom == Bottom::Any || bottomState() == c.bottom) &&
                       crowdingFaults().empty() && (bottomState() == Bottom::Folded || zoomButtonsInTheStrip());
            });
            EXPECT_TRUE(fits) << name << ": " << describe();
            for (const std::string& fault : crowdingFaults())
                ADD_FAILURE() << name << ": " << fault;
            // The waveform shrinks only as far as the editor's lines need.
            if (bottomState() == Bottom::Shrunk) {
                EXPECT_EQ(wholeLines(), 5) << name << ": " << describe();
            }
            EXPECT_FALSE(bottomBar()->isHiding()) << name << ": the bar's own state changed";
        }
    }

    int lineHeight = 0;
    int textTop = 0;
};

// 800 x 600 and more leave the bottom bar its full height, 640 x 480 (two
// rows of tools) room for a lower waveform, 480 x 320 none for the bar.
const std::vector<WindowCase> kSizes = {
    {wxSize(1000, 500), Bottom::Any},    {wxSize(800, 600), Bottom::Full}, {wxSize(640, 480), Bottom::Shrunk},
    {wxSize(480, 320), Bottom::Folded}, {wxSize(1000, 700), Bottom::Full},
};

TEST_F(SmallWindowTest, TheBottomBarGivesWayFirstSoThatTheEditorKeepsFiveLines)
{
    build();
    measureLines();
    playMedia(mainwindowtest::toneWav());
    ASSERT_TRUE(pumpUntil([&] { return waveform()->getLoadState() == 100; }, 20000));
    expectFits(kSizes, "a recording loaded");
    // Back at a large size, all of the waveform again, in a bar as tall as
    // its panels. (A window manager answers the first size with less than
    // was asked for, in which the waveform is already lower.)
    EXPECT_EQ(waveform()->GetSize().y, Waveform::FULL_HEIGHT);
    EXPECT_EQ(bottomBar()->GetSize().y, bottomBar()->GetSizer()->CalcMin().y);

    // The side bar open: the editor keeps its width for the tool bar in two
    // rows, the bar takes what is left.
    click(ID_PREFERENCES);
    ASSERT_TRUE(pumpUntil([&] { return !frame->getBar(EdgeBar::Left)->isHiding(); }));
    expectFits(kSizes, "the settings open");
    EXPECT_EQ(frame->getBar(EdgeBar::Left)->GetSize().x, frame->getBar(EdgeBar::Left)->getExpandedWidth());

    // A text zoomed beyond the default 150 % needs more room for its five
    // lines.
    editor()->doZoom(2.0);
    measureLines();
    expectFits({{wxSize(800, 520), Bottom::Shrunk}, {wxSize(1000, 800), Bottom::Full}}, "the text zoomed to 200 %");
}

TEST_F(SmallWindowTest, AWindowTooLowForFiveLinesKeepsTheToolBarWholeAndCutsTheEditorAreaBelow)
{
    build();
    measureLines();
    // Both bars across give way; the editor keeps a line.
    ASSERT_TRUE(resizeTo(wxSize(460, 200)));
    EXPECT_TRUE(pumpUntil([&] {
        return bottomState() == Bottom::Folded && wholeLines() >= 1 && crowdingFaults().empty();
    })) << describe();
    for (const std::string& fault : crowdingFaults())
        ADD_FAILURE() << fault;
    // Smaller still, the window shows the editor area's upper left part: the
    // tool bar's first row keeps its place and size.
    wxWindow* load = wxWindow::FindWindowById(ID_LOAD, frame);
    ASSERT_NE(load, nullptr);
    const wxRect placed(load->GetPosition(), load->GetSize());
    ASSERT_TRUE(resizeTo(wxSize(240, 100)));
    EXPECT_TRUE(pumpUntil([&] { return editor()->GetSize().y > 0 && frame->getTimeBar()->GetSize().x > 0; }));
    EXPECT_EQ(wxRect(load->GetPosition(), load->GetSize()), placed);
    ASSERT_TRUE(resizeTo(wxSize(1000, 700)));
    EXPECT_TRUE(pumpUntil([&] { return bottomState() == Bottom::Full && wholeLines() >= 5; })) << describe();
}

TEST_F(SmallWindowTest, TheStoredLayoutAndSizeComeBackAtTheNextStart)
{
    build();
    click(ID_PREFERENCES);
    HidingBar* leftBar = frame->getBar(EdgeBar::Left);
    ASSERT_TRUE(pumpUntil([&] { return !leftBar->isHiding(); }));
    ASSERT_TRUE(resizeTo(wxSize(480, 320)));
    ASSERT_TRUE(pumpUntil([&] { return bottomState() == Bottom::Folded; })) << describe();
    const wxSize small = frame->GetSize();
    ASSERT_TRUE(closeWindow());
    // The bars gave way for the window's size; their own states are open.
    EXPECT_EQ(mainwindowtest::pref("SHOW_BAR_BOTTOM"), "1");
    EXPECT_EQ(mainwindowtest::pref("SHOW_BAR_LEFT"), "1");
    EXPECT_EQ(mainwindowtest::pref("PANEL_POS_WAVEFORM"), "bottom:0");
    const wxSize stored(std::stoi(mainwindowtest::pref("WINDOW_WIDTH")),
                        std::stoi(mainwindowtest::pref("WINDOW_HEIGHT")));
    EXPECT_EQ(stored, small);

    // The next start, from the preference file.
    ASSERT_TRUE(mainPrefs->Save());
    reloadSettings();
    build(stored);
    measureLines();
    leftBar = frame->getBar(EdgeBar::Left);
    EXPECT_EQ(frame->GetSize(), stored);
    EXPECT_FALSE(leftBar->isHiding());
    EXPECT_TRUE(pumpUntil([&] { return bottomState() == Bottom::Folded && wholeLines() >= 5; })) << describe();
    ASSERT_TRUE(resizeTo(wxSize(1000, 700)));
    EXPECT_TRUE(pumpUntil([&] { return bottomState() == Bottom::Full; })) << describe();
    EXPECT_EQ(waveform()->GetSize().y, Waveform::FULL_HEIGHT);
    EXPECT_EQ(leftBar->GetSize().x, leftBar->getExpandedWidth());
}

}  // namespace
