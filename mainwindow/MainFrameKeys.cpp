// Key dispatch: the bound keys that the application's key filter matched
// and hands over, and the four system-wide hot keys, which work while
// another program has the focus; and the actions of the commands that keys,
// hot keys, buttons and pedals ask for (mainwindow/CommandTable.h).
#include "mainwindow/MainFrame.h"

#include "app/GlobalHotkey.h"
#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "controls/HidingBar.h"
#include "controls/KeyPicker.h"
#include "controls/Slider.h"
#include "editor/TextPanel.h"
#include "editor/TranscriptRules.h"
#include "mainwindow/ControlSettingsPanel.h"
#include "playback/MediaDlg.h"
#include "playback/Waveform.h"

#include <wx/eventfilter.h>
#include <wx/log.h>

#include <algorithm>
#include <functional>

namespace {

// Watches the focus of this window's key-binding pickers.
class PickerFocusWatch : public wxEventFilter {
public:
    PickerFocusWatch(wxWindow* frame, std::function<void(bool)> onPickerFocus)
        : frame(frame), onPickerFocus(std::move(onPickerFocus))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~PickerFocusWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_SET_FOCUS && type != wxEVT_KILL_FOCUS)
            return Event_Skip;
        auto* picker = dynamic_cast<KeyPicker*>(event.GetEventObject());
        if (picker && wxGetTopLevelParent(picker) == frame)
            onPickerFocus(type == wxEVT_SET_FOCUS);
        return Event_Skip;
    }

private:
    wxWindow* frame;
    std::function<void(bool)> onPickerFocus;
};

// The stored setting plus the step, kept in the slider's range, stored and
// shown on the slider. The step starts from the stored value, not from what
// the slider shows.
long steppedSetting(Slider* slider, const NumberSetting& key, int delta)
{
    long value = std::clamp<long>(settingNumber(key) + delta, key.low, key.high);
    if (slider) {
        slider->setValue(value);
        value = slider->getValue();
    }
    changeSetting(key, wxString::Format("%ld", value));
    return value;
}

}  // namespace

void MainFrame::registerHotkeys(bool reportRefusals)
{
    if (!pickerFocusWatch)
        pickerFocusWatch = std::make_unique<PickerFocusWatch>(this, [this](bool focused) { suspendHotkeys(focused); });
    std::vector<wxString> refused;
    for (const Hotkey& hotkey : hotkeys()) {
        const wxString text = keyBinding(hotkey.binding);
        if (registerGlobalHotkeyBinding(this, hotkey.id, text)) {
            refusedHotkeys.erase(hotkey.id);
            heldHotkeys[hotkey.id] = text;
        } else if (heldHotkeys.count(hotkey.id) && heldHotkeys[hotkey.id] != text) {
            // Set in a picker while the hot keys were released.
            restoreHeldHotkey(hotkey);
            refused.push_back(text);
        } else if (refusedHotkeys[hotkey.id] != text) {
            refusedHotkeys[hotkey.id] = text;
            refused.push_back(text);
        }
    }
    // The message comes once the window stands: a box shown while it is
    // built would run the event loop inside a half-made window.
    if (reportRefusals && !refused.empty())
        CallAfter([refused] { reportRefusedHotkeys(refused); });
}

void MainFrame::onActivate(wxActivateEvent& event)
{
    event.Skip();
    // A key another program held (since the start, or taken while a picker
    // had the grabs released) may be free now; a key still held elsewhere
    // is not reported again.
    if (event.GetActive() && !hotkeysSuspended && !refusedHotkeys.empty())
        registerHotkeys(true);
}

void MainFrame::releaseHotkeys()
{
    for (const Hotkey& hotkey : hotkeys())
        unregisterGlobalHotkey(this, hotkey.id);
}

void MainFrame::suspendHotkeys(bool suspend)
{
    if (suspend == hotkeysSuspended)
        return;
    hotkeysSuspended = suspend;
    if (suspend)
        releaseHotkeys();
    else
        registerHotkeys(true);
}

void MainFrame::hotkeyBindingChanged(int hotkeyId)
{
    const Hotkey* hotkey = hotkeyOf(hotkeyId);
    // While a picker has the focus the hot keys are released; they are
    // registered afresh, with the new binding, when it loses the focus.
    if (!hotkey || hotkeysSuspended)
        return;
    const wxString text = keyBinding(hotkey->binding);
    if (registerGlobalHotkeyBinding(this, hotkey->id, text)) {
        refusedHotkeys.erase(hotkey->id);
        heldHotkeys[hotkey->id] = text;
    } else if (heldHotkeys.count(hotkey->id) && heldHotkeys[hotkey->id] != text) {
        restoreHeldHotkey(*hotkey);
        reportRefusedHotkey(text);
    } else if (refusedHotkeys[hotkey->id] != text) {
        refusedHotkeys[hotkey->id] = text;
        reportRefusedHotkey(text);
    }
}

void MainFrame::restoreHeldHotkey(const Hotkey& hotkey)
{
    // The old key is still grabbed, or grabbed again after the picker let
    // the hot keys go; the store and the picker follow it.
    const wxString held = heldHotkeys[hotkey.id];
    wxLogMessage("%s", wxString("hot key refused, back to the binding held before: ") + hotkey.binding + "=" + held);
    changeKeyBinding(hotkey.binding, held);
    if (!hasGlobalHotkey(this, hotkey.id))
        registerGlobalHotkeyBinding(this, hotkey.id, held);
    for (KeyPicker* picker : controlPanel->getHotkeyPickers())
        if (picker->getPrefKey() == hotkey.binding)
            picker->Refresh(false);
}

bool MainFrame::passToFocusedPicker(wxKeyEvent& event)
{
    auto* picker = dynamic_cast<KeyPicker*>(wxWindow::FindFocus());
    if (!picker || wxGetTopLevelParent(picker) != this)
        return false;
    // The picker takes every key, bound ones included; a hot key carries
    // its virtual-key code, which the picker would not know.
    if (event.GetEventType() == MIREL_EVT_HOTKEY) {
        wxKeyEvent key(event);
        key.SetEventType(wxEVT_KEY_DOWN);
        key.m_keyCode = keyCodeOfVirtualKey(event.GetKeyCode());
        picker->onKeyDown(key);
    } else {
        picker->onKeyDown(event);
    }
    return true;
}

void MainFrame::onKeyDown(wxKeyEvent& event, const std::vector<const BoundKey*>& bound)
{
    if (!passToFocusedPicker(event))
        for (const BoundKey* key : bound)
            runCommand(key->command, key->number);
    event.Skip();
}

void MainFrame::onHotKey(wxKeyEvent& event)
{
    if (!passToFocusedPicker(event)) {
        wxLogMessage("KEY IS GLOBAL");
        if (const Hotkey* hotkey = hotkeyOf(event.GetId()))
            runCommand(hotkey->command);
    }
    event.Skip();
}

void MainFrame::bindCommandButtons()
{
    // The command of each button is looked up once, here: a click runs it.
    for (const int id : {ID_NEW, ID_LOAD, ID_SAVE, ID_SAVEAS, ID_SYNCHRO, ID_UNDO, ID_REDO, ID_PREFERENCES,
                         ID_FULLSCREEN, ID_SHOW_PLAYER, ID_ZOOM_IN, ID_ZOOM_OUT, ID_REWIND, ID_PLAYPAUSE,
                         ID_FORWARD})
        if (const std::optional<Command> command = commandOfButton(id))
            Bind(wxEVT_BUTTON, [this, command = *command](wxCommandEvent&) { runCommand(command); }, id);
}

void MainFrame::runCommand(Command command, int number)
{
    // Every command's action, written once: keys, hot keys, buttons and
    // pedals all come here.
    switch (command) {
    case Command::Play: player->Play(); break;
    case Command::PlayPause: player->PlayPause(); break;
    case Command::PauseWithRewind: player->Pause(true); break;
    case Command::Rewind: stepBack(); break;
    case Command::Forward: stepForward(); break;
    case Command::Stop: player->Stop(); break;
    case Command::TimeStamp: textPanel->addTimeStamp(-1, true); break;
    case Command::TimeArea: textPanel->addTimeArea(waveform->getSelectionStart(), waveform->getSelectionEnd()); break;
    case Command::AutoText: insertAutoText(number); break;
    case Command::Save: textPanel->save(false); break;
    case Command::SaveAs: textPanel->save(true); break;
    case Command::Load: onLoadFile(); break;
    case Command::New: textPanel->newText(); break;
    case Command::Undo: textPanel->Undo(); break;
    case Command::Redo: textPanel->Redo(); break;
    case Command::Copy: textPanel->Copy(); break;
    case Command::Cut: textPanel->Cut(); break;
    case Command::Paste: textPanel->Paste(); break;
    case Command::Volume: volumeStep(number); break;
    case Command::Rate: rateStep(number); break;
    case Command::ZoomIn: textPanel->increaseZoom(zoomStep); break;
    case Command::ZoomOut: textPanel->decreaseZoom(); break;
    case Command::Synchro: textPanel->setSynchro(synchroButton->isSelected()); break;
    case Command::Preferences:
        leftBar->toggle();
        syncPreferencesButton();
        break;
    case Command::FullScreen:
        ShowFullScreen(!IsFullScreen(), wxFULLSCREEN_ALL);
        if (IsFullScreen()) {
            leftBar->Hide();
            preferencesButton->setSelected(false);
        }
        break;
    case Command::ShowPlayer: player->Show(!player->IsShown()); break;
    }
}

void MainFrame::insertAutoText(int number)
{
    textPanel->addText(setting(autoTextKey(number)), textToFont(setting(autoTextFontKey(number))),
                       textToColour(setting(autoTextColourKey(number))), false);
}

void MainFrame::volumeStep(int delta)
{
    player->setVolume(int(steppedSetting(controlPanel->getVolumeSlider(), keys::PLAYER_VOL, delta)));
}

void MainFrame::rateStep(int delta)
{
    player->setRate(int(steppedSetting(controlPanel->getRateSlider(), keys::PLAYER_RATE, delta)));
}
