// What the settings panels share: the look they take from the main window,
// the layout rules of their sizers, the native check boxes and texts in the
// label look, the key-binding pickers, the binding of their controls' events,
// and the window they report to.
#pragma once

#include "app/Palette.h"
#include "app/SettingKeys.h"

#include <wx/colour.h>
#include <wx/defs.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/string.h>

#include <initializer_list>

class HidingPanel;
class KeyPicker;
class TextPanel;
class wxBitmap;
class wxBoxSizer;
class wxCheckBox;
class wxPanel;
class wxSizer;
class wxWindow;

// The main window's background and the font and colour of every caption.
struct PanelLook {
    wxColour background = palette::kSurroundGrey;
    wxFont labelFont{8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL};
    wxColour labelColour{113, 113, 113};
};

// What a settings panel asks of the window around it.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;
    // The transcript editor; null until the window has made it.
    virtual TextPanel* editor() const = 0;
    // A volume or speed the user set, for the player.
    virtual void applyVolume(int volume) = 0;
    virtual void applyRate(int rate) = 0;
    // The autosave countdown begins anew at the stored interval, or stops.
    virtual void restartAutosaveTimer() = 0;
    virtual void stopAutosaveTimer() = 0;
    // A key-binding picker has widened for a binding picked just now.
    virtual void keyPickerWidened() = 0;
    // A system-wide hot key (ID_HOTKEY_*) has a new binding in the store.
    virtual void hotkeyBindingChanged(int hotkeyId) = 0;
};

// An event of one of a panel's controls, by type and window id. The
// controls' command events climb from the control to the panel, which
// handles them there: they go no further.
struct ControlEvent {
    wxEventType type;
    int id;
};
// Binds the panel's handler to each of the events.
template <class Panel>
void bindControls(Panel* panel, void (Panel::*handler)(wxCommandEvent&), std::initializer_list<ControlEvent> events)
{
    // Each handler takes the command event that every one of these events
    // is (a spin field's wxSpinEvent too).
    for (const ControlEvent& event : events)
        panel->Bind(wxEventTypeTag<wxCommandEvent>(event.type), handler, panel, event.id);
}

// The room the left bar leaves right of its panels.
const int kBarRightBorder = 12;
// A row indented by a left border of 22.
const int kIndentFlags = wxEXPAND | wxFIXED_MINSIZE | wxLEFT;

// Stores the check box state as the switch's "1" or "0".
void storeSwitch(const SwitchSetting& key, bool on);

// A panel's sizer begins with room for its title bar.
wxBoxSizer* panelSizer();
// The usual 22 px indent around a panel's content column.
wxBoxSizer* indented(wxSizer* column);
void fitPanel(wxWindow* panel, wxSizer* sizer);
// The image argument of the input and spin fields.
wxBitmap* fieldBackground();

// A nested panel of a settings panel, fixed in its place, and its stored
// expansion, applied once the panel and its parent hold their contents.
HidingPanel* createNestedPanel(wxPanel* parent, const char* titleKey);
void applyNestedState(HidingPanel* panel, const SwitchSetting& stateKey);

// A native check box or text of the settings panels, in the label font
// and colour.
wxCheckBox* labelCheckBox(wxWindow* parent, int id, const char* captionKey, bool on, const PanelLook& look);
void useLabelLook(wxWindow* window, const PanelLook& look);

// A key-binding picker at least the width, wider when its longest binding
// needs it; it widens again, and tells the host, for a binding picked later.
KeyPicker* createKeyPicker(wxWindow* parent, const wxString& key, int eventId, int minWidth, SettingsHost& host);
