// The start-up's rules that need no window: where the configuration and the
// preferences live, and the window size the settings ask for.
#pragma once

#include <wx/string.h>

class PreferenceManager;

// The user's configuration base: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config.
wxString userConfigFolder();
// The preference folder: "Mirel" in the configuration base (the base made
// first when missing), or the program folder when it cannot be made.
wxString fixPreferenceFolder(const wxString& programFolder);

struct WindowSize {
    int width;
    int height;
};
// The window size read from WINDOW_WIDTH and WINDOW_HEIGHT; a side below a
// usable size (a text that is no number reads as 0) takes its default.
WindowSize storedWindowSize(PreferenceManager& prefs);
