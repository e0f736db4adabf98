// The stored layout: docking the panels where they were at the last close,
// and storing it again, with the window's size, when the window closes.
#include "mainwindow/MainFrame.h"

#include "app/PreferenceManager.h"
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
        {waveformPanel, "PANEL_POS_WAVEFORM"},     {searchPanel, "PANEL_POS_SEARCHPANEL"},
        {textSettingsPanel, "PANEL_POS_TEXTPANEL"}, {autosavePanel, "PANEL_POS_AUTOSAVEPANEL"},
        {controlPanel, "PANEL_POS_CONTROLPANEL"},   {generalPanel, "PANEL_POS_GENERALPANEL"},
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
    const std::pair<HidingPanel*, const char*> keys[] = {
        {autosavePanel, "PANEL_POS_AUTOSAVEPANEL"}, {controlPanel, "PANEL_POS_CONTROLPANEL"},
        {waveformPanel, "PANEL_POS_WAVEFORM"},      {searchPanel, "PANEL_POS_SEARCHPANEL"},
        {textSettingsPanel, "PANEL_POS_TEXTPANEL"}, {generalPanel, "PANEL_POS_GENERALPANEL"},
    };
    // Every item counts towards the index, spacers included.
    const wxSizerItemList& items = sizer->GetChildren();
    int index = 0;
    for (const wxSizerItem* item : items) {
        for (const auto& key : keys)
            if (item->GetWindow() && item->GetWindow() == key.first)
                mainPrefs->ChangePref(key.second, barName + wxString::Format(":%i", index));
        ++index;
    }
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
    const std::pair<HidingPanel*, const char*> states[] = {
        {controlPanel->getPlaybackPanel(), "SHOW_PANEL_PLAYBACKPANEL"},
        {textSettingsPanel, "SHOW_PANEL_TEXTPANEL"},
        {searchPanel, "SHOW_PANEL_SEARCHPANEL"},
        {waveformPanel, "SHOW_PANEL_WAVEFORM"},
        {controlPanel, "SHOW_PANEL_CONTROL"},
        {controlPanel->getHotkeyPanel(), "SHOW_PANEL_HOTKEYPANEL"},
        {textSettingsPanel->getTimestampPanel(), "SHOW_PANEL_TEXT_TIMESTAMPPANEL"},
        {textSettingsPanel->getAutotextPanel(), "SHOW_PANEL_TEXT_AUTOTEXTPANEL"},
        {autosavePanel, "SHOW_PANEL_AUTOSAVEPANEL"},
        {textSettingsPanel->getSpeakerChangePanel(), "SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL"},
        {topBar, "SHOW_BAR_TOP"},
        {leftBar, "SHOW_BAR_LEFT"},
        {bottomBar, "SHOW_BAR_BOTTOM"},
    };
    // A panel that is not built keeps its stored state.
    for (const auto& state : states)
        if (state.first)
            mainPrefs->ChangePref(state.second, state.first->isHiding() ? "0" : "1");
    if (textPanel)
        mainPrefs->ChangePref("TEXTZOOM", zoomSetting(textPanel->getZoom()));
    savePanelPositions(topBar, barName(EdgeBar::Top));
    savePanelPositions(leftBar, barName(EdgeBar::Left));
    savePanelPositions(bottomBar, barName(EdgeBar::Bottom));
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
    if (mainPrefs) {
        const wxSize size = GetSize();
        mainPrefs->ChangePref("WINDOW_WIDTH", wxString::Format("%d", size.GetWidth()));
        mainPrefs->ChangePref("WINDOW_HEIGHT", wxString::Format("%d", size.GetHeight()));
    }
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
