// The stored layout: docking the panels where they were last, and storing
// it, with the window's size, whenever it changes and when the window closes.
#include "mainwindow/MainFrame.h"

#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "controls/HidingBar.h"
#include "controls/PanelDropTarget.h"
#include "editor/TextPanel.h"
#include "mainwindow/AutosaveSettingsPanel.h"
#include "mainwindow/ControlSettingsPanel.h"
#include "mainwindow/EditorSettingsPanel.h"
#include "mainwindow/GeneralSettingsPanel.h"
#include "mainwindow/PresetsPanel.h"
#include "mainwindow/SearchPanel.h"
#include "playback/FootCtrl.h"

#include <wx/log.h>
#include <wx/sizer.h>

void MainFrame::dockPanels()
{
    // Every panel is moved, even into the bar it sits in, so the order of
    // this list decides between panels that claim the same place.
    const std::pair<HidingPanel*, const char*> panels[] = {
        {waveformPanel, keys::PANEL_POS_WAVEFORM.key},     {searchPanel, keys::PANEL_POS_SEARCHPANEL.key},
        {textSettingsPanel, keys::PANEL_POS_TEXTPANEL.key}, {autosavePanel, keys::PANEL_POS_AUTOSAVEPANEL.key},
        {controlPanel, keys::PANEL_POS_CONTROLPANEL.key},   {generalPanel, keys::PANEL_POS_GENERALPANEL.key},
    };
    for (const auto& entry : panels) {
        const PanelPlace place = panelPlaceOf(mainPrefs ? mainPrefs->GetPref(entry.second) : wxString());
        PanelDropTarget::switchSizer(entry.first, getBar(place.bar), place.index);
    }
}

void MainFrame::savePanelPositions(wxWindow* bar, const wxString& barName)
{
    wxSizer* sizer = bar ? bar->GetSizer() : nullptr;
    if (!sizer || !mainPrefs)
        return;
    const std::pair<HidingPanel*, const char*> places[] = {
        {autosavePanel, keys::PANEL_POS_AUTOSAVEPANEL.key}, {controlPanel, keys::PANEL_POS_CONTROLPANEL.key},
        {waveformPanel, keys::PANEL_POS_WAVEFORM.key},      {searchPanel, keys::PANEL_POS_SEARCHPANEL.key},
        {textSettingsPanel, keys::PANEL_POS_TEXTPANEL.key}, {generalPanel, keys::PANEL_POS_GENERALPANEL.key},
    };
    // Every item counts towards the index, spacers included.
    const wxSizerItemList& items = sizer->GetChildren();
    int index = 0;
    for (const wxSizerItem* item : items) {
        for (const auto& place : places)
            if (item->GetWindow() && item->GetWindow() == place.first)
                mainPrefs->ChangePref(place.second, barName + wxString::Format(":%i", index));
        ++index;
    }
}

void MainFrame::storeLayout()
{
    if (!mainPrefs)
        return;
    const std::pair<HidingPanel*, const char*> states[] = {
        {controlPanel->getPlaybackPanel(), keys::SHOW_PANEL_PLAYBACKPANEL.key},
        {textSettingsPanel, keys::SHOW_PANEL_TEXTPANEL.key},
        {searchPanel, keys::SHOW_PANEL_SEARCHPANEL.key},
        {waveformPanel, keys::SHOW_PANEL_WAVEFORM.key},
        {controlPanel, keys::SHOW_PANEL_CONTROL.key},
        {controlPanel->getHotkeyPanel(), keys::SHOW_PANEL_HOTKEYPANEL.key},
        {textSettingsPanel->getTimestampPanel(), keys::SHOW_PANEL_TEXT_TIMESTAMPPANEL.key},
        {textSettingsPanel->getAutotextPanel(), keys::SHOW_PANEL_TEXT_AUTOTEXTPANEL.key},
        {autosavePanel, keys::SHOW_PANEL_AUTOSAVEPANEL.key},
        {textSettingsPanel->getSpeakerChangePanel(), keys::SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL.key},
        {topBar, keys::SHOW_BAR_TOP.key},
        {leftBar, keys::SHOW_BAR_LEFT.key},
        {bottomBar, keys::SHOW_BAR_BOTTOM.key},
    };
    // A panel that is not built keeps its stored state.
    for (const auto& state : states)
        if (state.first)
            mainPrefs->ChangePref(state.second, state.first->isHiding() ? "0" : "1");
    if (textPanel)
        changeSetting(keys::TEXTZOOM, zoomSetting(textPanel->getZoom()));
    savePanelPositions(topBar, barName(EdgeBar::Top));
    savePanelPositions(leftBar, barName(EdgeBar::Left));
    savePanelPositions(bottomBar, barName(EdgeBar::Bottom));
}

void MainFrame::storeWindowSize()
{
    if (!mainPrefs)
        return;
    const wxSize size = GetSize();
    changeSetting(keys::WINDOW_WIDTH, wxString::Format("%d", size.GetWidth()));
    changeSetting(keys::WINDOW_HEIGHT, wxString::Format("%d", size.GetHeight()));
}

void MainFrame::layoutChanged()
{
    // A panel on its way to another bar opens the bars and gaps in them for
    // the drop: only where it lands counts.
    if (!layoutStoredOnChange || HidingPanel::isDragRunning())
        return;
    storeLayout();
    storeWindowSize();
}

void MainFrame::DeInit()
{
    wxLogMessage("=> MAINFRAME::DEINIT()");
    wxLogMessage("\tSynchroMode abschalten");
    if (textPanel)
        textPanel->setSynchro(false);
    if (!mainPrefs)
        return;

    wxLogMessage("\tsave Panel-States");
    storeLayout();
    wxLogMessage("=> MAINFRAME::DEINIT() - DONE");
}

void MainFrame::OnQuit(wxCloseEvent& event)
{
    wxLogMessage("=> MAINFRAME::ONQUIT()");
    // The transcript is closed first, which offers to save its changes: when
    // the user cancels, or saving them fails, the editor keeps the text and
    // the window stays open with everything as it was.
    wxLogMessage("\tclose textpanel");
    if (textPanel && !textPanel->quit() && event.CanVeto()) {
        wxLogMessage("=> MAINFRAME::ONQUIT() - the transcript stays open");
        event.Veto();
        return;
    }
    DeInit();
    wxLogMessage("\tsave Windowsize");
    storeWindowSize();
    // The window goes now: what it passes through on its way is no layout.
    layoutStoredOnChange = false;
    stopTimers();
    releaseHotkeys();
    event.Skip();
    wxLogMessage("=> MAINFRAME::ONQUIT() - DONE");
}

void MainFrame::stopTimers()
{
    if (autosaveTimer && autosaveTimer->IsRunning()) {
        wxLogMessage("\tstopping Autosave");
        autosaveTimer->Stop();
    }
    if (footSwitch && footSwitch->IsRunning()) {
        wxLogMessage("\tstopping Footswitch");
        footSwitch->Stop();
    }
}
