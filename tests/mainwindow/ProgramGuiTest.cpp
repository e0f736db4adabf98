// The built program as a transcriber uses it, run as its own process with a
// fresh configuration folder: a generated speech file plays, a time stamp
// goes in by its key, text is typed, a click on the stamp seeks, the keys and
// the foot switch move the playback, the transcript is saved as RTF, and a
// restart finds the layout and the recent file again. The program is
// watched from outside: its window title (position, length, media name), its
// files and the screen; keys, clicks and grabs come from other X clients.
#include "MainWindowFixture.h"
#include "OtherXClient.h"

#include "app/Ids.h"
#include "controls/BitmapButton.h"
#include "controls/HidingBar.h"
#include "controls/KeyPicker.h"
#include "controls/RecentFiles.h"
#include "editor/TextPanel.h"
#include "playback/MediaSlider.h"
#include "support/RunningProgram.h"
#include "support/ScreenGrab.h"
#include "TextPanelTestKit.h"

#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

using mireltest::commandOutput;
using mireltest::pumpFor;
using mireltest::RunningProgram;
using mireltest::TempDir;

using mireltest::utf8;

std::string xdo(const std::string& arguments)
{
    return commandOutput("xdotool " + arguments);
}

// Window-relative points of the parts a transcriber clicks, taken from a
// main window of the same size built in this process by the same code.
struct Places {
    wxPoint transcriptButton, mediaButton, bottomToggle;
    wxSize buttonSize;
    wxPoint editorText;  // a point in the editor's first line
    wxPoint stampChar;   // inside a stamp written at the start of the text
    int bottomBarTop = 0;
};

// A main window of the same code, shown here at the size and settled.
MainFrame* settledMainWindow(const wxSize& size)
{
    auto* frame = new MainFrame("Mirel", wxPoint(0, 0), size);
    frame->Show();
    frame->Layout();
    mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); });
    pumpFor(200);
    return frame;
}

// The middle of the frame's window of that id, relative to the frame.
// Whether the stored window size is that of a window with this inside: the
// window's own size, which is the inside with the window manager's frame
// around it, which the next start asks for again.
bool storesWindowOf(std::map<std::string, std::string>& prefs, const wxSize& inside)
{
    const int frame = 64;  // more than any frame's borders and title bar
    const int width = std::atoi(prefs["WINDOW_WIDTH"].c_str());
    const int height = std::atoi(prefs["WINDOW_HEIGHT"].c_str());
    return width >= inside.x && width <= inside.x + frame && height >= inside.y && height <= inside.y + frame;
}

// Where the window's inside starts on the screen: xdotool's window-relative
// points count from there, not from the window manager's frame around it.
wxPoint insideOrigin(wxWindow* frame)
{
    return frame->ClientToScreen(wxPoint(0, 0));
}

wxPoint middleOf(MainFrame* frame, int id)
{
    wxWindow* w = wxWindow::FindWindowById(id, frame);
    return w->GetScreenPosition() - insideOrigin(frame) + wxPoint(w->GetSize().x / 2, w->GetSize().y / 2);
}

// The transcript, when given, is opened in that window's editor first, as the
// program will hold it.
Places placesOfTheMainWindow(const wxSize& size, const wxString& transcript = wxString())
{
    MainWindowTest::Stores stores;
    MainFrame* frame = settledMainWindow(size);
    const wxPoint origin = insideOrigin(frame);
    auto at = [&](int id) { return middleOf(frame, id); };
    Places places;
    places.transcriptButton = at(ID_LOAD);
    places.buttonSize = wxWindow::FindWindowById(ID_LOAD, frame)->GetSize();
    // The media button is the second of the two with that id.
    for (wxWindow* child : frame->getTimeBar()->GetParent()->GetChildren())
        if (child->GetId() == ID_LOAD && child->GetScreenPosition() - origin != places.transcriptButton)
            places.mediaButton = child->GetScreenPosition() - origin + wxPoint(child->GetSize().x / 2, child->GetSize().y / 2);
    places.bottomToggle = at(ID_TOGGLE_BOTTOM_BAR);
    places.bottomBarTop = frame->getBar(EdgeBar::Bottom)->GetScreenPosition().y - origin.y;
    TextPanel* editor = frame->getEditor();
    if (!transcript.empty())
        editor->load(transcript);
    pumpFor(100);
    editor->addTimeStamp(1500, true);
    editor->WriteText("Hello world. ");
    pumpFor(100);
    places.stampChar = editor->ClientToScreen(editortest::pointOfCharacter(editor, 5)) - origin;
    places.editorText = editor->ClientToScreen(editortest::pointOfCharacter(editor, 18)) - origin;
    frame->Destroy();
    pumpFor(100);
    return places;
}

// The program's state as its window title shows it.
struct Title {
    bool valid = false;
    long position = 0;
    long length = 0;
    std::string media;
};

Title titleOf(unsigned long window)
{
    const std::string text = xdo("getwindowname " + std::to_string(window));
    Title title;
    int h, m, s, t, lh, lm, ls, lt;
    char name[256] = {};
    if (sscanf(text.c_str(), "%d:%d:%d-%d / %d:%d:%d-%d - %255[^\n]", &h, &m, &s, &t, &lh, &lm, &ls, &lt, name) != 9)
        return title;
    title.valid = true;
    title.position = ((h * 60L + m) * 60 + s) * 1000 + t * 100;
    title.length = ((lh * 60L + lm) * 60 + ls) * 1000 + lt * 100;
    title.media = name;
    return title;
}

// The deadline of a step that waits for the program: generous, since a busy
// machine may hold the program up for seconds.
constexpr int kStepTimeoutMs = 20000;

// Waits until the condition holds; whether it did.
bool becomes(const std::function<bool()>& condition, int timeoutMs = kStepTimeoutMs)
{
    for (wxStopWatch watch; watch.Time() < timeoutMs; wxMilliSleep(50))
        if (condition())
            return true;
    return condition();
}

// Waits until the title satisfies the condition.
bool titleBecomes(unsigned long window, const std::function<bool(const Title&)>& condition,
                  int timeoutMs = kStepTimeoutMs)
{
    return becomes([&] { return condition(titleOf(window)); }, timeoutMs);
}

// The position once it has stood still for a moment: paused.
long settledPosition(unsigned long window)
{
    long last = -1;
    for (wxStopWatch watch; watch.Time() < kStepTimeoutMs; wxMilliSleep(300)) {
        const long now = titleOf(window).position;
        if (now == last)
            return now;
        last = now;
    }
    return -1;
}

// Whether the playback goes on from the position it shows now.
bool advances(unsigned long window)
{
    const long before = titleOf(window).position;
    return titleBecomes(window, [&](const Title& t) { return t.position > before + 300; });
}

// The X server orders the pointer's moves, clicks and keys of every client
// as they come, so the program sees them in the order they were sent.
void moveTo(unsigned long window, const wxPoint& point)
{
    xdo("mousemove --sync --window " + std::to_string(window) + " " + std::to_string(point.x) + " " +
        std::to_string(point.y));
}

void clickAt(unsigned long window, const wxPoint& point)
{
    moveTo(window, point);
    xdo("click 1");
}

int visibleWindowsOf(pid_t pid)
{
    const std::string out = xdo("search --onlyvisible --pid " + std::to_string(pid));
    return int(std::count(out.begin(), out.end(), '\n'));
}

// Opens a recent-file popup by hovering its button, and clicks its first
// file row.
void clickFirstRecentEntry(unsigned long window, pid_t pid, const Places& places, const wxPoint& button,
                           int commandCount)
{
    const int windowsBefore = visibleWindowsOf(pid);
    moveTo(window, button);
    EXPECT_TRUE(becomes([&] { return visibleWindowsOf(pid) > windowsBefore; })) << "the popup did not open";
    // Into the popup through the button's bottom edge, which keeps it open.
    const int below = button.y + places.buttonSize.y / 2;
    moveTo(window, wxPoint(button.x, below - 2));
    moveTo(window, wxPoint(button.x, below + 3));
    const int row = popupRows::entryTop(commandCount, 1) + 9;
    clickAt(window, wxPoint(button.x, below + row));
    // The entry is opened as the popup closes; keys sent before would go to
    // the popup.
    EXPECT_TRUE(becomes([&] { return visibleWindowsOf(pid) == windowsBefore; })) << "the popup did not close";
}

// The poll count and pedal code of the program's last read of the stand-in
// driver's file, or {-1, -1}.
std::pair<int, int> pedalSeen(const std::string& stateFile)
{
    int polls = -1, code = -1;
    if (sscanf(mireltest::readBytes(wxString::FromUTF8(stateFile + ".seen")).c_str(), "%d %d", &polls, &code) != 2)
        return {-1, -1};
    return {polls, code};
}

void writePedal(const std::string& stateFile, int code)
{
    mireltest::writeBytes(wxString::FromUTF8(stateFile), std::to_string(code) + "\n");
}

// Sets the pedal and waits until the program has read it: a code counts
// only when the program sees it change.
void setPedal(const std::string& stateFile, int code)
{
    const int pollsBefore = pedalSeen(stateFile).first;
    writePedal(stateFile, code);
    EXPECT_TRUE(becomes([&] {
        const auto seen = pedalSeen(stateFile);
        return seen.first > pollsBefore && seen.second == code;
    })) << "the program did not read pedal " << code;
}

std::map<std::string, std::string> prefsOf(const std::string& path)
{
    std::map<std::string, std::string> entries;
    const std::string bytes = mireltest::readBytes(wxString::FromUTF8(path));
    for (size_t begin = 0; begin < bytes.size();) {
        size_t end = bytes.find("\r\n", begin);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(begin, end - begin);
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            entries[line.substr(0, eq)] = line.substr(eq + 1);
        begin = end + 2;
    }
    return entries;
}

// Where the window stands on the screen.
wxRect geometryOf(unsigned long window)
{
    const std::string shell = xdo("getwindowgeometry --shell " + std::to_string(window));
    wxRect area;
    sscanf(shell.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &area.x, &area.y, &area.width, &area.height);
    return area;
}

// The share of the area's pixels in the blue-grey of the tiled background
// behind the editor and its buttons: none where the window stands
// unpainted (white, or black on a bare X server).
double backgroundShare(const wxRect& area)
{
    const wxRect onScreen = area.Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    if (onScreen.IsEmpty())
        return 0;
    const wxImage shot = mireltest::grabScreen(onScreen);
    if (!shot.IsOk())
        return 0;
    long tiled = 0;
    const long total = long(shot.GetWidth()) * shot.GetHeight();
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) {
            const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
            if (r >= 40 && r <= 90 && g >= r && b >= g && b <= r + 30)
                ++tiled;
        }
    return total > 0 ? double(tiled) / total : 0;
}

// Whether the window is as wide as asked and the program has painted it out
// to its right edge, beside the tool buttons: it has taken the new size.
bool paintedAtWidth(unsigned long window, int width)
{
    const wxRect area = geometryOf(window);
    return area.width == width && backgroundShare(wxRect(area.GetRight() - 20, area.y + 10, 20, 60)) > 0.5;
}

// Window-relative points of a main window of the default layout built here:
// the left bar's toggle, the fold zone of the control panel's title once
// that bar is open, and the zoom-in button once that panel is folded.
struct LayoutPlaces {
    wxPoint leftToggle, controlFold, zoomIn;
};

LayoutPlaces layoutPlacesOfTheMainWindow(const wxSize& size)
{
    MainWindowTest::Stores stores;
    MainFrame* frame = settledMainWindow(size);
    const wxPoint origin = insideOrigin(frame);
    LayoutPlaces places;
    places.leftToggle = middleOf(frame, ID_TOGGLE_LEFT_BAR);
    frame->getBar(EdgeBar::Left)->Show(true);
    pumpFor(100);
    HidingPanel* control = frame->getControlPanel();
    places.controlFold = control->GetScreenPosition() - origin + wxPoint(control->getTitleZoneWidth() / 2, 11);
    control->Hide();
    pumpFor(100);
    places.zoomIn = middleOf(frame, ID_ZOOM_IN);
    frame->Destroy();
    pumpFor(100);
    return places;
}

// The window-relative point of the first key picker (the bold key's) in the
// left bar with the key bindings' panel open, as the settings below give it.
const std::map<wxString, wxString> kBindingsShown = {{"SHOW_BAR_LEFT", "1"}, {"SHOW_PANEL_HOTKEYPANEL", "1"}};

wxPoint boldPickerOfTheMainWindow(const wxSize& size)
{
    MainWindowTest::Stores stores;
    for (const auto& setting : kBindingsShown)
        mainPrefs->ChangePref(setting.first, setting.second);
    MainFrame* frame = settledMainWindow(size);
    KeyPicker* bold = frame->getControlPanel()->getHotkeyPickers().at(0);
    const wxPoint at = bold->GetScreenPosition() - insideOrigin(frame) + wxPoint(bold->GetSize().x - 20, 10);
    frame->Destroy();
    pumpFor(100);
    return at;
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        program = std::make_unique<RunningProgram>(dir, MIREL_PROGRAM);
        program->putBeside(MIREL_PEAKRA_LIBRARY);
        program->putBeside(MIREL_FAKE_FOOTSWITCH);
        stateFile = program->path("pedal");
        writePedal(stateFile, 2);
        program->setEnv("MIREL_FAKE_FOOTSWITCH_STATE", stateFile);
        ASSERT_TRUE(mireltest::writeBytes(dir.file("cfg/Mirel/prefs.pref"), "LANGUAGE=en\r\n"));
        speech = dir.file("interview.wav");
        // Two minutes: a busy machine slows the steps, and the playback must
        // not reach the end while they are still to come.
        ASSERT_TRUE(wxCopyFile(mainwindowtest::longSpeechWav(), speech));
    }

    unsigned long startWith(std::vector<std::string> args, const std::string& title)
    {
        EXPECT_TRUE(program->start(args));
        const unsigned long window = program->waitForWindow(title);
        EXPECT_NE(window, 0u) << "the main window did not appear";
        return window;
    }

    void closeAndWait(unsigned long window)
    {
        program->closeWindow(window);
        EXPECT_EQ(program->waitForExit(), 0);
    }

    TempDir dir;
    std::unique_ptr<RunningProgram> program;
    std::string stateFile;
    wxString speech;
};

TEST_F(ProgramTest, TranscriberSessionAndRestart)
{
    // Measured before the program runs: a window built here while it holds
    // the hot keys would ask about them.
    const wxString transcript = dir.file("interview.rtf");
    ASSERT_TRUE(mireltest::writeBytes(transcript, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain \\par}"));
    const Places places = placesOfTheMainWindow(wxSize(1000, 500), transcript);
    const Places restored = placesOfTheMainWindow(wxSize(1100, 600));
    ASSERT_TRUE(mireltest::writeBytes(dir.file("cfg/Mirel/prefs.pref"),
                                      "LANGUAGE=en\r\nLAST_TRANSCRIPT_1=" + utf8(transcript) + "\r\n"));

    const unsigned long window = startWith({"-p", "127.0.0.1:9", utf8(speech)}, "interview\\.wav Mirel");
    ASSERT_NE(window, 0u);
    // It plays the file given on the command line, with its true length.
    ASSERT_TRUE(titleBecomes(window, [](const Title& t) { return t.valid && t.position > 300; }));
    const Title playing = titleOf(window);
    EXPECT_EQ(playing.media, "interview.wav Mirel v5.20.0");
    EXPECT_GT(playing.length, 4000);

    // The transcript from the recent list; then a stamp at the playback time
    // by its key, and text after it.
    clickFirstRecentEntry(window, program->pid(), places, places.transcriptButton, 2);
    moveTo(window, places.editorText);
    xdo("key F8");
    xdo("type --delay 20 'Hello world. '");

    // Paused, a click on the stamp seeks back to it and plays.
    xdo("key F4");
    const long pausedAt = settledPosition(window);
    ASSERT_GT(pausedAt, 0);
    // A second on, so that the stamp lies well behind the position even when
    // a busy program took the stamp key only just before the pause.
    xdo("key F5");
    ASSERT_TRUE(titleBecomes(window, [&](const Title& t) { return t.position >= pausedAt + 900; }))
        << "paused at " << pausedAt << ", now at " << titleOf(window).position << " of " << titleOf(window).length;
    const long ahead = settledPosition(window);
    clickAt(window, places.stampChar);
    ASSERT_TRUE(titleBecomes(window, [&](const Title& t) { return t.position < ahead - 200; }))
        << "the stamp click did not seek: paused at " << ahead << ", now at " << titleOf(window).position;
    EXPECT_TRUE(advances(window)) << "the stamp click did not play";

    // Rewind and forward keys step by half the seek time (2000 ms).
    xdo("key F4");
    const long before = settledPosition(window);
    xdo("key F3");
    EXPECT_TRUE(titleBecomes(window, [&](const Title& t) { return std::abs(t.position - (before - 1000)) <= 100; }))
        << before << " " << titleOf(window).position;
    xdo("key F5");
    EXPECT_TRUE(titleBecomes(window, [&](const Title& t) { return std::abs(t.position - before) <= 100; }));

    // The pedals (a code counts when it changes): play, pause, then forward
    // and rewind while held.
    setPedal(stateFile, 0);
    setPedal(stateFile, 2);
    EXPECT_TRUE(advances(window)) << "play pedal";
    setPedal(stateFile, 0);
    const long pedalPaused = settledPosition(window);
    setPedal(stateFile, 3);
    EXPECT_TRUE(titleBecomes(window, [&](const Title& t) { return t.position >= pedalPaused + 1500; }))
        << "forward pedal";
    setPedal(stateFile, 0);
    const long afterForward = settledPosition(window);
    setPedal(stateFile, 1);
    EXPECT_TRUE(titleBecomes(window, [&](const Title& t) { return t.position <= afterForward - 1500; }))
        << "rewind pedal";
    setPedal(stateFile, 0);

    // Saved as RTF under its name; the question whether to keep the stamps
    // is answered once, whenever it comes.
    xdo("key ctrl+s");
    bool answered = false;
    EXPECT_TRUE(becomes([&] {
        if (!answered && program->waitForWindow("^Save transcript$", 0)) {
            xdo("key Return");
            answered = true;
        }
        return mireltest::readBytes(transcript).find("Hello world.") != std::string::npos;
    })) << "the transcript was not saved";
    const std::string rtf = mireltest::readBytes(transcript);
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("Hello world."), std::string::npos) << rtf;
    EXPECT_TRUE(wxRegEx("#00:00:0[0-9]-[0-9]#").Matches(wxString::FromUTF8(rtf))) << rtf;

    // The layout changed: the bottom bar folded, a larger window. A click
    // while the question is still on the screen would go to it.
    EXPECT_TRUE(becomes([&] { return program->waitForWindow("^Save transcript$", 0) == 0; }))
        << "the question did not close";
    clickAt(window, places.bottomToggle);
    xdo("windowsize --sync " + std::to_string(window) + " 1100 600");
    // Closed once the program has taken the new size: the X server has it
    // at once, a busy program only when it gets round to it.
    EXPECT_TRUE(becomes([&] { return paintedAtWidth(window, 1100); })) << "the program kept its old size";
    closeAndWait(window);
    auto prefs = prefsOf(program->path("cfg/Mirel/prefs.pref"));
    EXPECT_EQ(prefs["SHOW_BAR_BOTTOM"], "0");
    EXPECT_TRUE(storesWindowOf(prefs, wxSize(1100, 600))) << prefs["WINDOW_WIDTH"] << "x" << prefs["WINDOW_HEIGHT"];
    EXPECT_EQ(prefs["LAST_MEDIA_1"], utf8(speech));
    EXPECT_EQ(prefs["LAST_TRANSCRIPT_1"], utf8(transcript));

    // Restarted without a file: the same size, the bottom bar still folded,
    // and the recent media file opens from its popup.
    const unsigned long again = startWith({"-p", "127.0.0.1:9"}, "^Mirel$");
    ASSERT_NE(again, 0u);
    const std::string geometry = xdo("getwindowgeometry --shell " + std::to_string(again));
    EXPECT_NE(geometry.find("WIDTH=1100"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("HEIGHT=600"), std::string::npos) << geometry;
    clickFirstRecentEntry(again, program->pid(), restored, restored.mediaButton, 1);
    EXPECT_TRUE(titleBecomes(again, [](const Title& t) { return t.media == "interview.wav Mirel v5.20.0"; }))
        << xdo("getwindowname " + std::to_string(again));
    closeAndWait(again);
    EXPECT_EQ(prefsOf(program->path("cfg/Mirel/prefs.pref"))["SHOW_BAR_BOTTOM"], "0");
}

TEST_F(ProgramTest, HotKeysWorkFromAnotherProgramAndNobodyElseCanTakeThem)
{
    const unsigned long window = startWith({"-p", "127.0.0.1:9", utf8(speech)}, "interview\\.wav Mirel");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(titleBecomes(window, [](const Title& t) { return t.valid && t.position > 300; }));

    for (KeySymbol key : {XK_F9, XK_F4, XK_F3, XK_F5}) {
        OtherXClient other;
        EXPECT_FALSE(other.grab(key, 0)) << "another program took a hot key of the running program: " << key;
    }

    OtherXClient other;
    other.takeFocus();
    ASSERT_TRUE(other.hasFocus());
    other.press({XK_F4});
    const long paused = settledPosition(window);
    EXPECT_GE(paused, 0) << "play/pause did not pause";
    other.press({XK_F9});
    EXPECT_TRUE(advances(window)) << "play did not play";
    EXPECT_TRUE(other.hasFocus()) << "the other program lost the focus";

    closeAndWait(window);
    for (KeySymbol key : {XK_F9, XK_F4, XK_F3, XK_F5}) {
        OtherXClient after;
        EXPECT_TRUE(after.grab(key, 0)) << "a hot key was not released at the end: " << key;
    }
}

// The layout changed in a run is in the preference file soon after, without
// a close: a kill then does not take it, and the next start shows it.
TEST_F(ProgramTest, LayoutChangesOutliveAKill)
{
    const LayoutPlaces places = layoutPlacesOfTheMainWindow(wxSize(1000, 500));
    const unsigned long window = startWith({"-p", "127.0.0.1:9"}, "^Mirel$");
    ASSERT_NE(window, 0u);
    const std::map<std::string, std::string> changed = {
        {"TEXTZOOM", "200"}, {"SHOW_PANEL_CONTROL", "0"}, {"SHOW_BAR_LEFT", "1"}};
    const std::string prefsFile = program->path("cfg/Mirel/prefs.pref");
    auto holdsTheChanges = [&] {
        auto prefs = prefsOf(prefsFile);
        for (const auto& entry : changed)
            if (prefs[entry.first] != entry.second)
                return false;
        return storesWindowOf(prefs, wxSize(1100, 600));
    };
    // In the order of the places, each once the program has made the
    // change before it (which moves the next place); the zoom's note over
    // the editor comes last.
    auto fileHolds = [&](const char* key, const char* value) {
        return becomes([&] { return prefsOf(prefsFile)[key] == value; });
    };
    clickAt(window, places.leftToggle);
    ASSERT_TRUE(fileHolds("SHOW_BAR_LEFT", "1")) << "the left bar did not open";
    clickAt(window, places.controlFold);
    ASSERT_TRUE(fileHolds("SHOW_PANEL_CONTROL", "0")) << "the control panel did not fold";
    clickAt(window, places.zoomIn);
    xdo("windowsize --sync " + std::to_string(window) + " 1100 600");
    ASSERT_TRUE(becomes(holdsTheChanges)) << mireltest::readBytes(wxString::FromUTF8(prefsFile));
    ASSERT_EQ(kill(program->pid(), SIGKILL), 0);
    EXPECT_EQ(program->waitForExit(), 128);

    // The next start has the size, and its close stores the states its
    // window has: the ones of before the kill.
    const unsigned long again = startWith({"-p", "127.0.0.1:9"}, "^Mirel$");
    ASSERT_NE(again, 0u);
    const wxRect area = geometryOf(again);
    EXPECT_EQ(area.GetSize(), wxSize(1100, 600));
    closeAndWait(again);
    auto prefs = prefsOf(prefsFile);
    for (const auto& entry : changed)
        EXPECT_EQ(prefs[entry.first], entry.second) << entry.first;
    EXPECT_TRUE(storesWindowOf(prefs, wxSize(1100, 600))) << prefs["WINDOW_WIDTH"] << "x" << prefs["WINDOW_HEIGHT"];
}

// A key binding changed in a run is in its file soon after, without a
// close: a kill does not take it.
TEST_F(ProgramTest, ChangedKeyBindingOutlivesAKill)
{
    const wxPoint bold = boldPickerOfTheMainWindow(wxSize(1000, 500));
    std::string prefs = "LANGUAGE=en\r\n";
    for (const auto& setting : kBindingsShown)
        prefs += utf8(setting.first + "=" + setting.second) + "\r\n";
    ASSERT_TRUE(mireltest::writeBytes(dir.file("cfg/Mirel/prefs.pref"), prefs));
    const unsigned long window = startWith({"-p", "127.0.0.1:9"}, "^Mirel$");
    ASSERT_NE(window, 0u);
    const std::string bindings = program->path("cfg/Mirel/hotkeys.pref");
    clickAt(window, bold);
    xdo("key --delay 100 ctrl+alt+shift+F12");
    EXPECT_TRUE(becomes([&] { return prefsOf(bindings)["BOLD_KEY"] == "CTRL+ALT+SHIFT+351"; }))
        << mireltest::readBytes(wxString::FromUTF8(bindings));
    ASSERT_EQ(kill(program->pid(), SIGKILL), 0);
    EXPECT_EQ(program->waitForExit(), 128);
    EXPECT_EQ(prefsOf(bindings)["BOLD_KEY"], "CTRL+ALT+SHIFT+351");
}

// The recording given on the command line lies on a disk that takes its
// time: the window paints itself and answers at once, and the recording
// plays once the disk has given it.
TEST_F(ProgramTest, WindowPaintsAtOnceWhileTheRecordingIsStillRead)
{
    const std::string gate = program->path("gate");
    program->setEnv("LD_PRELOAD", MIREL_SLOW_DISK);
    program->setEnv("MIREL_SLOW_FILE", utf8(speech));
    program->setEnv("MIREL_SLOW_GATE", gate);
    // A sanitizer build checks that its runtime comes first of all libraries.
    const char* asan = getenv("ASAN_OPTIONS");
    program->setEnv("ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0");

    const unsigned long window = startWith({"-p", "127.0.0.1:9", utf8(speech)}, "^Mirel$");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(becomes([&] { return wxFileName::FileExists(wxString::FromUTF8(gate + ".waiting")); }))
        << "the program did not look at the recording";
    EXPECT_TRUE(becomes([&] { return backgroundShare(geometryOf(window)) > 0.1; }))
        << "the window did not paint while the recording was read";
    // Still answering: a wider window gets the background at its new right
    // edge, beside the tool buttons.
    xdo("windowsize --sync " + std::to_string(window) + " 1100 500");
    EXPECT_TRUE(becomes([&] { return paintedAtWidth(window, 1100); }))
        << "the window did not answer while the recording was read";
    EXPECT_NE(titleOf(window).media, "interview.wav Mirel v5.20.0") << "loaded before the disk gave the file";

    ASSERT_TRUE(mireltest::writeBytes(wxString::FromUTF8(gate), ""));
    EXPECT_TRUE(titleBecomes(window, [](const Title& t) {
        return t.media == "interview.wav Mirel v5.20.0" && t.position > 300;
    })) << "the recording did not play: " << xdo("getwindowname " + std::to_string(window));
    closeAndWait(window);
}

}  // namespace
