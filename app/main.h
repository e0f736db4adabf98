// The application object: start-up, the application-wide key filter and
// shut-down.
#pragma once

#include "mainwindow/MainFrame.h"

#include <wx/app.h>
#include <wx/weakref.h>

class MirelApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
    // Takes the key-downs of the 25 playback, time-stamp, file, volume, rate
    // and auto-text bindings away from the focused window and hands them to
    // the main window.
    int FilterEvent(wxEvent& event) override;

    // The main window once start-up has made it; null before, and again once
    // the toolkit has destroyed it.
    wxWeakRef<MainFrame> frame;
};

wxDECLARE_APP(MirelApp);

// The filter's work: when the event is a key-down matching one of the 25
// bound keys (matchBoundKeys, bindings read from hotKeyPrefs at this moment)
// and the main window exists, it is handed to the window's dispatcher with
// the keys it matched and 1 returned; otherwise -1.
int filterBoundKey(wxEvent& event, MainFrame* frame);

// The filter's first step: before a key or a mouse button goes down, the
// events that earlier input queued (a row picked in a popup, a slider's
// value) are handled, in the order the user gave them.
void handleQueuedBeforeInput(wxEvent& event);
