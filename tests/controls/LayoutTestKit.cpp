#include "LayoutTestKit.h"

#include "support/TestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace layouttest {

int startXdotool(const std::string& steps)
{
    std::string command = "exec xdotool " + steps;
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return int(pid);
}

bool waitForChild(int pid, int timeoutMs)
{
    bool done = false;
    mireltest::pumpUntil([&] {
        int status = 0;
        done = waitpid(pid, &status, WNOHANG) == pid;
        return done;
    }, timeoutMs);
    if (!done) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return done;
}

std::string moveTo(wxWindow* window, const wxPoint& inWindow)
{
    wxPoint screen = window->ClientToScreen(inWindow);
    return " mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " ";
}

LogRecorder::LogRecorder() : previous(wxLog::SetActiveTarget(this))
{
}

LogRecorder::~LogRecorder()
{
    wxLog::SetActiveTarget(previous);
}

void LogRecorder::DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&)
{
    lines.push_back(msg);
}

bool LogRecorder::contains(const wxString& line) const
{
    for (const wxString& l : lines)
        if (l == line)
            return true;
    return false;
}

RecordingPanel::RecordingPanel(wxWindow* parent) : wxPanel(parent)
{
    Bind(wxEVT_COMMAND_ENTER, &RecordingPanel::record, this);
    Bind(wxEVT_COMMAND_BUTTON_CLICKED, &RecordingPanel::record, this);
}

void RecordingPanel::record(wxCommandEvent& event)
{
    received.push_back(Command{event.GetEventType(), event.GetId(), event.GetString()});
}

}  // namespace layouttest
