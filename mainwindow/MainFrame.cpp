#include "mainwindow/MainFrame.h"

#include "app/GlobalHotkey.h"
#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/Util.h"

#include <wx/log.h>

namespace {

const wxColour kBackground(203, 203, 203);

bool matches(const char* binding, const wxKeyEvent& event)
{
    return hotKeyPrefs && isKeyCodeEQString(hotKeyPrefs->GetPref(binding), event);
}

}  // namespace

MainFrame::MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, ID_MAIN_FRAME, title, pos, size, wxDEFAULT_FRAME_STYLE)
{
    SetBackgroundColour(kBackground);
    wxLogMessage("CREATE PANELS");
    mainPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    mainPanel->SetBackgroundColour(kBackground);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnQuit, this);
    Bind(MIREL_EVT_HOTKEY, &MainFrame::onKeyDown, this);
    Centre(wxBOTH);
}

bool MainFrame::loadMedia(const wxString& path)
{
    // The player window takes the path once it exists.
    wxLogMessage("%s", "=> MAINFRAME::LOADMEDIA() " + path);
    return false;
}

bool MainFrame::Layout()
{
    // The edge bars and their toggle buttons are not built yet: nothing to
    // show or hide.
    return true;
}

void MainFrame::onKeyDown(wxKeyEvent& event)
{
    if (!handToFocusedKeyPicker(event)) {
        if (event.GetEventType() == MIREL_EVT_HOTKEY) {
            runHotkeyAction(event.GetId());
        } else if (event.GetEventType() == wxEVT_KEY_DOWN) {
            if (!runFirstMatchingAction(event))
                insertMatchingAutoTexts(event);
        }
    }
    event.Skip();
}

void MainFrame::runHotkeyAction(int id)
{
    wxLogMessage("KEY IS GLOBAL");
    // Each system-wide hot key is registered under the id of its binding.
    switch (id) {
    case ID_HOTKEY_PLAY: play(); break;
    case ID_HOTKEY_PLAYPAUSE: playPause(); break;
    case ID_HOTKEY_REWIND: rewindStep(); break;
    case ID_HOTKEY_FORWARD: forwardStep(); break;
    default: break;
    }
}

bool MainFrame::handToFocusedKeyPicker(wxKeyEvent&)
{
    // A focused key-binding picker gets every key, bound ones included, so
    // that the user can choose them: hand the event to KeyPicker::onKeyDown
    // here and return true once the picker exists.
    return false;
}

bool MainFrame::runFirstMatchingAction(const wxKeyEvent& event)
{
    struct Action {
        const char* binding;
        void (MainFrame::*run)();
    };
    static const Action actions[] = {
        {"PLAY_HOTKEY", &MainFrame::play},
        {"PLAYPAUSE_HOTKEY", &MainFrame::playPause},
        {"REWIND_HOTKEY", &MainFrame::rewindStep},
        {"FORWARD_HOTKEY", &MainFrame::forwardStep},
        {"STOP_HOTKEY", &MainFrame::stop},
        {"TIMESTAMP_HOTKEY", &MainFrame::insertTimeStamp},
        {"TIMESTAMP_AREA_HOTKEY", &MainFrame::insertTimeArea},
        {"SAVE_KEY", &MainFrame::save},
        {"SAVEAS_KEY", &MainFrame::saveAs},
        {"LOAD_KEY", &MainFrame::openFileDialog},
        {"NEW_KEY", &MainFrame::newTranscript},
    };
    for (const Action& action : actions) {
        if (matches(action.binding, event)) {
            (this->*action.run)();
            return true;
        }
    }
    struct Step {
        const char* binding;
        void (MainFrame::*run)(int);
        int delta;
    };
    static const Step steps[] = {
        {"VOLUME_PLUS_KEY", &MainFrame::volumeStep, 5},
        {"VOLUME_MINUS_KEY", &MainFrame::volumeStep, -5},
        {"RATE_PLUS_KEY", &MainFrame::rateStep, 5},
        {"RATE_MINUS_KEY", &MainFrame::rateStep, -5},
    };
    for (const Step& step : steps) {
        if (matches(step.binding, event)) {
            (this->*step.run)(step.delta);
            return true;
        }
    }
    return false;
}

void MainFrame::insertMatchingAutoTexts(const wxKeyEvent& event)
{
    for (int n = 0; n < 10; ++n)
        if (matches(wxString::Format("AUTOTEXTKEY_%d", n), event))
            insertAutoText(n);
}

// The actions reach the player and the editor, which are not built yet; each
// says in the log what it was asked to do.
void MainFrame::play() { wxLogMessage("\tkey action: play"); }
void MainFrame::playPause() { wxLogMessage("\tkey action: play/pause"); }
void MainFrame::rewindStep() { wxLogMessage("\tkey action: rewind"); }
void MainFrame::forwardStep() { wxLogMessage("\tkey action: forward"); }
void MainFrame::stop() { wxLogMessage("\tkey action: stop"); }
void MainFrame::insertTimeStamp() { wxLogMessage("\tkey action: time stamp"); }
void MainFrame::insertTimeArea() { wxLogMessage("\tkey action: time area"); }
void MainFrame::save() { wxLogMessage("\tkey action: save"); }
void MainFrame::saveAs() { wxLogMessage("\tkey action: save as"); }
void MainFrame::openFileDialog() { wxLogMessage("\tkey action: open"); }
void MainFrame::newTranscript() { wxLogMessage("\tkey action: new"); }
void MainFrame::volumeStep(int delta) { wxLogMessage("\tkey action: volume %+d", delta); }
void MainFrame::rateStep(int delta) { wxLogMessage("\tkey action: rate %+d", delta); }
void MainFrame::insertAutoText(int number) { wxLogMessage("\tkey action: auto-text %d", number); }

void MainFrame::DeInit()
{
    wxLogMessage("=> MAINFRAME::DEINIT()");
    // The panels, bars and the editor's zoom store their state here once they exist.
    wxLogMessage("=> MAINFRAME::DEINIT() - DONE");
}

void MainFrame::OnQuit(wxCloseEvent& event)
{
    wxLogMessage("=> MAINFRAME::ONQUIT()");
    DeInit();
    wxLogMessage("\tsave Windowsize");
    if (mainPrefs) {
        const wxSize size = GetSize();
        mainPrefs->ChangePref("WINDOW_WIDTH", wxString::Format("%d", size.GetWidth()));
        mainPrefs->ChangePref("WINDOW_HEIGHT", wxString::Format("%d", size.GetHeight()));
    }
    // The editor offers to save, and the autosave timer and the foot-switch
    // poller stop, here once they exist.
    event.Skip();
    wxLogMessage("=> MAINFRAME::ONQUIT() - DONE");
}
