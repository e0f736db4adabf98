// The autosave panel's contents and the handler of its controls, which it
// binds itself.
#include "mainwindow/AutosaveSettingsPanel.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "controls/InputCtrl.h"
#include "controls/MirelButton.h"
#include "controls/SpinCtrl.h"
#include "mainwindow/SettingsRules.h"

#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

std::function<void(const wxString&)> AutosaveSettingsPanel::showFolder = [](const wxString& url) {
    wxLaunchDefaultBrowser(url);
};

// Both look and host are kept as references, so they have to outlive the panel.
AutosaveSettingsPanel::AutosaveSettingsPanel(wxPanel* bar, const PanelLook& look, SettingsHost& host)
    : SettingsPanel(text("AUTOSAVE_PANEL_TITLE"), bar), look(look), host(host)
{
    // The controls are made later, in fill(). Binding by event type and id works before that,
    // because command events climb from a control to its parent.
    bindControls(this, &AutosaveSettingsPanel::onAutosaveChange,
                 {{wxEVT_CHECKBOX, ID_AUTOSAVE_ON},
                  {wxEVT_SPINCTRL, ID_AUTOSAVE_TIME},
                  {wxEVT_BUTTON, ID_AUTOSAVE_CHOOSE_DIR},
                  {wxEVT_TEXT_ENTER, ID_AUTOSAVE_DIR},
                  {wxEVT_BUTTON, ID_AUTOSAVE_OPEN_DIR}});
}

// Until this has run, the control pointers are null, so neither enableAutosaveControls() nor the
// event handler may be used earlier.
void AutosaveSettingsPanel::fill()
{
    autosaveCheck = labelCheckBox(this, ID_AUTOSAVE_ON, "AUTOSAVE_CB_LABEL", false, look);
    autosaveTimeSpin = new SpinCtrl(this, ID_AUTOSAVE_TIME, wxDefaultPosition, wxSize(43, -1), look.background,
                                    fieldBackground(), keys::AUTOSAVE_TIME.low, keys::AUTOSAVE_TIME.high,
                                    settingNumber(keys::AUTOSAVE_TIME));
    auto* timeLabel = new wxStaticText(this, wxID_ANY, text("AUTOSAVE_TIME_LABEL"));
    useLabelLook(timeLabel, look);
    auto* pathLabel = new wxStaticText(this, wxID_ANY, text("AUTOSAVE_PATH_LABEL"));
    useLabelLook(pathLabel, look);
    // Without wxTE_PROCESS_ENTER a text field sends no Enter event, and a typed folder would not
    // be taken over on that key.
    autosaveDirField = new InputCtrl(this, ID_AUTOSAVE_DIR, setting(keys::AUTOSAVE_DIR), wxDefaultPosition,
                                     wxSize(100, -1), look.background, fieldBackground(), wxTE_PROCESS_ENTER);
    chooseDirButton = new MirelButton(this, ID_AUTOSAVE_CHOOSE_DIR, wxDefaultPosition, wxSize(-1, -1),
                                      text("AUTOSAVE_DIRBUT_LABEL"), false, *wxWHITE);
    openDirButton = new MirelButton(this, ID_AUTOSAVE_OPEN_DIR, wxDefaultPosition, wxSize(-1, -1),
                                    text("AUTOSAVE_TOBUT_LABEL"), false, *wxWHITE);
    const bool on = settingNotOff(keys::AUTOSAVE);
    // SetValue() sends no check box event, so the dependent controls are set by hand and the
    // autosave timer is left alone while the panel is being built.
    autosaveCheck->SetValue(on);
    enableAutosaveControls(on);

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(autosaveCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    first->Add(autosaveTimeSpin, 0, wxRIGHT, 5);
    first->Add(timeLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(pathLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // The field alone has a proportion, so it takes the spare width of the row while the label and
    // the button keep theirs.
    second->Add(autosaveDirField, 1, wxEXPAND);
    second->Add(chooseDirButton, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);

    wxBoxSizer* sizer = panelSizer();
    sizer->Add(first, 0, wxEXPAND | wxLEFT, 22);
    sizer->Add(3, 3);
    sizer->Add(second, 0, wxEXPAND | wxLEFT, 22);
    sizer->Add(3, 3);
    sizer->Add(openDirButton, 0, wxLEFT, 22);
    sizer->Add(3, 3);
    fitPanel(this, sizer);
}

// The button that shows the folder is left out on purpose of this group: its handler works whether
// autosave is on or off.
void AutosaveSettingsPanel::enableAutosaveControls(bool on)
{
    autosaveTimeSpin->Enable(on);
    autosaveDirField->Enable(on);
    chooseDirButton->Enable(on);
}

wxString AutosaveSettingsPanel::defaultAutosaveFolder() const
{
    return checkAndCreateDir(setting(keys::PREFERENCE_PATH), wxPathOnly(wxStandardPaths::Get().GetExecutablePath()),
                             "autosave");
}

// Shared by the typed and the chosen folder. It expects the result of autosaveFolderOf(), not the
// raw input, since it compares the folder with the stored one letter by letter.
void AutosaveSettingsPanel::storeAutosaveFolder(const wxString& folder)
{
    // Enter and leaving the field both report the folder: the user hears of
    // a folder that takes no copies once, when it is set.
    if (folder == setting(keys::AUTOSAVE_DIR))
        return;
    changeSetting(keys::AUTOSAVE_DIR, folder);
    // The folder is already stored at this point: a failed check adds a message but does not bring
    // the old folder back.
    if (!folderTakesNewFiles(folder)) {
        // The "%s" keeps a percent sign in the folder's name from being read as a format.
        wxLogMessage("%s", "autosave folder takes no files: " + folder);
        const wxString message = text("ERROR_AUTOSAVE_DIR") + folder;
        // The message waits until the current event is done, because a modal box opened while the
        // field is losing the focus would interfere with that change. The text is captured by
        // value, as the local is gone by then.
        CallAfter([message] { showErrorMessage(message); });
    }
}

// Handles the events of all the panel's controls, told apart by id. Settings are written before
// the timer is touched, so a restart that reads them finds the new values.
void AutosaveSettingsPanel::onAutosaveChange(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_AUTOSAVE_DIR: {
        const wxString typed = autosaveDirField->GetValue();
        const wxString folder = autosaveFolderOf(typed, defaultAutosaveFolder());
        storeAutosaveFolder(folder);
        // The field is rewritten only when the stored folder differs from what was typed, which
        // otherwise leaves the caret alone. ChangeValue() sends no text event, unlike SetValue().
        if (folder != typed)
            autosaveDirField->field()->ChangeValue(folder);
        break;
    }
    case ID_AUTOSAVE_CHOOSE_DIR: {
        const wxString chosen = wxDirSelector(text("AUTOSAVE_DIR_MESSAGE"), setting(keys::AUTOSAVE_DIR));
        // Cancelled: the folder stays as it was.
        if (chosen.empty())
            break;
        storeAutosaveFolder(autosaveFolderOf(chosen, defaultAutosaveFolder()));
        // Read back from the setting, which holds the right folder whether storeAutosaveFolder()
        // wrote it or returned early because it was unchanged.
        autosaveDirField->field()->ChangeValue(setting(keys::AUTOSAVE_DIR));
        break;
    }
    case ID_AUTOSAVE_ON: {
        const bool on = autosaveCheck->GetValue();
        storeSwitch(keys::AUTOSAVE, on);
        enableAutosaveControls(on);
        if (on)
            host.restartAutosaveTimer();
        else
            host.stopAutosaveTimer();
        break;
    }
    case ID_AUTOSAVE_TIME: {
        const int minutes = autosaveTimeSpin->GetValue();
        // An event that brings no new value must not start the countdown over: with 5 stored,
        // another 5 does nothing, while a 6 is stored and restarts a running autosave.
        if (minutes == settingNumber(keys::AUTOSAVE_TIME))
            break;
        changeSetting(keys::AUTOSAVE_TIME, wxString::Format("%d", minutes));
        // The countdown begins anew; switched off, autosave stays off.
        if (autosaveCheck->GetValue())
            host.restartAutosaveTimer();
        break;
    }
    case ID_AUTOSAVE_OPEN_DIR: {
        // Uses the stored folder, not the field's text, so a path that is still being typed is not
        // opened. An empty address means there is nothing to show, and that is only logged.
        const wxString url = folderUrlOf(setting(keys::AUTOSAVE_DIR));
        if (!url.empty())
            showFolder(url);
        else
            wxLogMessage("%s", "autosave folder not shown, no folder: " + setting(keys::AUTOSAVE_DIR));
        break;
    }
    default: break;
    }
}
