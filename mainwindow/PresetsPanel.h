// The auto-text panel inside the text panel: the preset list with "+" and
// "-", and the ten auto-texts with their keys. The presets are files in the
// user's and the shipped presets folder; the current preset's 30 values are
// mirrored in mainPrefs, where the editor and the previews read them.
#pragma once

#include "controls/HidingPanel.h"
#include "mainwindow/SettingsPanelParts.h"

class DropDownCtrl;
class MirelButton;
class formTextCtrl;

class PresetsPanel : public HidingPanel {
public:
    PresetsPanel(wxPanel* parent, SettingsHost& host);
    void build();

    // The path of a preset's file ("" when neither folder has it); refilling
    // the preset list; making the list's current preset the current one.
    wxString getPresetFile(wxString name, bool create);
    void reloadPresets();
    void LoadSelectedPreset();
    // At the start, before any panel is built: makes the preset a fresh
    // preset list would choose the current one, its values in mainPrefs.
    static void loadChosenPreset();
    // The presets folder beside the program, which is only read. Tests point
    // it elsewhere before they build the window.
    static wxString shippedPresetsFolder();
    static void setShippedPresetsFolder(const wxString& folder);

    DropDownCtrl* getPresetList() const { return presetList; }
    MirelButton* getPresetAddButton() const { return presetAddButton; }
    MirelButton* getPresetDeleteButton() const { return presetDeleteButton; }
    formTextCtrl* getAutoTextPreview(int n) const { return autoTextPreviews[n]; }

private:
    void onPresetChange(wxCommandEvent& event);
    // Makes the preset current and mirrors its values; a file that cannot be
    // read is named in a message once the window stands.
    static void loadPreset(const wxString& name);
    void createPreset();
    void storeEditedPreset();
    void deletePreset();
    void refreshAfterPresetChange();
    // The whole window shows the new values.
    void refreshWindow();

    SettingsHost& host;
    DropDownCtrl* presetList = nullptr;
    MirelButton* presetAddButton = nullptr;
    MirelButton* presetDeleteButton = nullptr;
    formTextCtrl* autoTextPreviews[10] = {};
};
