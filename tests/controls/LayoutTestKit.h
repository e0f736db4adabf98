// Fixtures of the layout tests: real mouse input from a separate process
// (a running drag holds the event loop, so input cannot come from inside
// it), a log recorder and a window that records queued command events.
#pragma once

#include <wx/log.h>
#include <wx/panel.h>

#include <string>
#include <vector>

namespace layouttest {

// Starts `xdotool <steps>` in a child process and returns at once; the
// steps may hold "sleep" commands between the moves.
int startXdotool(const std::string& steps);
// Runs the event loop until the child has ended; false on timeout.
bool waitForChild(int pid, int timeoutMs = 10000);
// Shows the frame, lays it out and waits until it is on the screen; and
// destroys it, letting the toolkit finish.
void showLaidOut(wxWindow* frame);
void destroyFrame(wxWindow* frame);

// The names of the windows in a window's sizer, in order, joined by the
// separator.
std::string sizerOrder(wxWindow* window, const std::string& separator = "");

// "mousemove X Y" for a point of a window, in screen coordinates.
std::string moveTo(wxWindow* window, const wxPoint& inWindow);

// Collects the program's log lines while it lives.
class LogRecorder : public wxLog {
public:
    LogRecorder();
    ~LogRecorder() override;
    bool contains(const wxString& line) const;
    std::vector<wxString> lines;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* previous;
};

struct Command {
    wxEventType type;
    int id;
    wxString text;
};

// A panel that records the command events reaching it.
class RecordingPanel : public wxPanel {
public:
    explicit RecordingPanel(wxWindow* parent);
    std::vector<Command> received;

private:
    void record(wxCommandEvent& event);
};

}  // namespace layouttest

#include "controls/HidingBar.h"

#include <map>

namespace layouttest {

// A window laid out like the program's main window: a top and a bottom bar
// around a row of the left bar and a content area, with titled panels that
// can be dragged between the bars.
class DockWindow {
public:
    static constexpr int PANEL_FLAGS = wxFIXED_MINSIZE | wxEXPAND | wxRIGHT;
    static constexpr int PANEL_BORDER = 12;

    explicit DockWindow(const wxPoint& pos = wxPoint(0, 0), const wxSize& size = wxSize(900, 640));
    ~DockWindow();

    // A movable panel with content of the given height, at the end of a bar.
    HidingPanel* addPanel(const std::string& name, const wxString& title, HidingBar* bar,
                          int contentHeight, bool withFixedChild = false);
    void showAndSettle();

    // "top:1", "bottom:0" or "left:2": the panel's bar and place.
    wxString position(const std::string& name) const;
    // Puts the panel back at a stored position.
    void restore(const std::string& name, const wxString& stored);
    // The panel names of a bar, in sizer order.
    std::string order(HidingBar* bar) const;

    wxFrame* frame;
    wxPanel* main;
    HidingBar* top;
    HidingBar* bottom;
    HidingBar* left;
    wxPanel* content;
    std::map<std::string, HidingPanel*> panels;
};

}  // namespace layouttest
