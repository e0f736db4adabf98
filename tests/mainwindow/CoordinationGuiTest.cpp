// Player, waveform, time bar, time display, title and editor kept in step,
// with real media playing, and files opened from every way in.
#include "MainWindowFixture.h"

#include "app/Ids.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "controls/BitmapButton.h"
#include "controls/HidingBar.h"
#include "controls/Slider.h"
#include "editor/TextPanel.h"
#include "playback/MediaDlg.h"
#include "playback/MediaSlider.h"
#include "playback/MediaTimeCtrl.h"
#include "playback/TimeBarGeometry.h"
#include "playback/Waveform.h"
#include "support/RealInput.h"
#include "support/DialogCatcher.h"
#include "TextPanelTestKit.h"
#include "LayoutTestKit.h"

#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/filename.h>
#include <wx/mediactrl.h>
#include <wx/regex.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>
#include <sys/wait.h>
#include <cstdlib>
#include <csignal>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

using mainwindowtest::playerPosition;
using mireltest::pumpFor;
using mireltest::pumpUntil;

std::string utf8(const wxString& s)
{
    return s.utf8_str().data();
}

std::string rtfOf(const std::string& text)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain " + text + "\\par}";
}

class CoordinationTest : public MainWindowTest {
protected:
    MediaDlg* player() const { return frame->getPlayer(); }
    // Waits until the player has been paused and its position has settled.
    void pause()
    {
        player()->Pause(false);
        ASSERT_TRUE(pumpUntil([&] { return !showsPlaying(); }, 3000));
        pumpFor(200);
    }
    // Every position display shows the time.
    void expectDisplaysAt(long ms)
    {
        EXPECT_EQ(frame->getTimeBar()->getCurTime(), ms);
        EXPECT_EQ(frame->getTimeDisplay()->curTime, ms);
        EXPECT_EQ(frame->getEditor()->getCurTime(), ms);
        EXPECT_EQ(frame->getWaveform()->getModel().currentTime(), ms);
    }

    // The paused player's position once its seek has landed (GStreamer
    // answers the old position meanwhile, for long on a busy machine).
    void expectPlayerAt(long ms, int deadlineMs = 3000)
    {
        pumpUntil([&] { return std::abs(playerPosition(player()) - ms) <= 100; }, deadlineMs);
        EXPECT_NEAR(playerPosition(player()), ms, 100);
    }
};

TEST_F(CoordinationTest, LoadedMediaReachesPlayerWaveformEditorAndTimeBar)
{
    build();
    playMedia(mainwindowtest::toneWav());
    const int length = player()->getMaxTime();
    EXPECT_NEAR(length, 10000, 50);
    EXPECT_EQ(frame->getTimeBar()->getMaxTime(), length);
    EXPECT_EQ(frame->getEditor()->getMaxTime(), length);
    EXPECT_EQ(frame->getWaveform()->getModel().length(), length);
    EXPECT_EQ(utf8(mainPrefs->GetPref("LAST_MEDIA_1")), utf8(mainwindowtest::toneWav()));
    // The waveform of the loaded file appears.
    EXPECT_TRUE(pumpUntil([&] { return frame->getWaveform()->getLoadState() == 100; }, 8000));
    // Volume and rate as stored.
    EXPECT_NEAR(player()->getMediaCtrl()->GetVolume(), 1.0, 0.01);
}

TEST_F(CoordinationTest, BroadcastMovesEveryDisplayAndTheTitle)
{
    build();
    playMedia(mainwindowtest::toneWav());
    ASSERT_TRUE(pumpUntil([&] { return player()->getCurTime() > 600; }, 5000));
    pause();
    const long at = player()->getCurTime();
    expectDisplaysAt(at);
    const wxString title = frame->GetTitle();
    EXPECT_TRUE(wxRegEx("^\\d\\d:\\d\\d:\\d\\d-\\d / 00:00:10-0 - tone\\.wav Mirel v5\\.20\\.0$").Matches(title))
        << utf8(title);
    EXPECT_EQ(title, titleText(at, player()->getMaxTime(), "tone.wav"));

    // While paused the broadcast repeats the position: nothing is rewritten.
    frame->SetTitle("unchanged");
    message(ID_PLAYER_TIME, "Time changed", at);
    pumpFor(200);
    EXPECT_EQ(utf8(frame->GetTitle()), "unchanged");
}

TEST_F(CoordinationTest, ClickedStampSeeksThePlayerAndPlays)
{
    build();
    playMedia(mainwindowtest::toneWav());
    pause();
    TextPanel* editor = frame->getEditor();
    editor->SetFocus();
    editor->addTimeStamp(6500, true);
    // A selection on the waveform, which the stamp click clears.
    mireltest::dragBetween(frame->getWaveform(), wxPoint(40, 40), wxPoint(90, 40));
    ASSERT_TRUE(pumpUntil([&] { return frame->getWaveform()->getSelectionEnd() > 0; })) << "no selection";
    pause();
    // The click lands on the stamp's characters.
    editortest::clickAt(editor, editortest::pointOfCharacter(editor, 4));
    ASSERT_TRUE(pumpUntil([&] { return showsPlaying(); }, 3000)) << "the click did not play";
    EXPECT_NEAR(playerPosition(player()), 6500, 400);
    EXPECT_GE(frame->getTimeBar()->getCurTime(), 6500);
    EXPECT_EQ(frame->getWaveform()->getSelectionStart(), -1);
}

TEST_F(CoordinationTest, SeekFromTimeBarOrWaveformAndThePauseAtASelectionsEnd)
{
    build();
    playMedia(mainwindowtest::toneWav());
    pause();
    message(ID_MEDIA_SLIDER, "Value changed by User", 4000);
    expectDisplaysAt(4000);
    expectPlayerAt(4000);
    EXPECT_FALSE(showsPlaying()) << "a seek from the time bar does not play";

    message(ID_WAVEFORM, "Value changed by User", 2000);
    expectDisplaysAt(2000);
    // While the seek lands the control may still report the old place: the
    // displays keep the target (handled at once, before a true report).
    wxCommandEvent stale(MIREL_EVT_MESSAGE, ID_PLAYER_TIME);
    stale.SetString("Time changed");
    stale.SetExtraLong(4000);
    frame->GetEventHandler()->ProcessEvent(stale);
    expectDisplaysAt(2000);
    expectPlayerAt(2000);

    // "Pause" at the end of a played selection pauses without the automatic
    // rewind: the next play starts where it stands.
    player()->Play();
    ASSERT_TRUE(pumpUntil([&] { return showsPlaying(); }, 3000));
    pumpFor(300);
    message(ID_WAVEFORM, "Value changed by User", 3000);
    message(ID_WAVEFORM, "Pause", 3000);
    ASSERT_TRUE(pumpUntil([&] { return !showsPlaying(); }, 3000));
    pumpFor(200);
    player()->Play();
    ASSERT_TRUE(pumpUntil([&] { return showsPlaying(); }, 3000));
    EXPECT_NEAR(playerPosition(player()), 3000, 250);

    // Other strings do nothing.
    pause();
    const long before = frame->getTimeBar()->getCurTime();
    message(ID_MEDIA_SLIDER, "", 9000);
    EXPECT_EQ(frame->getTimeBar()->getCurTime(), before);
}

// The log lines of the GUI thread, kept.
class LogLines : public wxLog {
public:
    bool has(const wxString& line) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const wxString& l) { return l.EndsWith(line); });
    }

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { lines.push_back(text); }

private:
    std::vector<wxString> lines;
};

// Each message text of a sender has its own handler. A text none of them
// takes changes nothing and is left unhandled for whoever else listens.
TEST_F(CoordinationTest, AMessageNoHandlerTakesChangesNothingAndGoesOn)
{
    build();
    auto* playPause = find<BitmapButton>(ID_PLAYPAUSE);
    auto* showPlayer = find<BitmapButton>(ID_SHOW_PLAYER);
    const auto handled = [&](int id, const wxString& text, long extra) {
        wxCommandEvent event(MIREL_EVT_MESSAGE, id);
        event.SetString(text);
        event.SetExtraLong(extra);
        return frame->GetEventHandler()->ProcessEvent(event);
    };
    LogLines log;
    wxLog* before = wxLog::SetActiveTarget(&log);
    frame->SetTitle("unchanged");
    const std::pair<int, const char*> untaken[] = {
        {ID_PLAYER_STATE, "New Media is Loading =>"},  // the prefix without its space
        {ID_PLAYER_STATE, "Playing"},
        {ID_PLAYER_STATE, "Time changed"},  // a position text under the player's state
        {ID_TIMESTAMP_CLICK, "Timestamp clicked "},
        {ID_MEDIA_SLIDER, ""},
        {ID_WAVEFORM, "show"},  // a state text under a position sender
    };
    for (const auto& [id, text] : untaken)
        EXPECT_FALSE(handled(id, text, 4000)) << id << " \"" << text << "\"";
    pumpFor(200);
    EXPECT_EQ(utf8(frame->GetTitle()), "unchanged");
    expectDisplaysAt(0);
    EXPECT_FALSE(playPause->isSelected());
    EXPECT_FALSE(showPlayer->isSelected());

    // The senders' own texts are taken, each by its handler.
    EXPECT_TRUE(handled(ID_PLAYER_STATE, "playing", 0));
    EXPECT_TRUE(playPause->isSelected());
    EXPECT_TRUE(handled(ID_PLAYER_STATE, "show", 0));
    EXPECT_TRUE(showPlayer->isSelected());
    EXPECT_TRUE(handled(ID_WAVEFORM, "Value changed by User", 3000));
    expectDisplaysAt(3000);
    // The prefix row hands on the path after the prefix: the waveform
    // reads that file.
    EXPECT_TRUE(handled(ID_PLAYER_STATE, wxString("New Media is Loading => ") + mainwindowtest::toneWav(), 0));
    EXPECT_TRUE(pumpUntil([&] { return frame->getWaveform()->getLoadState() == 100; }, 8000));
    EXPECT_NE(utf8(frame->GetTitle()), "unchanged");

    // Every state message is logged, taken or not.
    wxLog::SetActiveTarget(before);
    EXPECT_TRUE(log.has("onMediaStateChange - Playing"));
    EXPECT_TRUE(log.has("onMediaStateChange - playing"));
    EXPECT_TRUE(log.has("onMediaStateChange - New Media is Loading => " + mainwindowtest::toneWav()));
}

// A kept selection ends playback only where playback runs out of it: a
// click on the time bar past its end, paused or playing, goes there.
TEST_F(CoordinationTest, AKeptSelectionLetsLaterSeeksGoPastItsEnd)
{
    build();
    playMedia(mainwindowtest::toneWav());
    pause();
    Waveform* waveform = frame->getWaveform();
    ASSERT_TRUE(pumpUntil([&] { return waveform->getLoadState() == 100; }, 8000));
    // Dragged from 1 s to 2 s (100 ms per pixel from the start).
    const int y = waveform->getModel().waveArea().y + 30;
    mireltest::dragBetween(waveform, wxPoint(10, y), wxPoint(20, y));
    ASSERT_TRUE(pumpUntil([&] { return waveform->getSelectionEnd() > 1500; })) << "no selection";
    const long start = std::min(waveform->getSelectionStart(), waveform->getSelectionEnd());
    pause();
    player()->Play();
    ASSERT_TRUE(pumpUntil([&] { return showsPlaying(); }, 3000));
    ASSERT_TRUE(pumpUntil([&] { return !showsPlaying(); }, 15000)) << "the selection's end did not pause";
    expectPlayerAt(start, 15000);

    // Paused: a real click on the time bar, at 6 s.
    MediaSlider* timeBar = frame->getTimeBar();
    const int width = timeBar->GetClientSize().x;
    int x = 0;
    while (x < width && timebar::timeAt(timeBar->getMaxTime(), width, x) < 6000)
        ++x;
    mireltest::clickAt(timeBar, wxPoint(x, timeBar->GetClientSize().y / 2));
    ASSERT_TRUE(pumpUntil([&] { return timeBar->getCurTime() >= 5900; }, 3000)) << "the click did not seek";
    pumpFor(300);
    EXPECT_GE(timeBar->getCurTime(), 5900) << "jumped back to the selection";
    expectPlayerAt(timeBar->getCurTime(), 15000);

    // Playing, a seek past the end: playback goes on from there.
    player()->Play();
    ASSERT_TRUE(pumpUntil([&] { return showsPlaying(); }, 3000));
    message(ID_MEDIA_SLIDER, "Value changed by User", 7000);
    ASSERT_TRUE(pumpUntil([&] { return playerPosition(player()) > 7300; }, 5000))
        << "playback did not go on from the seek";
    EXPECT_TRUE(showsPlaying());
    EXPECT_GE(frame->getTimeBar()->getCurTime(), 7000);
    EXPECT_EQ(std::max(waveform->getSelectionStart(), waveform->getSelectionEnd()) > 1500, true)
        << "the selection stays";
}

TEST_F(CoordinationTest, TransportButtonsAndFootSwitchDriveThePlayer)
{
    build();
    playMedia(mainwindowtest::toneWav());
    pause();
    message(ID_MEDIA_SLIDER, "Value changed by User", 5000);

    // The step is half of PLAYER_SEEK (2000) at the start of a run.
    click(ID_FORWARD);
    expectPlayerAt(6000);
    click(ID_REWIND);
    expectPlayerAt(5000);
    click(ID_PLAYPAUSE);
    EXPECT_TRUE(pumpUntil([&] { return showsPlaying(); }, 3000));
    click(ID_PLAYPAUSE);
    EXPECT_TRUE(pumpUntil([&] { return !showsPlaying(); }, 3000));

    // Pedal codes: 2 plays, 0 pauses, 1 and 3 step back and on, 7 is nothing.
    message(ID_FOOTSWITCH, "State changed", 0, 2);
    EXPECT_TRUE(pumpUntil([&] { return showsPlaying(); }, 3000));
    message(ID_FOOTSWITCH, "State changed", 0, 0);
    EXPECT_TRUE(pumpUntil([&] { return !showsPlaying(); }, 3000));
    pumpFor(200);
    message(ID_MEDIA_SLIDER, "Value changed by User", 5000);
    message(ID_FOOTSWITCH, "State changed", 0, 3);
    expectPlayerAt(6000);
    message(ID_FOOTSWITCH, "State changed", 0, 1);
    expectPlayerAt(5000);
    message(ID_FOOTSWITCH, "State changed", 0, 7);
    message(ID_FOOTSWITCH, "something else", 0, 2);
    pumpFor(200);
    EXPECT_FALSE(showsPlaying());
    expectPlayerAt(5000);
}

TEST_F(CoordinationTest, AStepWhilePausedMovesEveryDisplay)
{
    build();
    playMedia(mainwindowtest::toneWav());
    ASSERT_TRUE(pumpUntil([&] { return player()->getCurTime() > 600; }, 5000));
    pause();
    message(ID_MEDIA_SLIDER, "Value changed by User", 5000);
    expectPlayerAt(5000);
    // Long enough for the broadcast to rest: the step must wake it.
    pumpFor(3000);
    click(ID_REWIND);
    ASSERT_TRUE(pumpUntil([&] { return std::labs(frame->getTimeDisplay()->curTime - 4000) <= 100; }, 8000))
        << frame->getTimeDisplay()->curTime;
    expectDisplaysAt(frame->getTimeDisplay()->curTime);
    EXPECT_EQ(frame->GetTitle(), titleText(player()->getCurTime(), player()->getMaxTime(), "tone.wav"));
}

TEST_F(CoordinationTest, PlayerWindowButtonFollowsThePlayer)
{
    build();
    auto* showPlayer = find<BitmapButton>(ID_SHOW_PLAYER);
    EXPECT_FALSE(player()->IsShown());
    EXPECT_FALSE(showPlayer->isSelected());
    // The button follows the player's own message, one queued event later.
    click(ID_SHOW_PLAYER);
    EXPECT_TRUE(player()->IsShown());
    EXPECT_TRUE(pumpUntil([&] { return showPlayer->isSelected(); }, 2000));
    click(ID_SHOW_PLAYER);
    EXPECT_FALSE(player()->IsShown());
    EXPECT_TRUE(pumpUntil([&] { return !showPlayer->isSelected(); }, 2000));
}

// The top-level X window at a point of the screen, as the pointer finds it.
Window topLevelAt(const wxPoint& screen)
{
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    const Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, root, root, screen.x, screen.y, &x, &y, &child);
    return child;
}

// The top-level X window that holds the window: the frame a window manager
// puts around it, or the window itself on a bare server.
Window topLevelOf(wxWindow* window)
{
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    const Window root = DefaultRootWindow(display);
    Window at = GDK_WINDOW_XID(gtk_widget_get_window(window->GetHandle()));
    for (;;) {
        Window rootOfTree = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, at, &rootOfTree, &parent, &children, &count))
            return at;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return at;
        at = parent;
    }
}

// A sound file after a video takes the player window off the screen: the
// tool bar it covered can be clicked again.
TEST_F(CoordinationTest, SoundAfterAVideoHidesThePlayerWindowOffTheToolBar)
{
    build();
    auto* openButton = find<wxWindow>(ID_LOAD);
    ASSERT_TRUE(openButton);
    const wxPoint button = openButton->GetScreenRect().GetPosition() + openButton->GetSize() / 2;
    playMedia(mainwindowtest::videoMp4());
    ASSERT_TRUE(pumpUntil([&] { return player()->IsShown(); }, 8000));
    // Where the user found it: over the tool bar.
    player()->Move(button - wxPoint(20, 20));
    ASSERT_TRUE(pumpUntil([&] { return topLevelAt(button) == topLevelOf(player()); }, 5000));

    playMedia(mainwindowtest::toneWav());
    EXPECT_TRUE(pumpUntil([&] { return !player()->IsShown(); }, 8000));
    EXPECT_TRUE(pumpUntil([&] { return topLevelAt(button) == topLevelOf(frame); }, 5000))
        << "the player window still covers the tool bar";
    EXPECT_FALSE(gtk_widget_get_mapped(player()->GetHandle()));
    EXPECT_TRUE(pumpUntil([&] { return !find<BitmapButton>(ID_SHOW_PLAYER)->isSelected(); }, 2000));
}

// After "New Media is Loading" every position display starts the new video
// at 0: none keeps the old file's place while the video starts.
TEST_F(CoordinationTest, ANewVideoShowsItsOwnPositionAtOnce)
{
    build();
    playMedia(mainwindowtest::toneWav());
    player()->setCurTime(8000);
    ASSERT_TRUE(pumpUntil([&] { return frame->getTimeDisplay()->curTime >= 8000; }, 5000));
    ASSERT_TRUE(frame->loadMedia(mainwindowtest::videoMp4()));
    pumpFor(50);
    // The new file plays from its start: within these seconds no display
    // can be past 6 s, and the old place was 8 s.
    wxStopWatch watch;
    long highest = 0;
    while (watch.Time() < 4000) {
        highest = std::max({highest, frame->getTimeDisplay()->curTime, frame->getTimeBar()->getCurTime(),
                            long(frame->getEditor()->getCurTime()),
                            long(frame->getWaveform()->getModel().currentTime())});
        EXPECT_FALSE(frame->GetTitle().StartsWith("00:00:08")) << utf8(frame->GetTitle());
        pumpFor(20);
    }
    EXPECT_LT(highest, 6000) << "a display kept the old file's place";
}

TEST_F(CoordinationTest, DroppedFilesGoToEditorOrPlayerByTheirExtension)
{
    build();
    const wxString notes = dir->file("notes.rtf");
    ASSERT_TRUE(mireltest::writeBytes(notes, rtfOf("Dropped notes")));
    wxFileName::Mkdir(dir->file("my.project"));
    const wxString dotted = dir->file("my.project/README");
    ASSERT_TRUE(wxCopyFile(mainwindowtest::toneWav(), dotted));

    post(wxEVT_COMMAND_ENTER, ID_FILE_DROP, notes);
    EXPECT_EQ(utf8(mainwindowtest::textOf(frame->getEditor())), "Dropped notes");
    // A name without an extension (in a folder with a dot) goes to the player.
    post(wxEVT_COMMAND_ENTER, ID_FILE_DROP, dotted);
    EXPECT_TRUE(pumpUntil([&] { return showsPlaying(); }, 8000));
    EXPECT_EQ(utf8(player()->getMediaName()), "README");
    // Several files: each by its own extension, in the order dropped.
    postCommand(frame->GetEventHandler(), wxEVT_COMMAND_ENTER, ID_FILE_DROP, mainwindowtest::toneWav());
    postCommand(frame->GetEventHandler(), wxEVT_COMMAND_ENTER, ID_FILE_DROP, notes);
    postCommand(frame->GetEventHandler(), wxEVT_COMMAND_ENTER, ID_FILE_DROP, mainwindowtest::speechWav());
    pumpFor(300);
    EXPECT_EQ(utf8(player()->getMediaName()), "speech.wav");
    EXPECT_EQ(utf8(mainPrefs->GetPref("LAST_MEDIA_2")), utf8(mainwindowtest::toneWav()));
}

// Drags a list of files, as a file manager does, from a small window of
// its own onto a point of one of the main window's children. The drag runs
// in the toolkit's own loop, so the mouse is moved by another process.
class FileDragger {
public:
    FileDragger()
    {
        // In the screen's lower right corner, clear of the main window in
        // the middle: a window manager raises the source when the drag
        // starts, and it must not cover the places the files are dropped on.
        source = new wxFrame(nullptr, wxID_ANY, "files", wxPoint(1150, 870), wxSize(120, 120));
        panel = new wxPanel(source);
        panel->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            if (dragging || !event.LeftIsDown())
                return;
            dragging = true;
            wxFileDataObject data;
            for (const wxString& file : files)
                data.AddFile(file);
            wxDropSource drag(data, panel);
            drag.DoDragDrop(wxDrag_CopyOnly);
        });
        source->Show();
        pumpUntil([&] { return panel->IsShownOnScreen(); });
        pumpFor(100);
    }
    ~FileDragger()
    {
        source->Destroy();
        pumpFor(50);
    }
    bool drop(const wxArrayString& dropped, wxWindow* place, const wxPoint& at)
    {
        files = dropped;
        dragging = false;
        std::string steps = layouttest::moveTo(panel, wxPoint(40, 40)) + "sleep 0.2 mousedown 1 sleep 0.1";
        for (int step = 1; step <= 6; ++step)
            steps += layouttest::moveTo(panel, wxPoint(40 + 5 * step, 40)) + "sleep 0.05";
        for (int step = 0; step <= 4; ++step)
            steps += layouttest::moveTo(place, at + wxPoint(step * 3, 0)) + "sleep 0.1";
        steps += " mouseup 1";
        return layouttest::waitForChild(layouttest::startXdotool(steps), 20000) && dragging;
    }

private:
    wxFrame* source;
    wxPanel* panel;
    wxArrayString files;
    bool dragging = false;
};

// Drags one file from another program (another X client offering
// "text/uri-list", as a file manager does) onto a point of a window.
class OtherProgramDrag {
public:
    explicit OtherProgramDrag(const wxString& folder) : report(folder + "/drag-report.txt") {}
    // True when the drop target asked the other program for its data. With
    // Shift held the other program offers to move the file.
    bool drop(const wxString& file, wxWindow* place, const wxPoint& at, bool shift = false)
    {
        wxRemoveFile(report);
        const wxPoint source(1100, 60);  // right of the main window
        const pid_t pid = fork();
        if (pid == 0) {
            execl(MIREL_DRAG_SOURCE, MIREL_DRAG_SOURCE, utf8(report).c_str(), std::to_string(source.x).c_str(),
                  std::to_string(source.y).c_str(), utf8(file).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const bool shown = pumpUntil([&] { return reportHas("shown"); }, 10000)
                           && std::system("timeout 10 xdotool search --sync --onlyvisible --name '^drag-source$' >/dev/null") == 0;
        bool asked = false;
        if (shown) {
            pumpFor(300);
            const wxPoint to = place->ClientToScreen(at);
            auto move = [](int x, int y) { return " mousemove " + std::to_string(x) + " " + std::to_string(y) + " "; };
            std::string steps = move(source.x + 40, source.y + 30) + "sleep 0.3" + (shift ? " keydown shift" : "") +
                                " mousedown 1 sleep 0.1";
            for (int step = 1; step <= 6; ++step)
                steps += move(source.x + 40 - 5 * step, source.y + 30) + "sleep 0.05";
            for (int step = 0; step <= 4; ++step)
                steps += move(to.x + step * 2, to.y) + "sleep 0.15";
            steps += " mouseup 1";
            if (shift)
                steps += " keyup shift";
            layouttest::waitForChild(layouttest::startXdotool(steps), 20000);
            // "asked" is noted before the other program has handed the data
            // over: ended too soon, it would leave the drop without its files.
            pumpUntil([&] { return reportHas("ended"); }, 15000);
            asked = reportHas("asked");
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return asked;
    }

private:
    bool reportHas(const std::string& line)
    {
        return mireltest::readBytes(report).find(line + "\n") != std::string::npos;
    }
    const wxString report;
};

TEST_F(CoordinationTest, FilesDraggedFromAnotherProgramOntoTheEditorAreOpened)
{
    build(wxSize(900, 600));
    TextPanel* editor = frame->getEditor();
    ASSERT_TRUE(editor->IsShownOnScreen());
    OtherProgramDrag drag(dir->path());
    struct Place {
        const char* name;
        wxPoint at;  // in the editor
    } places[] = {
        {"empty editor", wxPoint(60, 40)},
        {"text", wxPoint(0, 0)},  // the first characters, found below
        {"margin", wxPoint(2, 3)},
    };
    int n = 0;
    for (Place& place : places) {
        if (std::string(place.name) == "text")
            place.at = editortest::pointOfCharacter(editor, 3);
        const std::string words = std::string("Dropped on the ") + place.name;
        const wxString notes = dir->file(wxString::Format("other%d.rtf", ++n));
        ASSERT_TRUE(mireltest::writeBytes(notes, rtfOf(words)));
        EXPECT_TRUE(drag.drop(notes, editor, place.at)) << place.name << ": the data was never asked for";
        EXPECT_TRUE(pumpUntil([&] { return utf8(mainwindowtest::textOf(editor)) == words; }, 10000))
            << place.name << ": " << utf8(mainwindowtest::textOf(editor));
        editor->DiscardEdits();
    }
    // A drag that offers only a move (Shift held in the file manager) is
    // refused on the editor and on the rest of the window: told that the
    // file was moved, the file manager would delete it.
    const wxString shown = mainwindowtest::textOf(editor);
    for (wxWindow* place : {static_cast<wxWindow*>(editor), static_cast<wxWindow*>(frame->getWaveform())}) {
        const wxString moved = dir->file("moved.rtf");
        ASSERT_TRUE(mireltest::writeBytes(moved, rtfOf("Moved")));
        drag.drop(moved, place, wxPoint(60, 40), true);
        EXPECT_TRUE(wxFileExists(moved)) << place->GetName() << ": the other program was told the file was moved";
        pumpFor(300);
        EXPECT_EQ(mainwindowtest::textOf(editor), shown);
    }
}

TEST_F(CoordinationTest, FilesDroppedAnywhereOnTheWindowAreOpened)
{
    seed({{"SHOW_BAR_LEFT", "1"}});
    build(wxSize(900, 600));
    FileDragger dragger;
    struct Place {
        const char* name;
        wxWindow* window;
    } places[] = {
        {"editor", frame->getEditor()},
        {"waveform", frame->getWaveform()},
        {"time bar", frame->getTimeBar()},
        {"left bar", frame->getControlPanel()},
        {"bottom bar", frame->getBar(EdgeBar::Bottom)},
    };
    int n = 0;
    for (const Place& place : places) {
        ASSERT_TRUE(place.window->IsShownOnScreen()) << place.name;
        const wxString notes = dir->file(wxString::Format("notes%d.rtf", ++n));
        ASSERT_TRUE(mireltest::writeBytes(notes, rtfOf(std::string("Dropped on the ") + place.name)));
        ASSERT_TRUE(dragger.drop(wxArrayString(1, &notes), place.window, wxPoint(6, 6))) << place.name;
        EXPECT_TRUE(pumpUntil([&] {
            return utf8(mainwindowtest::textOf(frame->getEditor())) == std::string("Dropped on the ") + place.name;
        }, 10000)) << place.name;
        frame->getEditor()->DiscardEdits();
    }
    // A recording and a transcript in one drop onto the editor: each goes
    // its own way, and the editor takes no text of the drag.
    const wxString notes = dir->file("both.rtf");
    ASSERT_TRUE(mireltest::writeBytes(notes, rtfOf("Both")));
    wxArrayString both;
    both.Add(mainwindowtest::toneWav());
    both.Add(notes);
    ASSERT_TRUE(dragger.drop(both, frame->getEditor(), wxPoint(40, 40)));
    EXPECT_TRUE(pumpUntil([&] { return showsPlaying(); }, 10000));
    EXPECT_EQ(utf8(player()->getMediaName()), "tone.wav");
    EXPECT_TRUE(pumpUntil([&] { return utf8(mainwindowtest::textOf(frame->getEditor())) == "Both"; }, 5000));
}

TEST_F(CoordinationTest, RecentEntriesOpenTheirFileOrSayItIsGone)
{
    build();
    const wxString notes = dir->file("notes.rtf");
    ASSERT_TRUE(mireltest::writeBytes(notes, rtfOf("Recent notes")));
    post(wxEVT_BUTTON, ID_POPUP_TRANSCRIPT, notes);
    EXPECT_EQ(utf8(mainwindowtest::textOf(frame->getEditor())), "Recent notes");
    post(wxEVT_BUTTON, ID_POPUP_MEDIA, mainwindowtest::toneWav());
    EXPECT_TRUE(pumpUntil([&] { return showsPlaying(); }, 8000));

    // A file that went: the message, then the open dialog (cancelled).
    mireltest::DialogCatcher catcher(wxID_CANCEL);
    wxString fileDialog;
    catcher.onDialog = [&](wxDialog* dialog) {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            fileDialog = files->GetMessage();
    };
    post(wxEVT_BUTTON, ID_POPUP_MEDIA, dir->file("gone.wav"));
    pumpFor(100);
    ASSERT_EQ(catcher.seen.size(), 2u);
    EXPECT_EQ(utf8(catcher.seen[0].message), "File doesnt exists!");
    EXPECT_EQ(utf8(fileDialog), "Enter file name");
    EXPECT_EQ(utf8(player()->getMediaName()), "tone.wav");
}

TEST_F(CoordinationTest, OpenDialogLoadsTranscriptThenMediaOrReportsAnUnusableFile)
{
    build();
    const wxString notes = dir->file("talk/notes.rtf");
    wxFileName::Mkdir(dir->file("talk"));
    ASSERT_TRUE(mireltest::writeBytes(notes, rtfOf("Opened notes")));
    const wxString media = dir->file("talk/notes.wav");
    ASSERT_TRUE(wxCopyFile(mainwindowtest::toneWav(), media));

    // Transcript, then yes to the media question, then the media file,
    // which the second dialog proposes.
    mainwindowtest::DialogAnswers dialogs;
    dialogs.paths = {notes, media};
    dialogs.answers = {wxID_YES};
    click(ID_LOAD);
    EXPECT_EQ(utf8(mainwindowtest::textOf(frame->getEditor())), "Opened notes");
    EXPECT_TRUE(pumpUntil([&] { return showsPlaying(); }, 8000));
    EXPECT_EQ(utf8(player()->getMediaName()), "notes.wav");
    EXPECT_EQ(utf8(mainPrefs->GetPref("LAST_PATH")), utf8(dir->file("talk")));
    EXPECT_EQ(dialogs.fileDialogs, (std::vector<wxString>{"Enter file name", "Enter file name"}));
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{"Would you like to load the corresponding media file now?"});

    // No to the question: the transcript alone.
    const wxString other = dir->file("talk/other.rtf");
    ASSERT_TRUE(mireltest::writeBytes(other, rtfOf("Other notes")));
    ASSERT_TRUE(wxCopyFile(mainwindowtest::toneWav(), dir->file("talk/other.mp3")));
    dialogs.paths = {other};
    dialogs.answers = {wxID_NO};
    dialogs.fileDialogs.clear();
    dialogs.messages.clear();
    click(ID_LOAD);
    EXPECT_TRUE(pumpUntil([&] { return dialogs.messages.size() == 1; }, 5000));
    EXPECT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(utf8(player()->getMediaName()), "notes.wav");

    // The transcript of the recording that plays: nothing to ask, and
    // playback goes on.
    ASSERT_TRUE(showsPlaying());
    dialogs.paths = {notes};
    dialogs.answers = {};
    dialogs.messages.clear();
    dialogs.fileDialogs.clear();
    click(ID_LOAD);
    pumpFor(200);
    EXPECT_EQ(utf8(mainwindowtest::textOf(frame->getEditor())), "Opened notes");
    EXPECT_TRUE(dialogs.messages.empty()) << utf8(dialogs.messages.empty() ? wxString() : dialogs.messages[0]);
    EXPECT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_TRUE(showsPlaying());
    EXPECT_EQ(utf8(player()->getMediaName()), "notes.wav");

    // A file that is neither: one message, the folder is still kept, and
    // the player, the title and the recent media are left as they were.
    const wxString junk = dir->file("junk/junk.bin");
    wxFileName::Mkdir(dir->file("junk"));
    ASSERT_TRUE(mireltest::writeBytes(junk, std::string(4096, '\x17')));
    const wxString recent = mainPrefs->GetPref("LAST_MEDIA_1");
    dialogs.messages.clear();
    dialogs.paths = {junk};
    click(ID_LOAD);
    pumpFor(200);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].StartsWith("The chosen file does not seem to be"));
    EXPECT_EQ(utf8(mainPrefs->GetPref("LAST_PATH")), utf8(dir->file("junk")));
    EXPECT_EQ(utf8(player()->getMediaName()), "notes.wav");
    EXPECT_EQ(utf8(mainPrefs->GetPref("LAST_MEDIA_1")), utf8(recent));
    EXPECT_NE(frame->GetTitle().Find("notes.wav"), wxNOT_FOUND) << utf8(frame->GetTitle());
    EXPECT_TRUE(showsPlaying());

    // A cancelled dialog changes nothing.
    dialogs.paths = {""};
    dialogs.messages.clear();
    click(ID_LOAD);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(utf8(mainPrefs->GetPref("LAST_PATH")), utf8(dir->file("junk")));
}

// The question about the recording comes only once a transcript was read:
// not for a file that could not be read, and not before a long transcript
// has loaded.
TEST_F(CoordinationTest, MediaQuestionOnlyOnceATranscriptIsRead)
{
    build();
    wxFileName::Mkdir(dir->file("t"));
    ASSERT_TRUE(mireltest::writeBytes(dir->file("t/junk.rtf"), std::string(4096, '\x17')));
    ASSERT_TRUE(wxCopyFile(mainwindowtest::toneWav(), dir->file("t/junk.wav")));
    ASSERT_TRUE(mireltest::writeBytes(dir->file("t/alone.rtf"), rtfOf("No recording")));
    ASSERT_EQ(::symlink(dir->file("t/loop2.rtf").utf8_str(), dir->file("t/loop1.rtf").utf8_str()), 0);
    ASSERT_EQ(::symlink(dir->file("t/loop1.rtf").utf8_str(), dir->file("t/loop2.rtf").utf8_str()), 0);
    ASSERT_TRUE(wxCopyFile(mainwindowtest::toneWav(), dir->file("t/loop1.wav")));
    std::string paragraphs;
    while (paragraphs.size() < 2u << 20)
        paragraphs += "Words of a long transcript that loads in the background.\\par\n";
    ASSERT_TRUE(mireltest::writeBytes(dir->file("t/long.rtf"), "{\\rtf1\\ansi " + paragraphs + "}"));
    ASSERT_TRUE(wxCopyFile(mainwindowtest::toneWav(), dir->file("t/long.wav")));

    const struct {
        const char* file;
        bool asks;
    } cases[] = {
        {"t/junk.rtf", false},
        {"t/alone.rtf", true},
        {"t/loop1.rtf", false},
        {"t/long.rtf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        mainwindowtest::DialogAnswers dialogs;
        dialogs.paths = {dir->file(c.file)};
        dialogs.answers = {wxID_NO, wxID_NO, wxID_NO};
        bool loadedWhenAsked = false;
        dialogs.onMessage = [&] {
            loadedWhenAsked = !frame->getEditor()->isLoading() &&
                              mainwindowtest::textOf(frame->getEditor()).StartsWith("Words of a long");
        };
        click(ID_LOAD);
        const auto question = [&] {
            return std::count(dialogs.messages.begin(), dialogs.messages.end(),
                              "Would you like to load the corresponding media file now?");
        };
        if (c.asks) {
            ASSERT_TRUE(pumpUntil([&] { return question() == 1; }, 60000));
            if (std::string(c.file) == "t/long.rtf")
                EXPECT_TRUE(loadedWhenAsked);
        } else {
            ASSERT_TRUE(pumpUntil([&] { return !frame->getEditor()->isLoading(); }, 20000));
            pumpFor(200);
            EXPECT_EQ(question(), 0);
        }
    }
    // The loop is told as such, not as a file that is missing.
    mainwindowtest::DialogAnswers dialogs;
    dialogs.paths = {dir->file("t/loop1.rtf")};
    click(ID_LOAD);
    ASSERT_TRUE(pumpUntil([&] { return !dialogs.messages.empty(); }, 5000));
    EXPECT_NE(dialogs.messages[0].Find("circle"), wxNOT_FOUND) << utf8(dialogs.messages[0]);
}

// A recording named on the command line that cannot be played says why,
// once; a video without sound plays and its waveform view says it has no
// sound, with no message box.
TEST_F(CoordinationTest, ARecordingThatCannotPlaySaysWhyOnce)
{
    build();
    mainwindowtest::DialogAnswers dialogs;
    const wxString empty = dir->file("empty.wav");
    const wxString text = dir->file("notes.mp3");
    ASSERT_TRUE(mireltest::writeBytes(empty, ""));
    ASSERT_TRUE(mireltest::writeBytes(text, "These are notes, not sound.\n"));
    const struct {
        wxString path;
        const char* reason;
    } cases[] = {
        {empty, "The file is empty."},
        {text, "It is not a sound or video file that can be played, or it is damaged."},
        {dir->file("gone.wav"), "The file does not exist."},
    };
    for (const auto& c : cases) {
        dialogs.messages.clear();
        EXPECT_FALSE(frame->openCommandLineMedia(c.path));
        // The message comes from the event loop, late on a busy machine; a
        // second one would follow it at once.
        EXPECT_TRUE(pumpUntil([&] { return !dialogs.messages.empty(); }, 10000)) << utf8(c.path);
        pumpFor(500);
        ASSERT_EQ(dialogs.messages.size(), 1u) << utf8(c.path);
        EXPECT_EQ(utf8(dialogs.messages[0]), "This recording cannot be played:\n\n" + utf8(c.path) + "\n\n" + c.reason);
    }

    const wxString silent = dir->file("silent.ogv");
    ASSERT_EQ(std::system(("gst-launch-1.0 -q videotestsrc num-buffers=40 ! video/x-raw,width=160,height=120,framerate=20/1"
                           " ! theoraenc ! oggmux ! filesink location='" + utf8(silent) + "'").c_str()), 0);
    dialogs.messages.clear();
    EXPECT_TRUE(frame->openCommandLineMedia(silent));
    Waveform* waveform = frame->getWaveform();
    // The view reads "not loaded" (-1) before the player's queued news of the
    // file has started its load: what is awaited is this file's outcome.
    EXPECT_TRUE(pumpUntil([&] { return waveform->getLoadState() == -1 && waveform->isSoundless(); }, 30000))
        << "the waveform did not say the video has no sound";
    pumpFor(300);
    EXPECT_TRUE(dialogs.messages.empty()) << utf8(dialogs.messages.empty() ? wxString() : dialogs.messages[0]);
    player()->Show(false);
}

TEST_F(CoordinationTest, BarButtonsFullScreenAndPreferencesKeepTheLeftBarInStep)
{
    build();
    HidingBar* left = frame->getBar(EdgeBar::Left);
    auto* preferences = find<BitmapButton>(ID_PREFERENCES);
    click(ID_TOGGLE_LEFT_BAR);
    EXPECT_FALSE(left->isHiding());
    EXPECT_TRUE(preferences->isSelected());
    click(ID_PREFERENCES);
    EXPECT_TRUE(left->isHiding());
    EXPECT_FALSE(preferences->isSelected());
    click(ID_TOGGLE_BOTTOM_BAR);
    EXPECT_TRUE(frame->getBar(EdgeBar::Bottom)->isHiding());
    click(ID_TOGGLE_BOTTOM_BAR);
    EXPECT_FALSE(frame->getBar(EdgeBar::Bottom)->isHiding());

    click(ID_PREFERENCES);
    click(ID_FULLSCREEN);
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_TRUE(left->isHiding());
    EXPECT_FALSE(preferences->isSelected());
    click(ID_FULLSCREEN);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_TRUE(left->isHiding()) << "leaving full screen does not open the bar again";
}

TEST_F(CoordinationTest, VolumeAndRateSlidersAreStoredAndApplied)
{
    seed({{"PLAYER_VOL", "40"}, {"PLAYER_RATE", "150"}});
    build();
    playMedia(mainwindowtest::toneWav());
    EXPECT_NEAR(player()->getMediaCtrl()->GetVolume(), 0.4, 0.01);
    // The stored speed is set once the control plays the file.
    EXPECT_TRUE(pumpUntil([&] { return std::abs(player()->getMediaCtrl()->GetPlaybackRate() - 1.5) < 0.01; }, 8000))
        << player()->getMediaCtrl()->GetPlaybackRate();
    Slider* volume = frame->getControlPanel()->getVolumeSlider();
    volume->setValue(70);
    messageTo(volume->GetParent(), ID_SLIDER_VOLUME, "Value changed by User", 70);
    EXPECT_EQ(utf8(mainPrefs->GetPref("PLAYER_VOL")), "70");
    EXPECT_NEAR(player()->getMediaCtrl()->GetVolume(), 0.7, 0.01);
    // The toolkit's idle update of the slider's window id changes nothing.
    volume->setValue(20);
    messageTo(volume->GetParent(), ID_SLIDER_VOLUME, "", 20);
    EXPECT_EQ(utf8(mainPrefs->GetPref("PLAYER_VOL")), "70");
}

}  // namespace
