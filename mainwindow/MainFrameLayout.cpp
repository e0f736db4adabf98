// The frame's layout and the stored one: laying the frame out, docking the
// panels where they were last, and storing the layout, with the window's
// size, whenever it changes and when the window closes.
#include "mainwindow/MainFrame.h"

#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "controls/BitmapButton.h"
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
#include "playback/MediaDlg.h"

#include <wx/log.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

void MainFrame::dockPanels()
{
    // Of panels that claim the same place, the one listed first gets it.
    const std::pair<HidingPanel*, const TextSetting&> panels[] = {
        {generalPanel, keys::PANEL_POS_GENERALPANEL},   {controlPanel, keys::PANEL_POS_CONTROLPANEL},
        {autosavePanel, keys::PANEL_POS_AUTOSAVEPANEL}, {textSettingsPanel, keys::PANEL_POS_TEXTPANEL},
        {searchPanel, keys::PANEL_POS_SEARCHPANEL},     {waveformPanel, keys::PANEL_POS_WAVEFORM},
    };
    std::vector<std::pair<HidingPanel*, PanelPlace>> placed;
    for (const auto& entry : panels)
        placed.emplace_back(entry.first, panelPlaceOf(setting(entry.second)));
    // Each panel goes to the end of its bar, by its stored index: a bar gets
    // its panels in their stored order, whichever were moved away from it
    // and left gaps. Put at its index one after another, a panel would push
    // on the ones put before it.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.second.index < b.second.index; });
    // The waveform is in its bar before the others: the room a bar across
    // has left for settings panels counts its height.
    HidingBar* waveformBar = getBar(panelPlaceOf(setting(keys::PANEL_POS_WAVEFORM)).bar);
    PanelDropTarget::switchSizer(waveformPanel, waveformBar, PanelDropTarget::getChildCount(waveformBar));
    for (const auto& [panel, place] : placed) {
        HidingBar* bar = getBar(place.bar);
        // A settings panel that the window has no room for above or below
        // the editor scrolls in the side bar instead.
        if (bar != leftBar && panel != waveformPanel && !roomAcrossFor(bar, panel))
            bar = leftBar;
        PanelDropTarget::switchSizer(panel, bar, PanelDropTarget::getChildCount(bar));
    }
}

void MainFrame::savePanelPositions(wxWindow* bar, const wxString& barName)
{
    wxSizer* sizer = bar ? bar->GetSizer() : nullptr;
    if (!sizer || !mainPrefs)
        return;
    const std::pair<HidingPanel*, const TextSetting&> places[] = {
        {autosavePanel, keys::PANEL_POS_AUTOSAVEPANEL}, {controlPanel, keys::PANEL_POS_CONTROLPANEL},
        {waveformPanel, keys::PANEL_POS_WAVEFORM},      {searchPanel, keys::PANEL_POS_SEARCHPANEL},
        {textSettingsPanel, keys::PANEL_POS_TEXTPANEL}, {generalPanel, keys::PANEL_POS_GENERALPANEL},
    };
    // Every item counts towards the index, spacers included.
    const wxSizerItemList& items = sizer->GetChildren();
    int index = 0;
    for (const wxSizerItem* item : items) {
        for (const auto& place : places)
            if (item->GetWindow() && item->GetWindow() == place.first)
                changeSetting(place.second, barName + wxString::Format(":%i", index));
        ++index;
    }
}

bool MainFrame::Layout()
{
    if (fittingToRoom)
        return true;
    const std::pair<HidingBar*, BitmapButton*> pairs[] = {
        {topBar, topBarButton}, {bottomBar, bottomBarButton}, {leftBar, leftBarButton}};
    for (const auto& pair : pairs) {
        if (!pair.second)
            continue;
        wxSizer* sizer = pair.first ? pair.first->GetSizer() : nullptr;
        // A hidden button keeps its place, so the editor does not move.
        const bool wanted = sizer && sizer->GetItemCount() > 0;
        if (wanted && !pair.second->IsShown())
            pair.second->Show(true);
        else if (!wanted && pair.second->IsShown())
            pair.second->Hide();
    }
    // The frame's size events come through here. It is shared from its
    // showing on: while it is built, its panels move many times.
    if (mainPanel->GetSizer() && IsShown()) {
        fittingToRoom = true;
        fitToRoom();
        fittingToRoom = false;
    } else {
        wxFrame::Layout();
    }
    // Each change of a bar, a panel or the window's size comes through
    // here: the layout goes into the settings as it changes. A panel on its
    // way to another bar opens the bars and gaps in them for the drop: only
    // where it lands counts.
    if (layoutStoredOnChange && !HidingPanel::isDragRunning()) {
        storeLayout();
        storeWindowSize();
    }
    return true;
}

void MainFrame::storeLayout()
{
    if (!mainPrefs)
        return;
    const std::pair<HidingPanel*, const SwitchSetting&> states[] = {
        {controlPanel->getPlaybackPanel(), keys::SHOW_PANEL_PLAYBACKPANEL},
        {textSettingsPanel, keys::SHOW_PANEL_TEXTPANEL},
        {searchPanel, keys::SHOW_PANEL_SEARCHPANEL},
        {waveformPanel, keys::SHOW_PANEL_WAVEFORM},
        {controlPanel, keys::SHOW_PANEL_CONTROL},
        {controlPanel->getHotkeyPanel(), keys::SHOW_PANEL_HOTKEYPANEL},
        {textSettingsPanel->getTimestampPanel(), keys::SHOW_PANEL_TEXT_TIMESTAMPPANEL},
        {textSettingsPanel->getAutotextPanel(), keys::SHOW_PANEL_TEXT_AUTOTEXTPANEL},
        {autosavePanel, keys::SHOW_PANEL_AUTOSAVEPANEL},
        {textSettingsPanel->getSpeakerChangePanel(), keys::SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL},
        {topBar, keys::SHOW_BAR_TOP},
        {leftBar, keys::SHOW_BAR_LEFT},
        {bottomBar, keys::SHOW_BAR_BOTTOM},
    };
    // A panel that is not built keeps its stored state.
    for (const auto& state : states)
        if (state.first)
            changeSetting(state.second, state.first->isHiding() ? "0" : "1");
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
    // The player's media controls must not go with the window while
    // GStreamer may still call them: the windows are hidden meanwhile.
    Hide();
    if (player)
        player->Hide();
    if (player && !player->releaseMediaWithin(12000))
        wxLogMessage("\tthe player did not stop in time");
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
