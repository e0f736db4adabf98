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

namespace {

template <typename Panel>
Panel* built(Panel* panel)
{
    panel->build();
    return panel;
}

}  // namespace

EditorSettingsPanel* MainFrame::getTextSettingsPanel() const
{
    return built(textSettingsPanel);
}

SearchPanel* MainFrame::getSearchPanel() const
{
    return built(searchPanel);
}

AutosaveSettingsPanel* MainFrame::getAutosavePanel() const
{
    return built(autosavePanel);
}

ControlSettingsPanel* MainFrame::getControlPanel() const
{
    return built(controlPanel);
}

GeneralSettingsPanel* MainFrame::getGeneralPanel() const
{
    return built(generalPanel);
}

void MainFrame::onPlaybackPrefChange(wxCommandEvent& event)
{
    built(controlPanel)->onPlaybackPrefChange(event);
}

void MainFrame::onGeneralSetting(wxCommandEvent& event)
{
    built(generalPanel)->onGeneralSetting(event);
}

void MainFrame::onAutosaveChange(wxCommandEvent& event)
{
    built(autosavePanel)->onAutosaveChange(event);
}

void MainFrame::onTimeStampChange(wxCommandEvent& event)
{
    built(textSettingsPanel)->onTimeStampChange(event);
}

void MainFrame::onOffsetChange(wxCommandEvent& event)
{
    built(textSettingsPanel)->onOffsetChange(event);
}

void MainFrame::onAutoSpeakerChange(wxCommandEvent& event)
{
    built(textSettingsPanel)->onAutoSpeakerChange(event);
}

void MainFrame::onEditorChange(wxCommandEvent& event)
{
    built(textSettingsPanel)->onEditorChange(event);
}

void MainFrame::onSearchPanelCommand(wxCommandEvent& event)
{
    built(searchPanel)->onSearchPanelCommand(event);
}

void MainFrame::onPresetChange(wxCommandEvent& event)
{
    built(textSettingsPanel)->getAutotextPanel()->onPresetChange(event);
}

wxString MainFrame::getPresetFile(wxString name, bool create)
{
    return getTextSettingsPanel()->getAutotextPanel()->getPresetFile(name, create);
}

void MainFrame::reloadPresets()
{
    getTextSettingsPanel()->getAutotextPanel()->reloadPresets();
}

void MainFrame::LoadSelectedPreset()
{
    getTextSettingsPanel()->getAutotextPanel()->LoadSelectedPreset();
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
