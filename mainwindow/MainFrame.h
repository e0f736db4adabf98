// The program's single top-level window: it holds the main panel (and later
// the edge bars, panels, player, waveform and editor), receives its children's
// messages and dispatches the bound keys.
#pragma once

#include "app/KeyBindings.h"

#include <wx/frame.h>
#include <wx/panel.h>

class MainFrame : public wxFrame {
public:
    // Builds the window hidden and centres it, so the position is only a
    // starting value.
    MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size);

    // Hands the path to the player's media load; false when it cannot be loaded.
    bool loadMedia(const wxString& path);

    // Shows the toggle button of each edge bar that holds a panel. Lays out no
    // sizers: the main panel, the only child, fills the frame by itself.
    bool Layout() override;

    // The key dispatcher, for key-downs and for the system-wide hot keys:
    // runs the action of the first matching binding. Always sets the event's
    // skip flag.
    void onKeyDown(wxKeyEvent& event);

    wxPanel* getMainPanel() const { return mainPanel; }

private:
    void OnQuit(wxCloseEvent& event);
    void DeInit();

    bool handToFocusedKeyPicker(wxKeyEvent& event);
    void runHotkeyAction(int id);
    // Runs the action of the first of the playback, file, volume and rate
    // bindings that matches; false when none does.
    bool runFirstMatchingAction(const wxKeyEvent& event);
    void insertMatchingAutoTexts(const wxKeyEvent& event);
    void runKeyAction(const BoundKey& key);

    // The bound actions.
    void play();
    void playPause();
    void rewindStep();
    void forwardStep();
    void stop();
    void insertTimeStamp();
    void insertTimeArea();
    void save();
    void saveAs();
    void openFileDialog();
    void newTranscript();
    void volumeStep(int delta);
    void rateStep(int delta);
    void insertAutoText(int number);

    wxPanel* mainPanel = nullptr;
};
