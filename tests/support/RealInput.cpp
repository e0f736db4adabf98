/*
 * Sends mouse and key events with wxUIActionSimulator, then pumps the event loop so the window can
 * react before the next step. Clicks and drags are built from pressAt, moveTo and release; a
 * pressAt alone leaves the button down until release is called.
 */
#include "support/RealInput.h"

#include "support/TestSupport.h"

#include <wx/uiaction.h>
#include <wx/utils.h>

namespace mireltest {

namespace {

void settle()
{
    pumpFor(60);
}

}  // namespace

void showAndSettle(wxFrame* frame)
{
    frame->Show();
    frame->Raise();
    // A timeout here is not reported: the remaining steps run even if the frame never appeared.
    pumpUntil([&] { return frame->IsShownOnScreen(); });
    frame->Layout();
    frame->Update();
    pumpFor(200);
}

void moveTo(wxWindow* window, const wxPoint& inWindow)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(inWindow));
    settle();
}

void clickAt(wxWindow* window, const wxPoint& inWindow)
{
    pressAt(window, inWindow);
    release();
}

void pressAt(wxWindow* window, const wxPoint& inWindow)
{
    moveTo(window, inWindow);
    wxUIActionSimulator sim;
    sim.MouseDown();
    settle();
}

void release()
{
    wxUIActionSimulator sim;
    sim.MouseUp();
    settle();
}

void dragBetween(wxWindow* window, const wxPoint& from, const wxPoint& to)
{
    pressAt(window, from);
    moveTo(window, to);
    release();
}

void typeKey(int keyCode, int modifiers)
{
    wxUIActionSimulator sim;
    sim.Char(keyCode, modifiers);
    settle();
}

void typeText(const wxString& text)
{
    wxUIActionSimulator sim;
    sim.Text(text.utf8_str());
    settle();
}

void confirmFileChooser(wxFileDialog* chooser, const wxString& path)
{
    // A typed path would race the chooser's completion.
    chooser->SetPath(path);
    // The search waits for the chooser's window, so this can start before the dialog is shown.
    const wxString script = "w=$(xdotool search --sync --onlyvisible --name '^" + chooser->GetMessage() +
                            "$' | head -1); xdotool windowfocus --sync $w; sleep 0.5; xdotool key Return";
    // Asynchronous, because the caller must return before the dialog's modal loop can run and
    // receive the Return.
    wxExecute(wxString::Format("sh -c \"%s\"", script), wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
}

}  // namespace mireltest
