// Real input through the X server for the window tests, driven from inside
// the event loop: each step waits a little so the toolkit sees it before
// the next one.
#pragma once

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

namespace mireltest {

// Shows the frame and waits until it is on the screen and painted.
void showAndSettle(wxFrame* frame);

// Points are in the window's client coordinates.
void moveTo(wxWindow* window, const wxPoint& inWindow);
void clickAt(wxWindow* window, const wxPoint& inWindow);
void pressAt(wxWindow* window, const wxPoint& inWindow);
void release();
void dragBetween(wxWindow* window, const wxPoint& from, const wxPoint& to);

// Types a key (with modifiers, wxMOD_*) or a text into the focused window.
void typeKey(int keyCode, int modifiers = 0);
void typeText(const wxString& text);

// Lets the toolkit's own file chooser open on the path for real and has
// another X client press Return in it; the dialog hook that calls this
// returns wxID_NONE, so that the dialog runs its modal loop. (A chooser
// answered without being shown is destroyed while it still loads its
// folder, and GTK then reports its lost widgets.)
void confirmFileChooser(wxFileDialog* chooser, const wxString& path);

}  // namespace mireltest
