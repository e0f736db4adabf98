// The start-up's rules that need no window: where the configuration and the
// preferences live, how their files are read, when changed settings are
// written, and the window size the settings ask for.
#pragma once

#include <wx/string.h>

class PreferenceManager;

// The user's base folders: $XDG_CONFIG_HOME, $XDG_CACHE_HOME and
// $XDG_STATE_HOME when they are absolute paths, else ~/.config, ~/.cache
// and ~/.local/state. Settings, presets and autosave copies are kept in the
// first, the waveform caches (made again when lost) in the second, the log
// in the third.
wxString userConfigFolder();
wxString userCacheFolder();
wxString userStateFolder();
// "Mirel" in the base (the base made first when missing), or the fallback
// when it cannot be made.
wxString fixPreferenceFolder(const wxString& programFolder);
wxString fixCacheFolder(const wxString& fallback);
wxString fixStateFolder(const wxString& fallback);

struct WindowSize {
    int width;
    int height;
};
// The window size read from WINDOW_WIDTH and WINDOW_HEIGHT; a side below a
// usable size (a text that is no number reads as 0) takes its default.
WindowSize storedWindowSize(PreferenceManager& prefs);

// How a preference file was read over the store's defaults.
enum class PreferenceFileRead {
    Read,        // read (or there is none): written as usual
    Unreadable,  // there but unreadable: left as it is and not written this run
    KeptAside,   // holds none of the store's settings (random bytes, another
                 // program's file): renamed to a ".bad" name beside it, so it
                 // stays as it was; the defaults stand and are written
};
PreferenceFileRead loadPreferenceFile(PreferenceManager& store);

// When changed settings are written: once the changes have paused for a
// moment, and at the latest a while after the first change not yet written,
// so that a long run of changes (a slider dragged) is written now and then
// rather than at every step or never. Times in milliseconds.
class CoalescedWrite {
public:
    static constexpr long kQuietMs = 1500;
    static constexpr long kLongestMs = 5000;

    // A change at the time: how long from then until the write is due.
    long changed(long nowMs);
    // The changes are written.
    void written() { pending = false; }
    bool isPending() const { return pending; }

private:
    bool pending = false;
    long firstChangeMs = 0;
};
