// The text panel: the settings that shape what the editor inserts. The line
// break at a paragraph end, then nested panels for the time stamps (pattern,
// automatic stamps, the two stamp keys, the offset), the auto-text presets
// and the speaker change.
#pragma once

#include "mainwindow/SettingsPanel.h"
#include "mainwindow/SettingsPanelParts.h"

class KeyPicker;
class PresetsPanel;
class SpinCtrl;
class formTextCtrl;
class wxCheckBox;

class EditorSettingsPanel : public SettingsPanel {
public:
    EditorSettingsPanel(wxPanel* bar, const PanelLook& look, SettingsHost& host);

    HidingPanel* getTimestampPanel() const { return timestampPanel; }
    PresetsPanel* getAutotextPanel() const { return autotextPanel; }
    HidingPanel* getSpeakerChangePanel() const { return speakerChangePanel; }
    wxCheckBox* getNewlineCheck() const { return newlineCheck; }
    KeyPicker* getTimestampPicker() const { return timestampPicker; }
    formTextCtrl* getTimestampFormat() const { return timestampFormat; }
    wxCheckBox* getParaStartCheck() const { return paraStartCheck; }
    wxCheckBox* getParaEndCheck() const { return paraEndCheck; }
    wxCheckBox* getOffsetCheck() const { return offsetCheck; }
    // Hours, minutes, seconds, milliseconds.
    SpinCtrl* getOffsetSpin(int field) const { return offsetSpins[field]; }
    wxCheckBox* getSpeakerCheck() const { return speakerCheck; }
    formTextCtrl* getSpeakerPreview(int n) const { return speakerPreviews[n]; }

protected:
    void fill() override;

private:
    void onTimeStampChange(wxCommandEvent& event);
    void onOffsetChange(wxCommandEvent& event);
    void onAutoSpeakerChange(wxCommandEvent& event);
    void onEditorChange(wxCommandEvent& event);
    void buildTimestampPanel();
    void buildSpeakerChangePanel();
    void enableOffsetFields(bool on);
    void askToConvertStamps(const wxString& previousPattern);

    const PanelLook& look;
    SettingsHost& host;
    HidingPanel* timestampPanel = nullptr;
    PresetsPanel* autotextPanel = nullptr;
    HidingPanel* speakerChangePanel = nullptr;
    wxCheckBox* newlineCheck = nullptr;
    KeyPicker* timestampPicker = nullptr;
    formTextCtrl* timestampFormat = nullptr;
    wxCheckBox* paraStartCheck = nullptr;
    wxCheckBox* paraEndCheck = nullptr;
    wxCheckBox* offsetCheck = nullptr;
    SpinCtrl* offsetSpins[4] = {};
    wxCheckBox* speakerCheck = nullptr;
    formTextCtrl* speakerPreviews[2] = {};
};
