// The window's side of the settings panels: the getters, which build a
// panel first asked for, and what the panels ask of the window
// (SettingsHost) for the player, the autosave timer and the left bar; a
// hot key's new binding is registered in MainFrameKeys.cpp.
#include "mainwindow/MainFrame.h"

#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "mainwindow/AutosaveSettingsPanel.h"
#include "mainwindow/ControlSettingsPanel.h"
#include "mainwindow/EditorSettingsPanel.h"
#include "mainwindow/GeneralSettingsPanel.h"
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
