// The main window stays painted whatever the user opens, folds or loads: one
// failed drawing of a single child (a bar folded to nothing, a panel squeezed
// to no height) leaves the cairo context of the whole window broken, and GTK
// then shows the tool bar, waveform and editor grey until the program ends.
// Each step is done with real input, then the tool bar, the waveform and the
// editor are read back from the screen. A drawing failure on standard error
// fails the test by itself (the test programs' log writer).
#include "MainWindowFixture.h"

#include "app/Ids.h"
#include "controls/BitmapButton.h"
#include "controls/HidingBar.h"
#include "controls/HidingPanel.h"
#include "controls/InputCtrl.h"
#include "controls/KeyPicker.h"
#include "editor/TextPanel.h"
#include "playback/MediaSlider.h"
#include "playback/MediaTimeCtrl.h"
#include "playback/Waveform.h"
#include "support/RealInput.h"
#include "support/ScreenGrab.h"

#include <wx/filename.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using mireltest::pumpFor;
using mireltest::pumpUntil;
using mainwindowtest::crowding;
using mainwindowtest::screenRect;

// What the part of the screen area that lies on the screen shows.
wxImage shotOf(wxRect area)
{
    area.Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    return area.IsEmpty() ? wxImage() : mireltest::grabScreen(area);
}

wxImage shotOf(wxWindow* window)
{
    return shotOf(wxRect(window->GetScreenPosition(), window->GetSize()));
}

// How many pixels of the window's screen area have the colour.
int pixelsOf(wxWindow* window, const wxColour& colour)
{
    const wxImage shot = shotOf(window);
    if (!shot.IsOk())
        return 0;
    int count = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            if (shot.GetRed(x, y) == colour.Red() && shot.GetGreen(x, y) == colour.Green() &&
                shot.GetBlue(x, y) == colour.Blue())
                ++count;
    return count;
}

// The share of the area's pixels darker than the light greys of a window
// GTK has given up drawing; 1 for an area off the screen (without a window
// manager, full screen grows the window past the screen's edges).
double darkShare(const wxRect& area)
{
    const wxImage shot = shotOf(area);
    if (!shot.IsOk())
        return 1;
    int dark = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            if (shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 300)
                ++dark;
    const int all = shot.GetWidth() * shot.GetHeight();
    return all > 0 ? static_cast<double>(dark) / all : 0;
}

// A generated transcript of one and a half megabytes: a stamp and a line of words per
// paragraph.
wxString writeLongTranscript(const wxString& path)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    const char* words[] = {"the", "recording", "goes", "on", "and", "someone", "speaks", "here"};
    for (int line = 0; rtf.size() < 1'500'000; ++line) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "#%02d:%02d:%02d-0# ", line / 3600 % 100, line / 60 % 60, line % 60);
        rtf += stamp;
        for (int word = 0; word < 30; ++word)
            rtf += std::string(words[(line + word * 3) % 8]) + " ";
        rtf += "\\par\n";
    }
    rtf += "}";
    EXPECT_TRUE(mireltest::writeBytes(path, rtf));
    return path;
}

class BlankWindowTest : public MainWindowTest {
protected:
    // The tool bar (on the dark tile of the editor area), the waveform (its
    // grey surround; full screen hides it) and the editor (its white page)
    // show on the screen.
    bool painted() const
    {
        // The tool bar's strip: the editor area above the time bar.
        wxWindow* timeBar = frame->getTimeBar();
        const wxPoint areaTop = timeBar->GetParent()->GetScreenPosition();
        const wxRect toolBar(areaTop, wxSize(timeBar->GetParent()->GetSize().x,
                                             timeBar->GetScreenPosition().y - areaTop.y));
        Waveform* waveform = frame->getWaveform();
        TextPanel* editor = frame->getEditor();
        const bool waveformShown = !waveform->IsShownOnScreen() || pixelsOf(waveform, wxColour(203, 203, 203)) > 500;
        return darkShare(toolBar) > 0.3 && waveformShown && pixelsOf(editor, *wxWHITE) > 500;
    }

    void expectPaintedAfter(const std::string& step)
    {
        pumpFor(150);
        EXPECT_TRUE(pumpUntil([&] { return painted(); }, 15000)) << "grey after: " << step;
    }

    void clickOn(wxWindow* window)
    {
        ASSERT_NE(window, nullptr);
        mireltest::clickAt(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
        pumpFor(200);
    }

    // A click on a settings panel's title row folds or opens it.
    void clickTitle(HidingPanel* panel)
    {
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->IsShownOnScreen());
        mireltest::clickAt(panel, wxPoint(40, HidingPanel::TITLE_HEIGHT / 2));
        pumpFor(200);
    }
};

TEST_F(BlankWindowTest, TheWindowStaysPaintedThroughBarsPanelsFullScreenFieldsAndALongTranscript)
{
    build();
    playMedia(mainwindowtest::toneWav());
    ASSERT_TRUE(pumpUntil([&] { return frame->getWaveform()->getLoadState() == 100; }, 20000));
    expectPaintedAfter("the start");
    // The waveform's zoom buttons stand on the view's grey, not on a box of
    // the toolkit's window colour.
    for (int id : {ID_WAVE_ZOOM_IN, ID_WAVE_ZOOM_OUT}) {
        wxWindow* button = wxWindow::FindWindowById(id, frame->getWaveform());
        ASSERT_NE(button, nullptr);
        const wxImage shot = shotOf(button);
        ASSERT_TRUE(shot.IsOk());
        const wxColour corner(shot.GetRed(0, 0), shot.GetGreen(0, 0), shot.GetBlue(0, 0));
        EXPECT_EQ(mireltest::utf8(corner.GetAsString(wxC2S_CSS_SYNTAX)), "rgb(203, 203, 203)")
            << "the corner of zoom button " << id;
    }

    auto* preferences = find<BitmapButton>(ID_PREFERENCES);
    HidingBar* leftBar = frame->getBar(EdgeBar::Left);
    // The settings bar opened and closed by the gear, from a fresh start.
    clickOn(preferences);
    ASSERT_FALSE(leftBar->isHiding());
    clickOn(preferences);
    ASSERT_TRUE(leftBar->isHiding());
    expectPaintedAfter("the gear, twice");

    clickOn(preferences);
    ASSERT_FALSE(leftBar->isHiding());
    expectPaintedAfter("the gear, once more");
    const std::vector<std::pair<HidingPanel*, std::string>> panels = {
        {frame->getControlPanel(), "Controls"},
        {frame->getTextSettingsPanel(), "Editor"},
        {frame->getAutosavePanel(), "Automatic backup"},
    };
    for (const auto& [panel, name] : panels) {
        const bool wasHiding = panel->isHiding();
        clickTitle(panel);
        EXPECT_TRUE(pumpUntil([&] { return panel->isHiding() != wasHiding; })) << name;
        expectPaintedAfter("folding or opening " + name);
        clickTitle(panel);
        EXPECT_TRUE(pumpUntil([&] { return panel->isHiding() == wasHiding; })) << name;
        expectPaintedAfter("folding or opening " + name + " again");
    }

    // A panel drag, cancelled with Escape.
    HidingPanel* controls = frame->getControlPanel();
    mireltest::pressAt(controls, wxPoint(40, HidingPanel::TITLE_HEIGHT / 2));
    mireltest::moveTo(controls, wxPoint(60, HidingPanel::TITLE_HEIGHT / 2 + 40));
    mireltest::moveTo(controls, wxPoint(90, HidingPanel::TITLE_HEIGHT / 2 + 120));
    mireltest::typeKey(WXK_ESCAPE);
    mireltest::release();
    expectPaintedAfter("a panel drag cancelled with Escape");

    // The keyboard shortcuts, inside the controls.
    if (leftBar->isHiding())
        clickOn(preferences);
    ASSERT_FALSE(leftBar->isHiding());
    HidingPanel* shortcuts = frame->getControlPanel()->getHotkeyPanel();
    if (controls->isHiding())
        clickTitle(controls);
    if (shortcuts->isHiding())
        clickTitle(shortcuts);
    EXPECT_FALSE(shortcuts->isHiding());
    expectPaintedAfter("opening the keyboard shortcuts");

    // A folder typed into the autosave field.
    HidingPanel* autosave = frame->getAutosavePanel();
    if (autosave->isHiding())
        clickTitle(autosave);
    wxTextCtrl* folderField = frame->getAutosavePanel()->getAutosaveDirField()->field();
    ASSERT_TRUE(folderField->IsShownOnScreen());
    folderField->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == folderField; }));
    folderField->SelectAll();
    mireltest::typeText(dir->path() + "/");
    mireltest::typeKey(WXK_RETURN);
    expectPaintedAfter("entering a folder in the autosave field");

    // The stamp offset field, clicked.
    HidingPanel* editorPanel = frame->getTextSettingsPanel();
    if (editorPanel->isHiding())
        clickTitle(editorPanel);
    wxWindow* offset = wxWindow::FindWindowById(ID_OFFSET, frame);
    ASSERT_NE(offset, nullptr);
    if (offset->IsShownOnScreen())
        clickOn(offset);
    expectPaintedAfter("clicking the offset field");

    // Full screen and back.
    clickOn(find<BitmapButton>(ID_FULLSCREEN));
    ASSERT_TRUE(pumpUntil([&] { return frame->IsFullScreen(); }));
    expectPaintedAfter("full screen");
    frame->ShowFullScreen(false);
    ASSERT_TRUE(pumpUntil([&] { return !frame->IsFullScreen(); }));
    expectPaintedAfter("leaving full screen");

    // A very long transcript, in place of the changed text.
    mainwindowtest::DialogAnswers dialogs;
    dialogs.answers = {wxID_NO};
    frame->getEditor()->load(writeLongTranscript(dir->file("long.rtf")));
    expectPaintedAfter("opening a very long transcript");
}

TEST_F(BlankWindowTest, NothingIsCutOrOverlapsAtTheDefaultSizeWithTheSettingsAndShortcutsOpen)
{
    build(wxSize(1000, 500));
    clickOn(find<BitmapButton>(ID_PREFERENCES));
    ASSERT_FALSE(frame->getBar(EdgeBar::Left)->isHiding());
    auto faults = [&](const std::string& state) {
        wxWindow* editorArea = frame->getTimeBar()->GetParent();
        const wxWindowList& children = editorArea->GetChildren();
        std::vector<std::string> found = crowding(std::vector<wxWindow*>(children.begin(), children.end()),
                                                  screenRect(editorArea), "the tool bar, " + state);
        wxWindow* timeDisplay = frame->getTimeDisplay();
        if (timeDisplay->GetSize().x < timeDisplay->GetBestSize().x)
            found.push_back("the time display is cut to " + std::to_string(timeDisplay->GetSize().x) + " px, " +
                            state);
        if (!frame->getControlPanel()->getHotkeyPanel()->isHiding()) {
            const std::vector<wxWindow*> pickers(frame->getControlPanel()->getHotkeyPickers().begin(),
                                                 frame->getControlPanel()->getHotkeyPickers().end());
            for (const std::string& fault :
                 crowding(pickers, screenRect(frame->getControlPanel()->getHotkeyPanel()), "the key pickers, " + state))
                found.push_back(fault);
        }
        // A bar too short for its panels scrolls them rather than squeeze them.
        for (HidingPanel* panel : std::initializer_list<HidingPanel*>{
                 frame->getTextSettingsPanel(), frame->getSearchPanel(), frame->getAutosavePanel(),
                 frame->getControlPanel(), frame->getGeneralPanel(), frame->getControlPanel()->getHotkeyPanel()})
            if (panel->IsShownOnScreen() && panel->GetSize().y < panel->GetBestSize().y)
                found.push_back(mireltest::utf8(panel->getTitle()) + " is squeezed to " +
                                std::to_string(panel->GetSize().y) + " px, " + state);
        return found;
    };
    auto expectRoomy = [&](const std::string& state) {
        // The layout settles over a few rounds of events.
        pumpUntil([&] { return faults(state).empty(); }, 10000);
        for (const std::string& fault : faults(state))
            ADD_FAILURE() << fault;
    };
    expectRoomy("with the settings bar open");

    HidingPanel* controls = frame->getControlPanel();
    if (controls->isHiding())
        clickTitle(controls);
    clickTitle(frame->getControlPanel()->getHotkeyPanel());
    ASSERT_FALSE(frame->getControlPanel()->getHotkeyPanel()->isHiding());
    expectRoomy("with the keyboard shortcuts open");

    // The last key picker comes into sight by the bar's scroll bar.
    HidingBar* leftBar = frame->getBar(EdgeBar::Left);
    wxWindow* scrollBar = leftBar->getScrollBar();
    ASSERT_NE(scrollBar, nullptr);
    ASSERT_TRUE(scrollBar->IsShownOnScreen());
    wxWindow* lastPicker = frame->getControlPanel()->getHotkeyPickers().back();
    auto inSight = [&] { return screenRect(leftBar).Contains(screenRect(lastPicker)); };
    EXPECT_FALSE(inSight());
    for (int click = 0; click < 20 && !inSight(); ++click) {
        mireltest::clickAt(scrollBar, wxPoint(scrollBar->GetSize().x / 2, scrollBar->GetSize().y - 4));
        pumpUntil(inSight, 1000);
    }
    EXPECT_TRUE(inSight()) << "the last key picker stays out of sight";
    expectRoomy("scrolled down");
}

}  // namespace
