// Fixtures of the player tests: a listener panel that records every message
// it is sent, settings and interface texts for the player, and a frame that
// holds both.
#pragma once

#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>

#include "app/PreferenceManager.h"

class MediaDlg;

namespace playtest {

struct Heard {
    int id;
    wxString text;
    long extra;
    int code;
    long atMs;  // since the listener was made
};

class Listener : public wxPanel {
public:
    explicit Listener(wxWindow* parent);
    std::vector<Heard> heard;
    int count(int id, const wxString& text) const;
    // Index of the first message with the text (and id), -1 when none.
    int indexOf(int id, const wxString& text) const;
    std::vector<Heard> all(int id) const;
    void clear() { heard.clear(); }

private:
    void record(wxCommandEvent& event);
    wxStopWatch clock;
};

// The settings and texts the player reads, in place while it lives.
class PlayerSettings {
public:
    PlayerSettings();
    ~PlayerSettings();
    PreferenceManager settings{""};
    PreferenceManager texts{""};

private:
    PreferenceManager* savedSettings;
    PreferenceManager* savedTexts;
};

// A frame with a listener panel filling it.
class ListenerFrame : public wxFrame {
public:
    ListenerFrame();
    Listener* listener;
};

// Destroys the frame once the player in it (null: none) has let its media
// controls go, as the program does at its close: GStreamer still calls a
// control for a while after its stop, and must not find it deleted.
void destroyAfterPlayer(wxFrame* frame, MediaDlg* player);

// Keeps the sound and video sinks quiet about a missing session folder.
void ensurePrivateRuntimeDir();

}  // namespace playtest
