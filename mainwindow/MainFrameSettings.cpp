// The window's side of the settings panels: the handlers it binds hand each
// event to its panel, and what the panels ask of the window reaches the
// player, the autosave timer and the left bar.
#include "mainwindow/MainFrame.h"

#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "mainwindow/AutosaveSettingsPanel.h"
#include "mainwindow/ControlSettingsPanel.h"
#include "mainwindow/EditorSettingsPanel.h"
#include "mainwindow/GeneralSettingsPanel.h"
#include "mainwindow/PresetsPanel.h"
#include "mainwindow/SearchPanel.h"
#include "playback/MediaDlg.h"

#include <wx/timer.h>

void MainFrame::onPlaybackPrefChange(wxCommandEvent& event)
{
    controlPanel->onPlaybackPrefChange(event);
}

void MainFrame::onGeneralSetting(wxCommandEvent& event)
{
    generalPanel->onGeneralSetting(event);
}

void MainFrame::onAutosaveChange(wxCommandEvent& event)
{
    autosavePanel->onAutosaveChange(event);
}

void MainFrame::onTimeStampChange(wxCommandEvent& event)
{
    textSettingsPanel->onTimeStampChange(event);
}

void MainFrame::onOffsetChange(wxCommandEvent& event)
{
    textSettingsPanel->onOffsetChange(event);
}

void MainFrame::onAutoSpeakerChange(wxCommandEvent& event)
{
    textSettingsPanel->onAutoSpeakerChange(event);
}

void MainFrame::onEditorChange(wxCommandEvent& event)
{
    textSettingsPanel->onEditorChange(event);
}

void MainFrame::onSearchPanelCommand(wxCommandEvent& event)
{
    searchPanel->onSearchPanelCommand(event);
}

void MainFrame::onPresetChange(wxCommandEvent& event)
{
    textSettingsPanel->getAutotextPanel()->onPresetChange(event);
}

wxString MainFrame::getPresetFile(wxString name, bool create)
{
    return textSettingsPanel->getAutotextPanel()->getPresetFile(name, create);
}

void MainFrame::reloadPresets()
{
    textSettingsPanel->getAutotextPanel()->reloadPresets();
}

void MainFrame::LoadSelectedPreset()
{
    textSettingsPanel->getAutotextPanel()->LoadSelectedPreset();
}

void MainFrame::applyVolume(int volume)
{
    player->setVolume(volume);
}

void MainFrame::applyRate(int rate)
{
    player->setRate(rate);
}

void MainFrame::restartAutosaveTimer()
{
    autosaveTimer->Stop();
    autosaveTimer->Start(autosaveIntervalMs(setting(keys::AUTOSAVE_TIME)), wxTIMER_CONTINUOUS);
}

void MainFrame::stopAutosaveTimer()
{
    autosaveTimer->Stop();
}

void MainFrame::keyPickerWidened()
{
    if (leftBarWidth != 0)
        keyBindingsWidth = controlPanel->keyBindingsWidth();
}
