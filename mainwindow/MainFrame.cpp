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
    for (const BoundKey& key : boundKeys()) {
        if (key.action != KeyAction::AutoText && matches(key.binding, event)) {
            runKeyAction(key);
            return true;
        }
    }
    return false;
}

void MainFrame::insertMatchingAutoTexts(const wxKeyEvent& event)
{
    for (const BoundKey& key : boundKeys())
        if (key.action == KeyAction::AutoText && matches(key.binding, event))
            insertAutoText(key.number);
}

void MainFrame::runKeyAction(const BoundKey& key)
{
    switch (key.action) {
    case KeyAction::Play: play(); break;
    case KeyAction::PlayPause: playPause(); break;
    case KeyAction::Rewind: rewindStep(); break;
    case KeyAction::Forward: forwardStep(); break;
    case KeyAction::Stop: stop(); break;
    case KeyAction::TimeStamp: insertTimeStamp(); break;
    case KeyAction::TimeArea: insertTimeArea(); break;
    case KeyAction::Save: save(); break;
    case KeyAction::SaveAs: saveAs(); break;
    case KeyAction::Load: openFileDialog(); break;
    case KeyAction::New: newTranscript(); break;
    case KeyAction::Volume: volumeStep(key.number); break;
    case KeyAction::Rate: rateStep(key.number); break;
    case KeyAction::AutoText: insertAutoText(key.number); break;
    }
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
