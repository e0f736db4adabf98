// After any change of the layout the window shows at once what a resize
// would show: its picture equals the one it shows after a 1-px resize and
// back. Under a window manager a size is a request that the manager answers
// later, and a layout that the toolkit never placed on the screen stayed
// there (a bar opened over a blank area, the editor not grown into a folded
// bar's room) until the user resized the window by hand. Each change starts
// from a state users reach, in a test process of its own: the window is the
// first the process shows, as the program's is (the toolkit learns the
// window manager's frame from the first window). A toolkit warning on
// standard error fails the test by itself (the test programs' log writer).
#include "MainWindowFixture.h"

#include "app/Ids.h"
#include "controls/BitmapButton.h"
#include "controls/HidingBar.h"
#include "editor/TextPanel.h"
#include "playback/MediaSlider.h"
#include "playback/Waveform.h"
#include "support/RealInput.h"
#include "support/ScreenGrab.h"

#include <wx/caret.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using mireltest::pumpFor;
using mireltest::pumpUntil;

// The smallest rectangle holding the pixels in which two pictures of one
// size differ; the whole picture when the sizes differ, empty when none do.
wxRect differingArea(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return wxRect(wxPoint(0, 0), a.IsOk() ? a.GetSize() : wxSize(1, 1));
    wxRect area;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                area.Union(wxRect(x, y, 1, 1));
    return area;
}

// A clicked tool button may keep its hover face until it is drawn again:
// pictures that differ no more than one button's face are the same layout.
const wxSize kButtonFace(32, 32);

bool sameLayout(const wxImage& a, const wxImage& b)
{
    const wxRect area = differingArea(a, b);
    return area.width <= kButtonFace.x && area.height <= kButtonFace.y;
}

// A case's name as a test's name: its words in capitals, without spaces.
std::string testNameOf(const std::string& words)
{
    std::string name;
    bool wordStart = true;
    for (char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += wordStart ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}

class LayoutChangeTest : public MainWindowTest {
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A blinking caret would make two pictures of the same layout differ.
        wxCaret::SetBlinkTime(0);
    }

    HidingBar* bar(EdgeBar which) const { return frame->getBar(which); }

    // What the window's inside shows.
    wxImage picture() const
    {
        return mireltest::grabScreen(wxRect(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize()));
    }

    // The picture once the window has stopped changing: the pointer off it
    // (no hover, no tool tip), two pictures a little apart the same.
    wxImage settledPicture() const
    {
        wxUIActionSimulator().MouseMove(wxGetDisplaySize().x - 5, wxGetDisplaySize().y - 5);
        wxImage last = picture();
        wxImage now;
        pumpUntil(
            [&] {
                pumpFor(150);
                now = picture();
                const bool same = differingArea(now, last).IsEmpty();
                last = now;
                return same;
            },
            15000);
        return now;
    }

    // Asks the window manager for the size and waits until the window has it.
    void resizeTo(const wxSize& size)
    {
        frame->SetSize(size);
        EXPECT_TRUE(pumpUntil([&] { return frame->GetSize() == size; })) << "the window did not take the size";
    }

    // The window's size as the window manager has answered it (it shrinks the
    // requested one by the frame): stable once two looks a little apart agree.
    void waitForAnsweredSize()
    {
        wxSize last = frame->GetSize();
        pumpUntil([&] {
            pumpFor(150);
            const bool same = frame->GetSize() == last;
            last = frame->GetSize();
            return same && frame->IsShownOnScreen();
        });
    }

    void clickOn(int id)
    {
        wxWindow* button = wxWindow::FindWindowById(id, frame);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsShownOnScreen());
        mireltest::clickAt(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    }

    void clickTitle(HidingPanel* panel)
    {
        ASSERT_TRUE(panel->IsShownOnScreen());
        mireltest::clickAt(panel, wxPoint(40, HidingPanel::TITLE_HEIGHT / 2));
    }
};

struct LayoutChange {
    std::string name;
    // Settings over the defaults: the state the change starts from.
    std::map<wxString, wxString> seeded;
    // Makes the change and waits until the program has taken it.
    std::function<void(LayoutChangeTest&, MainFrame*)> change;
    // Full screen and maximising are the window manager's to do.
    bool needsWindowManager = false;
};

void PrintTo(const LayoutChange& change, std::ostream* out)
{
    *out << change.name;
}

// The settings bar open with the panels that make it scroll in a small window.
const std::map<wxString, wxString> kScrollingLeftBar = {
    {"SHOW_BAR_LEFT", "1"}, {"SHOW_PANEL_CONTROL", "1"}, {"SHOW_PANEL_HOTKEYPANEL", "1"},
    {"SHOW_PANEL_TEXTPANEL", "1"}};

const LayoutChange kChanges[] = {
    {"the settings button opens the settings bar",
     {},
     [](LayoutChangeTest& t, MainFrame* frame) {
         t.clickOn(ID_PREFERENCES);
         EXPECT_TRUE(pumpUntil([&] { return !frame->getBar(EdgeBar::Left)->isHiding(); }));
     }},
    {"the settings button closes the open settings bar",
     {{"SHOW_BAR_LEFT", "1"}},
     [](LayoutChangeTest& t, MainFrame* frame) {
         t.clickOn(ID_PREFERENCES);
         EXPECT_TRUE(pumpUntil([&] { return frame->getBar(EdgeBar::Left)->isHiding(); }));
     }},
    {"the bottom bar's handle folds it",
     {},
     [](LayoutChangeTest& t, MainFrame* frame) {
         t.clickOn(ID_TOGGLE_BOTTOM_BAR);
         EXPECT_TRUE(pumpUntil([&] { return frame->getBar(EdgeBar::Bottom)->isHiding(); }));
     }},
    {"the bottom bar's handle opens it, the settings bar open",
     {{"SHOW_BAR_BOTTOM", "0"}, {"SHOW_BAR_LEFT", "1"}},
     [](LayoutChangeTest& t, MainFrame* frame) {
         t.clickOn(ID_TOGGLE_BOTTOM_BAR);
         EXPECT_TRUE(pumpUntil([&] { return !frame->getBar(EdgeBar::Bottom)->isHiding(); }));
     }},
    {"a panel folded in the scrolling settings bar",
     kScrollingLeftBar,
     [](LayoutChangeTest& t, MainFrame* frame) {
         HidingPanel* shortcuts = frame->getControlPanel()->getHotkeyPanel();
         t.clickTitle(shortcuts);
         EXPECT_TRUE(pumpUntil([&] { return shortcuts->isHiding(); }));
     }},
    {"a panel opened in the settings bar",
     {{"SHOW_BAR_LEFT", "1"}},
     [](LayoutChangeTest& t, MainFrame* frame) {
         HidingPanel* editorPanel = frame->getTextSettingsPanel();
         t.clickTitle(editorPanel);
         EXPECT_TRUE(pumpUntil([&] { return !editorPanel->isHiding(); }));
     }},
    {"the bottom bar folded with a settings panel in it",
     {{"PANEL_POS_SEARCHPANEL", "bottom:1"}, {"SHOW_PANEL_SEARCHPANEL", "1"}},
     [](LayoutChangeTest& t, MainFrame* frame) {
         t.clickOn(ID_TOGGLE_BOTTOM_BAR);
         EXPECT_TRUE(pumpUntil([&] { return frame->getBar(EdgeBar::Bottom)->isHiding(); }));
     }},
    {"the text zoomed in, the settings bar open",
     {{"SHOW_BAR_LEFT", "1"}},
     [](LayoutChangeTest& t, MainFrame* frame) {
         const double zoom = frame->getEditor()->getZoom();
         t.clickOn(ID_ZOOM_IN);
         EXPECT_TRUE(pumpUntil([&] { return frame->getEditor()->getZoom() != zoom; }));
     }},
    {"full screen on and off, the settings bar open",
     {{"SHOW_BAR_LEFT", "1"}},
     [](LayoutChangeTest& t, MainFrame* frame) {
         const wxSize size = frame->GetSize();
         t.clickOn(ID_FULLSCREEN);
         EXPECT_TRUE(pumpUntil([&] { return frame->IsFullScreen() && frame->GetSize() != size; }));
         t.settledPicture();
         t.clickOn(ID_FULLSCREEN);
         EXPECT_TRUE(pumpUntil([&] { return !frame->IsFullScreen() && frame->GetSize() == size; }));
     },
     true},
    {"the window maximised and back, the bottom bar folded",
     {{"SHOW_BAR_BOTTOM", "0"}},
     [](LayoutChangeTest& t, MainFrame* frame) {
         const wxSize size = frame->GetSize();
         frame->Maximize(true);
         EXPECT_TRUE(pumpUntil([&] { return frame->GetSize() != size; }));
         t.settledPicture();
         frame->Maximize(false);
         EXPECT_TRUE(pumpUntil([&] { return frame->GetSize() == size; }));
     },
     true},
    {"the window made smaller, the settings bar scrolling",
     kScrollingLeftBar,
     [](LayoutChangeTest& t, MainFrame* frame) { t.resizeTo(frame->GetSize() - wxSize(120, 60)); }},
};

class EachLayoutChange : public LayoutChangeTest, public testing::WithParamInterface<LayoutChange> {};

TEST_P(EachLayoutChange, ShowsWhatAResizeShows)
{
    const LayoutChange& change = GetParam();
    if (change.needsWindowManager && !mireltest::underWindowManager())
        GTEST_SKIP() << "a bare X server has no window manager to do it";
    seed(change.seeded);
    build(wxSize(1000, 500));
    waitForAnsweredSize();
    change.change(*this, frame);
    const wxImage changed = settledPicture();
    const wxSize size = frame->GetSize();
    resizeTo(size + wxSize(1, 0));
    settledPicture();
    resizeTo(size);
    const wxImage resized = settledPicture();
    const wxRect differing = differingArea(changed, resized);
    EXPECT_TRUE(sameLayout(changed, resized))
        << "after a resize the window shows another picture, in " << differing.width << "x" << differing.height
        << " pixels from " << differing.x << "," << differing.y;
    if (!sameLayout(changed, resized)) {
        mireltest::saveScreen(changed, "layout-change-" + testNameOf(change.name) + "-changed.png");
        mireltest::saveScreen(resized, "layout-change-" + testNameOf(change.name) + "-resized.png");
    }
}

INSTANTIATE_TEST_SUITE_P(LayoutChanges, EachLayoutChange, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<LayoutChange>& info) { return testNameOf(info.param.name); });

// The windows under a window that the screen shows outside the rectangle
// the window itself shows.
std::vector<std::string> shownOutside(wxWindow* window, const wxRect& visible)
{
    std::vector<std::string> outside;
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShownOnScreen() || child->IsTopLevel())
            continue;
        const wxRect rect = mainwindowtest::screenRect(child);
        if (!rect.IsEmpty() && !visible.Contains(rect))
            outside.push_back(mireltest::utf8(child->GetName()) + " at " + std::to_string(rect.x) + "," +
                              std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
                              std::to_string(rect.height));
        const std::vector<std::string> below = shownOutside(child, visible);
        outside.insert(outside.end(), below.begin(), below.end());
    }
    return outside;
}

// The first row of a picture that holds a run of dark pixels as long as a
// line across a panel's margin would make; -1 when none does.
int rowWithDarkRun(const wxImage& image, int runLength)
{
    for (int y = 0; y < image.GetHeight(); ++y) {
        int run = 0;
        for (int x = 0; x < image.GetWidth(); ++x) {
            const bool dark = image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
            run = dark ? run + 1 : 0;
            if (run >= runLength)
                return y;
        }
    }
    return -1;
}

// Folding the bottom bar gives its room to the editor area and to the
// settings bar beside it: nothing of the bar may stay drawn there, neither
// its waveform nor a line where its edge was. A 1-px resize repaints the
// same stale picture, which the table above therefore does not see.
class BottomBarFolded : public LayoutChangeTest, public testing::WithParamInterface<bool> {};

TEST_P(BottomBarFolded, LeavesNothingOfItOnTheScreen)
{
    const bool settingsOpen = GetParam();
    seed({{"SHOW_BAR_LEFT", settingsOpen ? "1" : "0"}});
    build(wxSize(1000, 500));
    waitForAnsweredSize();
    HidingBar* bottom = bar(EdgeBar::Bottom);
    clickOn(ID_TOGGLE_BOTTOM_BAR);
    ASSERT_TRUE(pumpUntil([&] { return bottom->isHiding(); }));
    settledPicture();
    const wxRect visible = bottom->IsShownOnScreen() ? mainwindowtest::screenRect(bottom) : wxRect();
    const std::vector<std::string> outside = shownOutside(bottom, visible);
    EXPECT_TRUE(outside.empty()) << "shown beyond the folded bar: " << outside.front();
    if (!settingsOpen)
        return;
    // The settings bar is light grey with dark text: a dark run longer than
    // a letter's stroke is a line across it.
    HidingBar* left = bar(EdgeBar::Left);
    const wxRect leftRect = mainwindowtest::screenRect(left);
    EXPECT_GE(leftRect.GetBottom(), mainwindowtest::screenRect(frame->getMainPanel()).GetBottom() - 1)
        << "the settings bar did not grow into the bottom bar's room";
    const wxImage leftPicture = mireltest::grabScreen(leftRect);
    const int darkRow = rowWithDarkRun(leftPicture, 8);
    EXPECT_EQ(darkRow, -1) << "a dark line runs across the settings bar";
    if (darkRow >= 0 || !outside.empty())
        mireltest::saveScreen(leftPicture, "bottom-bar-folded-settings-bar.png");
}

INSTANTIATE_TEST_SUITE_P(SettingsBar, BottomBarFolded, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Open" : "Closed");
                         });

struct StoredLayout {
    std::string name;
    std::map<wxString, wxString> stored;
    wxSize window;
};

void PrintTo(const StoredLayout& layout, std::ostream* out)
{
    *out << layout.name;
}

// The bar that holds the panel in its sizer; null when none or several do.
HidingBar* barHolding(MainFrame* frame, wxWindow* panel)
{
    HidingBar* holder = nullptr;
    for (EdgeBar which : {EdgeBar::Top, EdgeBar::Left, EdgeBar::Bottom}) {
        HidingBar* bar = frame->getBar(which);
        if (!bar->GetSizer()->GetItem(panel))
            continue;
        if (holder)
            return nullptr;
        holder = bar;
    }
    return holder && panel->GetParent() == holder ? holder : nullptr;
}

// The editor's settings with all their parts open: taller than most windows.
const std::map<wxString, wxString> kTallEditorPanel = {
    {"SHOW_PANEL_TEXTPANEL", "1"}, {"SHOW_PANEL_TEXT_TIMESTAMPPANEL", "1"},
    {"SHOW_PANEL_TEXT_AUTOTEXTPANEL", "1"}, {"SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL", "1"}};

std::map<wxString, wxString> with(std::map<wxString, wxString> settings, const std::map<wxString, wxString>& more)
{
    settings.insert(more.begin(), more.end());
    return settings;
}

const StoredLayout kStoredLayouts[] = {
    {"the editor's settings, all parts open, below the waveform in a tall window",
     with(kTallEditorPanel, {{"PANEL_POS_WAVEFORM", "bottom:0"}, {"PANEL_POS_TEXTPANEL", "bottom:1"},
                            {"SHOW_BAR_LEFT", "1"}, {"WINDOW_WIDTH", "1202"}, {"WINDOW_HEIGHT", "925"}}),
     wxSize(1202, 925)},
    {"the open controls with their key bindings in the bottom bar",
     {{"PANEL_POS_CONTROLPANEL", "bottom:1"}, {"SHOW_PANEL_CONTROL", "1"}, {"SHOW_PANEL_HOTKEYPANEL", "1"}},
     wxSize(1000, 500)},
    {"a top bar taller than the window",
     with(kTallEditorPanel, {{"PANEL_POS_TEXTPANEL", "top:0"}, {"SHOW_BAR_TOP", "1"}}), wxSize(1000, 500)},
    {"two panels at one place of the side bar",
     {{"PANEL_POS_SEARCHPANEL", "left:0"}, {"PANEL_POS_AUTOSAVEPANEL", "left:0"}, {"SHOW_BAR_LEFT", "1"}},
     wxSize(1000, 500)},
};

// A stored layout the window cannot lay out as it stands is repaired at the
// start: each panel in one bar at one place, the bars above and below the
// editor only as tall as the window has room for, the rest in the side bar,
// where it scrolls; the bars and the editor area side by side.
class EachStoredLayout : public LayoutChangeTest, public testing::WithParamInterface<StoredLayout> {};

TEST_P(EachStoredLayout, IsRepairedAtTheStart)
{
    const StoredLayout& layout = GetParam();
    seed(layout.stored);
    build(layout.window);
    waitForAnsweredSize();
    for (HidingPanel* panel : std::initializer_list<HidingPanel*>{
             frame->getWaveformPanel(), frame->getTextSettingsPanel(), frame->getSearchPanel(),
             frame->getAutosavePanel(), frame->getControlPanel(), frame->getGeneralPanel()}) {
        EXPECT_NE(barHolding(frame, panel), nullptr) << mireltest::utf8(panel->getTitle()) << " is in no bar or in two";
    }
    // The bars stored open stay open, and the bottom bar shows its waveform.
    HidingBar* bottom = bar(EdgeBar::Bottom);
    EXPECT_FALSE(bottom->isHiding());
    EXPECT_GT(bottom->GetSize().y, int(HidingBar::HANDLE_THICKNESS)) << "the bottom bar folded for lack of room";
    EXPECT_TRUE(frame->getWaveform()->IsShownOnScreen());
    for (HidingBar* across : {bar(EdgeBar::Top), bottom})
        for (wxSizerItem* item : across->GetSizer()->GetChildren()) {
            wxWindow* panel = item->GetWindow();
            if (!panel)
                continue;
            EXPECT_LE(panel->GetRect().GetBottom(), across->GetClientSize().y)
                << mireltest::utf8(panel->GetName()) << " lies beyond the bar's edge";
        }
    const std::vector<std::string> crowded =
        mainwindowtest::crowding(std::vector<wxWindow*>{bar(EdgeBar::Top), bar(EdgeBar::Left), bottom,
                                                        frame->getTimeBar()->GetParent()},
                                 mainwindowtest::screenRect(frame->getMainPanel()), "the window's parts");
    EXPECT_TRUE(crowded.empty()) << crowded.front();
}

INSTANTIATE_TEST_SUITE_P(StoredLayouts, EachStoredLayout, testing::ValuesIn(kStoredLayouts),
                         [](const testing::TestParamInfo<StoredLayout>& info) { return testNameOf(info.param.name); });

}  // namespace
