// The application object: start-up, the application-wide key filter and
// shut-down.
#pragma once

#include "mainwindow/MainFrame.h"

#include <wx/app.h>
#include <wx/weakref.h>

class PreferenceManager;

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
// bindings (read from hotKeyPrefs at this moment) and the main window exists,
// it is handed to the window's dispatcher and 1 returned; otherwise -1.
int filterBoundKey(wxEvent& event, MainFrame* frame);

// The user's configuration base: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config.
wxString userConfigFolder();
// The preference folder: "Mirel" in the configuration base (the base made
// first when missing), or the program folder when it cannot be made.
wxString fixPreferenceFolder(const wxString& programFolder);
// The window size read from WINDOW_WIDTH and WINDOW_HEIGHT; a side below a
// usable size (a text that is no number reads as 0) takes its default.
wxSize storedWindowSize(PreferenceManager& prefs);
