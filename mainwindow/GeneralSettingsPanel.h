// The general panel: the interface language and the switches for the
// auto-text keys with Ctrl and for the video window on top, each taking
// effect at the next start.
#pragma once

#include "mainwindow/SettingsPanel.h"
#include "mainwindow/SettingsPanelParts.h"

class wxCheckBox;
class wxComboBox;

class GeneralSettingsPanel : public SettingsPanel {
public:
    GeneralSettingsPanel(wxPanel* bar, const PanelLook& look);

    wxComboBox* getLanguageChoice() const { return languageChoice; }
    wxCheckBox* getAutoTextCtrlCheck() const { return autoTextCtrlCheck; }
    wxCheckBox* getVideoOnTopCheck() const { return videoOnTopCheck; }

protected:
    void fill() override;

private:
    void onGeneralSetting(wxCommandEvent& event);

    const PanelLook& look;
    wxComboBox* languageChoice = nullptr;
    wxCheckBox* autoTextCtrlCheck = nullptr;
    wxCheckBox* videoOnTopCheck = nullptr;
};
