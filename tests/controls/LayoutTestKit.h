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
