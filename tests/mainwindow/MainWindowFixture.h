// A main window built in the test process on the test's display, over fresh
// preference stores with the program's defaults and English texts.
#pragma once

#include "mainwindow/AutosaveSettingsPanel.h"
#include "mainwindow/ControlSettingsPanel.h"
#include "mainwindow/EditorSettingsPanel.h"
#include "mainwindow/GeneralSettingsPanel.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/PresetsPanel.h"
#include "mainwindow/SearchPanel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>

#include <vector>

#include <functional>
#include <map>
#include <memory>
#include <string>

class MediaDlg;
class TextPanel;

namespace mainwindowtest {

// A 10-second 440 Hz tone and generated speech, made once per test program.
const wxString& toneWav();
const wxString& speechWav();
// A 20-second 320 x 240 H.264 video with AAC sound (a 440 Hz tone).
const wxString& videoMp4();
// The speech 14 times over, about 110 seconds: wider than the waveform
// view at its first zoom.
const wxString& longSpeechWav();

// The application's key filter for the test's main window: the test program's
// application object is not the program's own.
class KeyFilter : public wxEventFilter {
public:
    MainFrame* frame = nullptr;
    int FilterEvent(wxEvent& event) override;
};

// The position the player's media control reports now (ms).
long playerPosition(MediaDlg* player);

// The editor's text without the line end after its last paragraph.
wxString textOf(TextPanel* editor);

// A setting of the main preference store, as UTF-8.
std::string pref(const wxString& key);

// Where the window lies on the screen.
wxRect screenRect(wxWindow* window);
// What is wrong with the shown windows: one that sticks out of the area, two
// that overlap. Empty when they lie side by side inside it.
std::vector<std::string> crowding(const std::vector<wxWindow*>& windows, const wxRect& area, const std::string& what);

// Answers the modal dialogs that come up: each message box with the next of
// its answers (wxID_YES, wxID_NO, wxID_OK, wxID_CANCEL; OK when none is
// left), each file dialog with the next path, which another X client types
// into the real dialog (an empty path cancels it).
class DialogAnswers : public wxModalDialogHook {
public:
    DialogAnswers() { Register(); }
    ~DialogAnswers() override { Unregister(); }
    std::vector<int> answers;
    std::vector<wxString> paths;
    std::vector<wxString> messages;     // of the message boxes, in order
    std::vector<wxString> fileDialogs;  // their titles, in order
    // Called as each message box comes up.
    std::function<void()> onMessage;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override
    {
        if (dialog == shown)
            shown = nullptr;
    }

private:
    wxDialog* shown = nullptr;
};

}  // namespace mainwindowtest

class MainWindowTest : public testing::Test {
public:
    // The three global stores with the program's defaults and English texts,
    // over a fresh preference folder, for the life of the object.
    class Stores {
    public:
        Stores();
        ~Stores();
        mireltest::TempDir dir;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // Settings laid over the defaults before the window is built.
    void seed(const std::map<wxString, wxString>& settings);
    // Builds, shows and lays out the window as the start-up does.
    MainFrame* build(const wxSize& size = wxSize(1000, 500));
    // Asks the window to close as its close box does; true when it went.
    bool closeWindow();
    // Fresh stores and no window, for the next case of a table.
    void restart();
    // The settings read again from their file over the defaults, as the
    // next start of the program reads them.
    void reloadSettings();
    // Queues a command event on the frame as a child control does, and lets
    // it arrive.
    void post(wxEventType type, int id, const wxString& text = wxString());
    void click(int id) { post(wxEVT_BUTTON, id); }
    // Queues one of the children's messages on the frame and lets it arrive.
    void message(int id, const wxString& text, long extra = 0, int code = 0);
    // The same on the window a control posts to, its parent (a settings
    // panel's controls report to the panel).
    void postTo(wxWindow* parent, wxEventType type, int id, const wxString& text = wxString());
    void messageTo(wxWindow* parent, int id, const wxString& text, long extra = 0, int code = 0);
    // The frame's window, cast to its class, by window id.
    template <class T>
    T* find(int id) const
    {
        return dynamic_cast<T*>(wxWindow::FindWindowById(id, frame));
    }

    // Loads the media as the command line does and waits until it plays.
    void playMedia(const wxString& path);
    // Whether the play/pause button shows playing.
    bool showsPlaying() const;

    std::unique_ptr<Stores> stores;
    const mireltest::TempDir* dir = nullptr;
    MainFrame* frame = nullptr;
    mainwindowtest::KeyFilter keyFilter;
    bool filterAdded = false;
};
