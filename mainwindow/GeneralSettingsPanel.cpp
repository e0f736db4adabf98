// The general panel's contents and the handler of its controls, which it
// binds itself.
#include "mainwindow/GeneralSettingsPanel.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "mainwindow/SettingsRules.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>

// The handler is bound before fill() runs, so an event raised while the controls are being set up
// would already reach it. That is why fill() sets the language without one: opening the panel
// would otherwise show the restart message.
GeneralSettingsPanel::GeneralSettingsPanel(wxPanel* bar, const PanelLook& look)
    : SettingsPanel(text("GENERAL_PANEL_LABEL"), bar), look(look)
{
    bindControls(this, &GeneralSettingsPanel::onGeneralSetting,
                 {{wxEVT_TEXT, ID_LANGUAGE_CHOICE}, {wxEVT_CHECKBOX, ID_AUTOTEXTCTRL},
                  {wxEVT_CHECKBOX, ID_VIDEO_ON_TOP}});
}

void GeneralSettingsPanel::fill()
{
    // GTK needs its own height for the field.
    languageChoice = new wxComboBox(this, ID_LANGUAGE_CHOICE, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                                    nullptr, wxCB_DROPDOWN);
    // The list shows names, while the setting holds codes: languageNameOf leads from code to name
    // here, and languageOfName leads back in the handler.
    for (const char* code : {"de", "en", "es", "fr"})
        languageChoice->Append(languageNameOf(code));
    // Unlike SetValue, no text-updated event.
    languageChoice->ChangeValue(languageNameOf(setting(keys::LANGUAGE)));
    autoTextCtrlCheck = labelCheckBox(this, ID_AUTOTEXTCTRL, "AUTOTEXTCTRL_CB_LABEL",
                                      settingNotOff(keys::AUTOTEXTCTRL), look);
    videoOnTopCheck =
        labelCheckBox(this, ID_VIDEO_ON_TOP, "SHOW_VIDEO_ON_TOP", settingNotOff(keys::VIDEO_ON_TOP), look);

    wxBoxSizer* sizer = panelSizer();
    for (wxWindow* control : std::initializer_list<wxWindow*>{languageChoice, autoTextCtrlCheck, videoOnTopCheck}) {
        sizer->Add(control, 0, kIndentFlags, 22);
        sizer->Add(3, 3);
    }
    // There are no nested panels here, so the sizer is set directly and no stored panel states
    // follow.
    SetSizer(sizer);
}

// Uses the event only for its id; the new value is read from the control itself.
void GeneralSettingsPanel::onGeneralSetting(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_AUTOTEXTCTRL:
        storeSwitch(keys::AUTOTEXTCTRL, autoTextCtrlCheck->GetValue());
        break;
    case ID_VIDEO_ON_TOP:
        storeSwitch(keys::VIDEO_ON_TOP, videoOnTopCheck->GetValue());
        showErrorMessage(text("CHANGE_AFTER_RESTART"));
        break;
    case ID_LANGUAGE_CHOICE: {
        const wxString code = languageOfName(languageChoice->GetValue());
        // The field can be typed in, so its text need not be a language's name. An empty code
        // leaves the stored language as it is.
        if (!code.empty())
            changeSetting(keys::LANGUAGE, code);
        showErrorMessage(text("CHANGE_AFTER_RESTART"));
        wxGetTopLevelParent(this)->Refresh(true);
        break;
    }
    default: break;
    }
}
