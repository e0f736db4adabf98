// The contents of the settings panels and the handlers of their controls:
// the control panel (playback and key bindings), the general, search,
// waveform and autosave panels and the editor settings in the text panel.
#include "mainwindow/MainFrame.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "controls/HidingPanel.h"
#include "controls/Slider.h"
#include "playback/MediaDlg.h"
#include "playback/Waveform.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

namespace {

wxString text(const char* key)
{
    return languagePrefs ? languagePrefs->GetPref(key) : wxString();
}

wxString setting(const char* key)
{
    return mainPrefs ? mainPrefs->GetPref(key) : wxString();
}

// A panel's sizer begins with room for its title bar.
wxBoxSizer* panelSizer()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(25, 25);
    return sizer;
}

const int kIndentFlags = wxEXPAND | wxFIXED_MINSIZE | wxLEFT;

}  // namespace

HidingPanel* MainFrame::createNestedPanel(wxPanel* parent, const char* titleKey)
{
    return new HidingPanel(text(titleKey), parent, true);
}

// Applied once the panel and its parent hold their contents: the parent's
// sizer takes the size a panel has when it is added as its smallest.
void MainFrame::applyNestedState(HidingPanel* panel, const char* stateKey)
{
    panel->Hide();
    if (settingOn(setting(stateKey)))
        panel->Show(true);
}

void MainFrame::buildControlPanel()
{
    hotkeyPanel = createNestedPanel(controlPanel, "HOTKEY_PANEL_TITLE");
    buildHotkeyPanel();
    playbackPanel = createNestedPanel(controlPanel, "PLAYBACK_PANEL_TITLE");
    buildPlaybackPanel();

    wxBoxSizer* sizer = panelSizer();
    sizer->Add(7, 7);
    sizer->Add(playbackPanel, 0, kIndentFlags, 22);
    sizer->Add(12, 12);
    sizer->Add(hotkeyPanel, 0, kIndentFlags, 22);
    sizer->SetSizeHints(controlPanel);
    controlPanel->SetSizerAndFit(sizer);
    applyNestedState(hotkeyPanel, "SHOW_PANEL_HOTKEYPANEL");
    applyNestedState(playbackPanel, "SHOW_PANEL_PLAYBACKPANEL");
}

void MainFrame::buildHotkeyPanel()
{
    wxBoxSizer* sizer = panelSizer();
    sizer->SetSizeHints(hotkeyPanel);
    hotkeyPanel->SetSizerAndFit(sizer);
}

void MainFrame::buildPlaybackPanel()
{
    auto slider = [&](int id, const char* caption, long low, long high, bool snaps) {
        auto* s = new Slider(text(caption), background, id, playbackPanel, wxDefaultPosition, wxSize(200, 30), 90, snaps);
        s->setRange(low, high);
        return s;
    };
    volumeSlider = slider(ID_SLIDER_VOLUME, "SLIDER_VOLUME_TITLE", 0, 100, false);
    volumeSlider->AddTick(0, "0");
    volumeSlider->AddTick(50, "50");
    volumeSlider->AddTick(100, "100");
    volumeSlider->setValue(readNumber(setting("PLAYER_VOL")));
    rateSlider = slider(ID_SLIDER_RATE, "SLIDER_RATE_TITLE", 50, 200, false);
    rateSlider->AddTick(50, "0.5");
    rateSlider->AddTick(100, "1");
    rateSlider->AddTick(200, "2");
    rateSlider->setValue(readNumber(setting("PLAYER_RATE")));
    seekSlider = slider(ID_SLIDER_SEEK, "SLIDER_SEEK_TITLE", 0, 10000, true);
    for (long tick = 0; tick <= 10000; tick += 500)
        seekSlider->AddTick(tick, tick % 2000 == 0 ? wxString::Format("%ld", tick / 1000) : wxString());
    seekSlider->setValue(readNumber(setting("PLAYER_SEEK")));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(25, 25);
    for (Slider* s : {volumeSlider, rateSlider, seekSlider})
        column->Add(s, 0, wxEXPAND | wxFIXED_MINSIZE);
    column->Add(3, 3);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(22, 22);
    row->Add(column, 1, wxEXPAND | wxFIXED_MINSIZE);
    row->Add(5, 5);
    row->SetSizeHints(playbackPanel);
    playbackPanel->SetSizerAndFit(row);
}

void MainFrame::buildGeneralPanel()
{
    generalPanel->SetSizer(panelSizer());
}

void MainFrame::buildSearchPanel()
{
    searchPanel->SetSizer(panelSizer());
}

void MainFrame::buildWaveformPanel()
{
    waveform = new Waveform(waveformPanel, ID_WAVEFORM, wxDefaultPosition, wxDefaultSize);
    waveformPanel->setStatic(true);
    wxBoxSizer* sizer = panelSizer();
    sizer->Add(waveform, 0, kIndentFlags, 22);
    sizer->Add(20, 20);
    waveformPanel->SetSizer(sizer);
}

void MainFrame::buildAutosavePanel()
{
    autosaveCheck = new wxCheckBox(autosavePanel, ID_AUTOSAVE_ON, text("AUTOSAVE_CB_LABEL"));
    autosaveCheck->SetFont(labelFont);
    autosaveCheck->SetForegroundColour(labelColour);
    autosaveCheck->SetValue(readNumber(setting("AUTOSAVE")) != 0);
    wxBoxSizer* sizer = panelSizer();
    sizer->Add(autosaveCheck, 0, kIndentFlags, 22);
    sizer->Add(3, 3);
    sizer->SetSizeHints(autosavePanel);
    autosavePanel->SetSizerAndFit(sizer);
}

void MainFrame::buildTextPanel()
{
    timestampPanel = createNestedPanel(textSettingsPanel, "TIMESTAMP_PANEL_TITLE");
    timestampPanel->SetSizer(panelSizer());
    autotextPanel = createNestedPanel(textSettingsPanel, "AUTOTEXT_PANEL_TITLE");
    buildAutoTextPanel();
    speakerChangePanel = createNestedPanel(textSettingsPanel, "SPEAKERCHANGE_PANEL_TITLE");
    speakerChangePanel->SetSizer(panelSizer());

    wxBoxSizer* sizer = panelSizer();
    sizer->Add(7, 7);
    for (HidingPanel* panel : {timestampPanel, autotextPanel, speakerChangePanel}) {
        sizer->Add(panel, 0, kIndentFlags, 22);
        sizer->Add(12, 12);
    }
    sizer->SetSizeHints(textSettingsPanel);
    textSettingsPanel->SetSizerAndFit(sizer);
    applyNestedState(timestampPanel, "SHOW_PANEL_TEXT_TIMESTAMPPANEL");
    applyNestedState(autotextPanel, "SHOW_PANEL_TEXT_AUTOTEXTPANEL");
    applyNestedState(speakerChangePanel, "SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL");
}

void MainFrame::onPlaybackPrefChange(wxCommandEvent& event)
{
    if (event.GetString() != "Value changed by User" || !mainPrefs)
        return;
    // The value is read from the slider itself, not from the message.
    switch (event.GetId()) {
    case ID_SLIDER_VOLUME:
        mainPrefs->ChangePref("PLAYER_VOL", wxString::Format("%ld", volumeSlider->getValue()));
        player->setVolume(int(volumeSlider->getValue()));
        break;
    case ID_SLIDER_RATE:
        mainPrefs->ChangePref("PLAYER_RATE", wxString::Format("%ld", rateSlider->getValue()));
        player->setRate(int(rateSlider->getValue()));
        break;
    case ID_SLIDER_SEEK:
        mainPrefs->ChangePref("PLAYER_SEEK", wxString::Format("%ld", seekSlider->getValue()));
        break;
    default: break;
    }
}

// The controls these handle are not built yet.
void MainFrame::onGeneralSetting(wxCommandEvent&) {}
void MainFrame::onAutosaveChange(wxCommandEvent&) {}
void MainFrame::onTimeStampChange(wxCommandEvent&) {}
void MainFrame::onOffsetChange(wxCommandEvent&) {}
void MainFrame::onAutoSpeakerChange(wxCommandEvent&) {}
void MainFrame::onEditorChange(wxCommandEvent&) {}
void MainFrame::onSearchPanelCommand(wxCommandEvent&) {}
