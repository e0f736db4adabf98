// Key dispatch: the bound keys that the application's key filter hands over,
// and the four system-wide hot keys, which work while another program has
// the focus.
#include "mainwindow/MainFrame.h"

#include "app/GlobalHotkey.h"
#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "controls/KeyPicker.h"
#include "controls/Slider.h"
#include "editor/TextPanel.h"
#include "mainwindow/ControlSettingsPanel.h"
#include "playback/MediaDlg.h"
#include "playback/Waveform.h"

#include <wx/eventfilter.h>
#include <wx/log.h>

#include <algorithm>
#include <functional>

namespace {

struct Hotkey {
    int id;
    const char* binding;
};

// In the order they are registered.
const Hotkey kHotkeys[] = {
    {ID_HOTKEY_PLAY, keys::PLAY_HOTKEY.key},
    {ID_HOTKEY_PLAYPAUSE, keys::PLAYPAUSE_HOTKEY.key},
    {ID_HOTKEY_REWIND, keys::REWIND_HOTKEY.key},
    {ID_HOTKEY_FORWARD, keys::FORWARD_HOTKEY.key},
};

const char* bindingOfHotkey(int id)
{
    for (const Hotkey& hotkey : kHotkeys)
        if (hotkey.id == id)
            return hotkey.binding;
    return nullptr;
}

wxString binding(const wxString& key)
{
    return hotKeyPrefs ? hotKeyPrefs->GetPref(key) : wxString();
}

bool matches(const wxString& key, const wxKeyEvent& event)
{
    return isKeyCodeEQString(binding(key), event);
}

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
    for (const Hotkey& hotkey : kHotkeys) {
        const wxString text = binding(hotkey.binding);
        if (registerGlobalHotkeyBinding(this, hotkey.id, text)) {
            refusedHotkeys.erase(hotkey.id);
            heldHotkeys[hotkey.id] = text;
        } else if (heldHotkeys.count(hotkey.id) && heldHotkeys[hotkey.id] != text) {
            // Set in a picker while the hot keys were released.
            restoreHeldHotkey(hotkey.id, hotkey.binding);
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
    for (const Hotkey& hotkey : kHotkeys)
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
    const char* key = bindingOfHotkey(hotkeyId);
    // While a picker has the focus the hot keys are released; they are
    // registered afresh, with the new binding, when it loses the focus.
    if (!key || hotkeysSuspended)
        return;
    const wxString text = binding(key);
    if (registerGlobalHotkeyBinding(this, hotkeyId, text)) {
        refusedHotkeys.erase(hotkeyId);
        heldHotkeys[hotkeyId] = text;
    } else if (heldHotkeys.count(hotkeyId) && heldHotkeys[hotkeyId] != text) {
        restoreHeldHotkey(hotkeyId, key);
        reportRefusedHotkey(text);
    } else if (refusedHotkeys[hotkeyId] != text) {
        refusedHotkeys[hotkeyId] = text;
        reportRefusedHotkey(text);
    }
}

void MainFrame::restoreHeldHotkey(int hotkeyId, const char* key)
{
    // The old key is still grabbed, or grabbed again after the picker let
    // the hot keys go; the store and the picker follow it.
    const wxString held = heldHotkeys[hotkeyId];
    wxLogMessage("%s", wxString("hot key refused, back to the binding held before: ") + key + "=" + held);
    if (hotKeyPrefs)
        hotKeyPrefs->ChangePref(key, held);
    if (!hasGlobalHotkey(this, hotkeyId))
        registerGlobalHotkeyBinding(this, hotkeyId, held);
    for (KeyPicker* picker : controlPanel->getHotkeyPickers())
        if (picker->getPrefKey() == key)
            picker->Refresh(false);
}

KeyPicker* MainFrame::focusedKeyPicker() const
{
    auto* picker = dynamic_cast<KeyPicker*>(wxWindow::FindFocus());
    return picker && wxGetTopLevelParent(picker) == this ? picker : nullptr;
}

void MainFrame::onKeyDown(wxKeyEvent& event)
{
    if (KeyPicker* picker = focusedKeyPicker()) {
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
    } else if (event.GetEventType() == MIREL_EVT_HOTKEY) {
        runHotkeyAction(event.GetId());
    } else if (event.GetEventType() == wxEVT_KEY_DOWN) {
        if (!runFirstMatchingAction(event))
            insertMatchingAutoTexts(event);
    }
    event.Skip();
}

void MainFrame::runHotkeyAction(int hotkeyId)
{
    wxLogMessage("KEY IS GLOBAL");
    // Each hot key is registered under its own id, so the id tells which
    // binding was pressed, whatever its key and modifiers.
    switch (hotkeyId) {
    case ID_HOTKEY_PLAY: player->Play(); break;
    case ID_HOTKEY_PLAYPAUSE: player->PlayPause(); break;
    case ID_HOTKEY_REWIND: stepBack(); break;
    case ID_HOTKEY_FORWARD: stepForward(); break;
    default: break;
    }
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
    case KeyAction::Play: player->Play(); break;
    case KeyAction::PlayPause: player->PlayPause(); break;
    case KeyAction::Rewind: stepBack(); break;
    case KeyAction::Forward: stepForward(); break;
    case KeyAction::Stop: player->Stop(); break;
    case KeyAction::TimeStamp: textPanel->addTimeStamp(-1, true); break;
    case KeyAction::TimeArea: insertTimeArea(); break;
    case KeyAction::Save: textPanel->save(false); break;
    case KeyAction::SaveAs: textPanel->save(true); break;
    case KeyAction::Load: onLoadFile(); break;
    case KeyAction::New: textPanel->newText(); break;
    case KeyAction::Volume: volumeStep(key.number); break;
    case KeyAction::Rate: rateStep(key.number); break;
    case KeyAction::AutoText: insertAutoText(key.number); break;
    }
}

void MainFrame::insertTimeArea()
{
    textPanel->addTimeArea(waveform->getSelectionStart(), waveform->getSelectionEnd());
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
