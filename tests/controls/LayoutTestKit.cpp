/*
 * Gives the layout tests real mouse input, recorders for log lines and commands, and a window with
 * docking bars to work on. Steps built with moveTo go to startXdotool, and the process id it
 * returns goes to waitForChild, which keeps the event loop running while the input arrives.
 * DockWindow places a top, a left and a bottom bar around a content area; panels are added first,
 * then showAndSettle folds and opens them. position writes a panel's place as text, and restore
 * moves a panel to a place read from such text.
 */
#include "LayoutTestKit.h"

#include "support/TestSupport.h"

#include <wx/sizer.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace layouttest {

int startXdotool(const std::string& steps)
{
    // With exec the shell turns into xdotool, so the process id returned is that of xdotool itself
    // and a later kill reaches it.
    std::string command = "exec xdotool " + steps;
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit skips the exit handlers and
        // buffered output copied from the test process.
        _exit(127);
    }
    return int(pid);
}

// Polls instead of blocking, because the windows must handle the input while xdotool is still
// sending it. True means that the child ended in time, whatever its exit code.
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
        // Collects the killed child, which would otherwise stay behind as a zombie.
        waitpid(pid, nullptr, 0);
    }
    return done;
}

void showLaidOut(wxWindow* frame)
{
    frame->Show();
    frame->Layout();
    mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); });
}

void destroyFrame(wxWindow* frame)
{
    frame->Destroy();
    mireltest::pumpFor(20);
}

std::string sizerOrder(wxWindow* window, const std::string& separator)
{
    std::string names;
    // Every item has to hold a window; GetWindow gives null for a spacer.
    for (wxSizerItem* item : window->GetSizer()->GetChildren()) {
        if (!names.empty())
            names += separator;
        names += item->GetWindow()->GetName().utf8_str().data();
    }
    return names;
}

std::string moveTo(wxWindow* window, const wxPoint& inWindow)
{
    // The position is fixed at the time of the call, so the window must already stand where it
    // will be clicked. The spaces around the result let steps be joined: a window at (100, 50) and
    // the point (5, 5) give " mousemove 105 55 ".
    wxPoint screen = window->ClientToScreen(inWindow);
    return " mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y) + " ";
}

LogRecorder::LogRecorder() : previous(wxLog::SetActiveTarget(this))
{
}

LogRecorder::~LogRecorder()
{
    // Recorders must end in the reverse order of their creation, so that each puts back the target
    // it found.
    wxLog::SetActiveTarget(previous);
}

// Gets the message before a time stamp is added, which lets contains() compare whole lines.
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
    // Copies what the tests need, since the event lives only for this call. Without Skip the event
    // climbs no further.
    received.push_back(Command{event.GetEventType(), event.GetId(), event.GetString()});
}

}  // namespace layouttest

#include "app/Ids.h"
#include "app/images.h"
#include "controls/PanelDropTarget.h"

#include <wx/frame.h>
#include <wx/sizer.h>

namespace layouttest {

namespace {

HidingBar* makeBar(wxPanel* parent, int id, HPdirection dir, const wxSize& size)
{
    // The left bar takes its width from the size given. The others get a minimum height of 20 from
    // their sizer, so that they keep some room while empty.
    auto* bar = new HidingBar(parent, wxDefaultPosition, size, dir);
    bar->SetId(id);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (dir != HP_LEFT)
        sizer->SetMinSize(-1, 20);
    bar->SetSizer(sizer);
    return bar;
}

}  // namespace

DockWindow::DockWindow(const wxPoint& pos, const wxSize& size)
{
    // Made once and then shared by all later windows.
    if (!images)
        images = new ImageDB();
    frame = new wxFrame(nullptr, wxID_ANY, "Mirel", pos, size);
    main = new wxPanel(frame);
    main->SetBackgroundColour(wxColour(207, 207, 207));
    top = makeBar(main, ID_BAR_TOP, HP_TOP, wxDefaultSize);
    bottom = makeBar(main, ID_BAR_BOTTOM, HP_BOTTOM, wxDefaultSize);
    left = makeBar(main, ID_BAR_LEFT, HP_LEFT, wxSize(260, -1));
    content = new wxPanel(main);
    content->SetBackgroundColour(*wxWHITE);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 0, wxEXPAND);
    // Only the content has a proportion, so it takes the width the left bar leaves; in the column
    // below, the row takes the spare height in the same way.
    row->Add(content, 1, wxEXPAND | wxALL, 6);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND);
    column->Add(row, 1, wxEXPAND);
    column->Add(bottom, 0, wxEXPAND);
    main->SetSizer(column);
}

DockWindow::~DockWindow()
{
    frame->Destroy();
    mireltest::pumpFor(30);
}

HidingPanel* DockWindow::addPanel(const std::string& name, const wxString& title, HidingBar* bar,
                                  int contentHeight, bool withFixedChild)
{
    auto* panel = new HidingPanel(title, bar, false);
    panel->SetName(name);
    auto* inside = new wxBoxSizer(wxVERTICAL);
    // Keeps the content clear of the title strip at the top of the panel.
    inside->AddSpacer(HidingPanel::TITLE_HEIGHT + 4);
    if (withFixedChild) {
        auto* child = new HidingPanel("Nested settings", panel, true, wxDefaultPosition,
                                      wxSize(-1, contentHeight));
        inside->Add(child, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    } else {
        inside->AddSpacer(contentHeight);
    }
    panel->SetSizer(inside);
    // Panels stand in the bar in the order they were added.
    bar->GetSizer()->Add(panel, 0, PANEL_FLAGS, PANEL_BORDER);
    panels[name] = panel;
    return panel;
}

void DockWindow::showAndSettle()
{
    // As the main window does after building: fold every panel, then open
    // those shown, which frees their sizes for the sizers.
    for (auto& named : panels) {
        // Read before Hide, which would lose the panel's own state.
        bool wasHiding = named.second->isHiding();
        named.second->Hide();
        if (!wasHiding)
            named.second->Show(true);
    }
    frame->Show();
    main->Layout();
    mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); });
    mireltest::pumpFor(150);
}

// Counts from 0, so the second panel in the lower bar gives "bottom:1".
wxString DockWindow::position(const std::string& name) const
{
    HidingPanel* panel = panels.at(name);
    wxWindow* bar = panel->GetParent();
    wxString side = bar == top ? "top" : bar == bottom ? "bottom" : "left";
    int place = 0;
    for (wxSizerItem* item : bar->GetSizer()->GetChildren()) {
        if (item->GetWindow() == panel)
            break;
        ++place;
    }
    return wxString::Format("%s:%d", side, place);
}

void DockWindow::restore(const std::string& name, const wxString& stored)
{
    wxString side = stored.BeforeFirst(':');
    long place = 0;
    // Without a number after the colon the place stays 0, and a side other than top or bottom
    // means the left bar.
    stored.AfterFirst(':').ToLong(&place);
    HidingBar* bar = side == "top" ? top : side == "bottom" ? bottom : left;
    HidingPanel* panel = panels.at(name);
    PanelDropTarget::switchSizer(panel, bar, int(place));
    // Applies the folded or open state again in the new bar.
    if (panel->isHiding())
        panel->Hide();
    else
        panel->Show(true);
}

std::string DockWindow::order(HidingBar* bar) const
{
    return sizerOrder(bar, ",");
}

}  // namespace layouttest
