// The autosave panel: the switch, the interval in minutes and the folder of
// the backup copies, with a chooser and a button that shows the folder. The
// switch and the interval restart or stop the window's autosave timer.
#pragma once

#include "mainwindow/SettingsPanel.h"
#include "mainwindow/SettingsPanelParts.h"

#include <functional>

class InputCtrl;
class MirelButton;
class SpinCtrl;
class wxCheckBox;

class AutosaveSettingsPanel : public SettingsPanel {
public:
    AutosaveSettingsPanel(wxPanel* bar, const PanelLook& look, SettingsHost& host);

    // Hands the folder's address to the system's file browser; tests record
    // the call instead.
    static std::function<void(const wxString&)> showFolder;

    wxCheckBox* getAutosaveCheck() const { return autosaveCheck; }
    SpinCtrl* getAutosaveTimeSpin() const { return autosaveTimeSpin; }
    InputCtrl* getAutosaveDirField() const { return autosaveDirField; }
    MirelButton* getChooseDirButton() const { return chooseDirButton; }
    MirelButton* getOpenDirButton() const { return openDirButton; }

protected:
    void fill() override;

private:
    void onAutosaveChange(wxCommandEvent& event);
    void enableAutosaveControls(bool on);
    wxString defaultAutosaveFolder() const;
    // Stores a new autosave folder; says so when it takes no files.
    void storeAutosaveFolder(const wxString& folder);

    const PanelLook& look;
    SettingsHost& host;
    wxCheckBox* autosaveCheck = nullptr;
    SpinCtrl* autosaveTimeSpin = nullptr;
    InputCtrl* autosaveDirField = nullptr;
    MirelButton* chooseDirButton = nullptr;
    MirelButton* openDirButton = nullptr;
};
