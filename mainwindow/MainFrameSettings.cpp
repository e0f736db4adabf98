// The contents of the settings panels and the handlers of their controls:
// the control panel (playback and key bindings), the general, search,
// waveform and autosave panels and the editor settings in the text panel.
#include "mainwindow/MainFrame.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/Util.h"
#include "app/images.h"
#include "controls/BitmapButton.h"
#include "controls/HidingBar.h"
#include "controls/HidingPanel.h"
#include "controls/InputCtrl.h"
#include "controls/KeyPicker.h"
#include "controls/MirelButton.h"
#include "controls/Slider.h"
#include "controls/SpinCtrl.h"
#include "editor/TextPanel.h"
#include "editor/formatedTextCtrl.h"
#include "mainwindow/SettingsRules.h"
#include "playback/MediaDlg.h"
#include "playback/Waveform.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

namespace {

void store(const char* key, const wxString& value)
{
    if (mainPrefs)
        mainPrefs->ChangePref(key, value);
}

void storeSwitch(const char* key, bool on)
{
    store(key, on ? "1" : "0");
}

// A panel's sizer begins with room for its title bar.
wxBoxSizer* panelSizer()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(25, 25);
    return sizer;
}

// The usual 22 px indent around a panel's content column.
wxBoxSizer* indented(wxSizer* column)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(22, 22);
    row->Add(column, 1, wxEXPAND);
    row->Add(5, 5);
    return row;
}

void fit(wxWindow* panel, wxSizer* sizer)
{
    sizer->SetSizeHints(panel);
    panel->SetSizerAndFit(sizer);
}

wxBitmap* fieldBackground()
{
    return new wxBitmap(*images->grey_bg);
}

const int kIndentFlags = wxEXPAND | wxFIXED_MINSIZE | wxLEFT;
// The room the left bar leaves right of its panels.
const int kBarRightBorder = 12;

// The widest binding a picker is expected to show in full; a stored binding
// that is wider still widens its own picker.
const char* const kWideBinding = "CTRL+SHIFT+W";

struct PickerCell {
    const char* key;
    const char* captionKey;  // null: no caption
    int eventId;
};

// Row by row, two cells each; a null key is an empty cell.
const PickerCell kPickerGrid[][2] = {
    {{"BOLD_KEY", "BOLD_LABEL", -1}, {"ITALIC_KEY", "ITALIC_LABEL", -1}},
    {{"UNDERLINE_KEY", "UNDERLINE_LABEL", -1}, {nullptr, nullptr, -1}},
    {{"FONTBIGGER_KEY", "FONT_BIGGER_LABEL", -1}, {"FONTSMALLER_KEY", "FONT_SMALLER_LABEL", -1}},
    {{"NEW_KEY", "NEW_LABEL", -1}, {"LOAD_KEY", "LOAD_LABEL", -1}},
    {{"SAVE_KEY", "SAVE_LABEL", -1}, {"SAVEAS_KEY", "SAVEAS_LABEL", -1}},
    {{"VOLUME_PLUS_KEY", "SLIDER_VOLUME_TITLE", -1}, {"VOLUME_MINUS_KEY", nullptr, -1}},
    {{"RATE_PLUS_KEY", "SLIDER_RATE_TITLE", -1}, {"RATE_MINUS_KEY", nullptr, -1}},
    {{"PLAY_HOTKEY", "PLAY_LABEL", ID_HOTKEY_PLAY}, {"PLAYPAUSE_HOTKEY", "PLAYBACK_LABEL", ID_HOTKEY_PLAYPAUSE}},
    {{"FORWARD_HOTKEY", "FORWARD_LABEL", ID_HOTKEY_FORWARD}, {"REWIND_HOTKEY", "REWIND_LABEL", ID_HOTKEY_REWIND}},
    {{"STOP_HOTKEY", "STOP_LABEL", -1}, {nullptr, nullptr, -1}},
};

}  // namespace

std::function<void(const wxString&)> MainFrame::showFolder = [](const wxString& url) {
    wxLaunchDefaultBrowser(url);
};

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

void MainFrame::useLabelLook(wxWindow* window)
{
    window->SetFont(labelFont);
    window->SetForegroundColour(labelColour);
}

wxCheckBox* MainFrame::labelCheckBox(wxWindow* parent, int id, const char* captionKey, bool on)
{
    auto* box = new wxCheckBox(parent, id, text(captionKey));
    useLabelLook(box);
    box->SetValue(on);
    return box;
}

namespace {

// The width of a picker's field for the binding stored under the key.
int bindingFieldWidth(wxWindow* window, const wxString& key, int minWidth)
{
    // The picker writes its binding in 10 pt bold, 5 px from its left edge.
    const wxFont font(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    int width = minWidth;
    for (const wxString& binding : {wxString(kWideBinding), readableBinding(hotKeyPrefs->GetPref(key))}) {
        int textWidth = 0;
        window->GetTextExtent(binding, &textWidth, nullptr, nullptr, nullptr, &font);
        width = std::max(width, textWidth + 12);
    }
    return width;
}

}  // namespace

KeyPicker* MainFrame::createKeyPicker(wxWindow* parent, const wxString& key, int eventId, int minWidth)
{
    const int width = bindingFieldWidth(parent, key, minWidth);
    auto* picker = new KeyPicker(parent, key, wxDefaultPosition, wxSize(width, 20), eventId);
    picker->SetMinSize(picker->GetSize());
    // A binding picked while the program runs gets its room at once: the
    // picker and the panels around it widen.
    auto field = std::make_shared<int>(width);
    auto shown = std::make_shared<wxString>(hotKeyPrefs->GetPref(key));
    picker->Bind(wxEVT_IDLE, [this, picker, key, minWidth, field, shown](wxIdleEvent& event) {
        event.Skip();
        const wxString binding = hotKeyPrefs->GetPref(key);
        if (binding == *shown)
            return;
        *shown = binding;
        const int needed = bindingFieldWidth(picker, key, minWidth);
        if (needed <= *field)
            return;
        const wxSize size(picker->GetSize().x + needed - *field, picker->GetSize().y);
        *field = needed;
        picker->SetMinSize(size);
        picker->SetSize(size);
        for (wxWindow* w = picker->GetParent(); w; w = w->GetParent()) {
            auto* panel = dynamic_cast<HidingPanel*>(w);
            if (panel && panel->GetSizer() && panel->GetSizer()->CalcMin().x > panel->getExpandedWidth())
                panel->setExpandedWidth(panel->GetSizer()->CalcMin().x);
        }
        if (leftBarWidth != 0)
            keyBindingsWidth = controlPanel->GetSizer()->CalcMin().x + kBarRightBorder;
    });
    return picker;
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
    fit(controlPanel, sizer);
    applyNestedState(hotkeyPanel, "SHOW_PANEL_HOTKEYPANEL");
    applyNestedState(playbackPanel, "SHOW_PANEL_PLAYBACKPANEL");
}

void MainFrame::buildHotkeyPanel()
{
    // The captions' column fits the longest caption of the language.
    int captionColumn = 90;
    for (const auto& row : kPickerGrid) {
        for (const PickerCell& cell : row) {
            int captionWidth = 0;
            if (cell.captionKey)
                hotkeyPanel->GetTextExtent(text(cell.captionKey), &captionWidth, nullptr, nullptr, nullptr, &labelFont);
            captionColumn = std::max(captionColumn, captionWidth + 6);
        }
    }
    auto* grid = new wxGridSizer(2, 5, 3);
    for (const auto& row : kPickerGrid) {
        for (const PickerCell& cell : row) {
            if (!cell.key) {
                grid->Add(1, 1);
                continue;
            }
            KeyPicker* picker = createKeyPicker(hotkeyPanel, cell.key, cell.eventId, 75);
            if (cell.captionKey)
                picker->setLabel(text(cell.captionKey), labelFont, labelColour, captionColumn);
            hotkeyPickers.push_back(picker);
            grid->Add(picker, 1);
        }
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(25, 25);
    column->Add(grid, 1, wxEXPAND);
    column->Add(5, 5);
    fit(hotkeyPanel, indented(column));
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
    fit(playbackPanel, row);
}

void MainFrame::buildGeneralPanel()
{
    // GTK needs its own height for the field.
    languageChoice = new wxComboBox(generalPanel, ID_LANGUAGE_CHOICE, wxString(), wxDefaultPosition,
                                    wxSize(200, -1), 0, nullptr, wxCB_DROPDOWN);
    for (const char* code : {"de", "en", "es", "fr"})
        languageChoice->Append(languageNameOf(code));
    // Unlike SetValue, no text-updated event.
    languageChoice->ChangeValue(languageNameOf(setting("LANGUAGE")));
    autoTextCtrlCheck = labelCheckBox(generalPanel, ID_AUTOTEXTCTRL, "AUTOTEXTCTRL_CB_LABEL",
                                      readNumber(setting("AUTOTEXTCTRL")) != 0);
    videoOnTopCheck = labelCheckBox(generalPanel, ID_VIDEO_ON_TOP, "SHOW_VIDEO_ON_TOP",
                                    readNumber(setting("VIDEO_ON_TOP")) != 0);

    wxBoxSizer* sizer = panelSizer();
    for (wxWindow* control : std::initializer_list<wxWindow*>{languageChoice, autoTextCtrlCheck, videoOnTopCheck}) {
        sizer->Add(control, 0, kIndentFlags, 22);
        sizer->Add(3, 3);
    }
    generalPanel->SetSizer(sizer);
}

void MainFrame::buildSearchPanel()
{
    searchField = new InputCtrl(searchPanel, ID_SEARCH_TEXT, wxString(), wxDefaultPosition, wxSize(100, -1),
                                background, fieldBackground(), 0);
    replaceField = new InputCtrl(searchPanel, ID_REPLACE_TEXT, wxString(), wxDefaultPosition, wxSize(100, -1),
                                 background, fieldBackground(), 0);
    caseCheck = labelCheckBox(searchPanel, ID_CASE_SENSE, "CASE_SENSE_LABEL", false);
    markAllCheck = labelCheckBox(searchPanel, ID_MARK_ALL, "MARK_ALL_LABEL", false);
    replaceButton = new MirelButton(searchPanel, ID_REPLACE, wxDefaultPosition, wxSize(-1, 24), text("REPLACE_LABEL"),
                                    false, *wxWHITE);
    replaceAllButton = new MirelButton(searchPanel, ID_REPLACE_ALL, wxDefaultPosition, wxSize(-1, 24),
                                       text("REPLACE_ALL_LABEL"), false, *wxWHITE);
    findPrevButton = new BitmapButton(searchPanel, ID_FIND_PREV, wxDefaultPosition, wxDefaultSize,
                                      new wxBitmap(*images->prev_arrow), nullptr, false, false, background);
    findNextButton = new BitmapButton(searchPanel, ID_FIND_NEXT, wxDefaultPosition, wxDefaultSize,
                                      new wxBitmap(*images->next_arrow), nullptr, false, false, background);

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(searchField, 1, wxEXPAND);
    for (wxWindow* control : std::initializer_list<wxWindow*>{findPrevButton, findNextButton, caseCheck, markAllCheck})
        first->Add(control, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(replaceButton, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    second->Add(replaceField, 1, wxEXPAND);
    second->Add(replaceAllButton, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);

    wxBoxSizer* sizer = panelSizer();
    sizer->Add(first, 0, kIndentFlags, 22);
    sizer->Add(3, 3);
    sizer->Add(second, 0, kIndentFlags, 22);
    sizer->Add(3, 3);
    searchPanel->SetSizer(sizer);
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
    autosaveCheck = labelCheckBox(autosavePanel, ID_AUTOSAVE_ON, "AUTOSAVE_CB_LABEL", false);
    autosaveTimeSpin = new SpinCtrl(autosavePanel, ID_AUTOSAVE_TIME, wxDefaultPosition, wxSize(43, -1), background,
                                    fieldBackground(), 1, 60, readNumber(setting("AUTOSAVE_TIME")));
    auto* timeLabel = new wxStaticText(autosavePanel, wxID_ANY, text("AUTOSAVE_TIME_LABEL"));
    useLabelLook(timeLabel);
    auto* pathLabel = new wxStaticText(autosavePanel, wxID_ANY, text("AUTOSAVE_PATH_LABEL"));
    useLabelLook(pathLabel);
    autosaveDirField = new InputCtrl(autosavePanel, ID_AUTOSAVE_DIR, setting("AUTOSAVE_DIR"), wxDefaultPosition,
                                     wxSize(100, -1), background, fieldBackground(), wxTE_PROCESS_ENTER);
    chooseDirButton = new MirelButton(autosavePanel, ID_AUTOSAVE_CHOOSE_DIR, wxDefaultPosition, wxSize(-1, -1),
                                      text("AUTOSAVE_DIRBUT_LABEL"), false, *wxWHITE);
    openDirButton = new MirelButton(autosavePanel, ID_AUTOSAVE_OPEN_DIR, wxDefaultPosition, wxSize(-1, -1),
                                    text("AUTOSAVE_TOBUT_LABEL"), false, *wxWHITE);
    const bool on = readNumber(setting("AUTOSAVE")) != 0;
    autosaveCheck->SetValue(on);
    enableAutosaveControls(on);

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(autosaveCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    first->Add(autosaveTimeSpin, 0, wxRIGHT, 5);
    first->Add(timeLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(pathLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    second->Add(autosaveDirField, 1, wxEXPAND);
    second->Add(chooseDirButton, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);

    wxBoxSizer* sizer = panelSizer();
    sizer->Add(first, 0, wxEXPAND | wxLEFT, 22);
    sizer->Add(3, 3);
    sizer->Add(second, 0, wxEXPAND | wxLEFT, 22);
    sizer->Add(3, 3);
    sizer->Add(openDirButton, 0, wxLEFT, 22);
    sizer->Add(3, 3);
    fit(autosavePanel, sizer);
}

void MainFrame::enableAutosaveControls(bool on)
{
    autosaveTimeSpin->Enable(on);
    autosaveDirField->Enable(on);
    chooseDirButton->Enable(on);
}

void MainFrame::buildTextPanel()
{
    newlineCheck = labelCheckBox(textSettingsPanel, ID_NEWLINE_PARAEND, "NEWLINE_PARA_END_LABEL",
                                 readNumber(setting("NEWLINE_ON_PARAEND")) != 0);
    timestampPanel = createNestedPanel(textSettingsPanel, "TIMESTAMP_PANEL_TITLE");
    buildTimestampPanel();
    autotextPanel = createNestedPanel(textSettingsPanel, "AUTOTEXT_PANEL_TITLE");
    buildAutoTextPanel();
    speakerChangePanel = createNestedPanel(textSettingsPanel, "SPEAKERCHANGE_PANEL_TITLE");
    buildSpeakerChangePanel();

    wxBoxSizer* sizer = panelSizer();
    sizer->Add(7, 7);
    sizer->Add(newlineCheck, 0, kIndentFlags, 22);
    for (HidingPanel* panel : {timestampPanel, autotextPanel, speakerChangePanel}) {
        sizer->Add(12, 12);
        sizer->Add(panel, 0, kIndentFlags, 22);
    }
    sizer->Add(3, 3);
    fit(textSettingsPanel, sizer);
    applyNestedState(timestampPanel, "SHOW_PANEL_TEXT_TIMESTAMPPANEL");
    applyNestedState(autotextPanel, "SHOW_PANEL_TEXT_AUTOTEXTPANEL");
    applyNestedState(speakerChangePanel, "SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL");
}

void MainFrame::fitLeftBarToPanels()
{
    if (leftBarWidth == 0) {
        leftBarWidth = leftBar->getExpandedWidth();
        keyBindingsWidth = controlPanel->GetSizer()->CalcMin().x + kBarRightBorder;
        // Panels open, close and move by clicks, drags and stored states:
        // the bar follows once the events are handled.
        Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
            event.Skip();
            fitLeftBarToPanels();
        });
    }
    // Of all panel contents only the key bindings are wider than the bar, and
    // the bar widens for them only while they are in sight in it.
    int width = leftBarWidth;
    if (controlPanel->GetParent() == leftBar && !controlPanel->isHiding() && !hotkeyPanel->isHiding())
        width = std::max(width, keyBindingsWidth);
    if (width == leftBar->getExpandedWidth())
        return;
    leftBar->setExpandedWidth(width);
    // The editor area beside the bar makes room.
    if (mainPanel->GetSizer())
        mainPanel->Layout();
}

void MainFrame::buildTimestampPanel()
{
    timestampPicker = createKeyPicker(timestampPanel, "TIMESTAMP_HOTKEY", -1, 100);
    timestampFormat = new formTextCtrl(timestampPanel, wxDefaultPosition, wxSize(-1, 24), "TIMESTAMP_FORMAT",
                                       "TIMESTAMP_FONT", "TIMESTAMP_COLOUR", ID_TIMESTAMP_FORMAT);
    paraStartCheck = labelCheckBox(timestampPanel, ID_TIMESTAMP_PARASTART, "TIMESTAMP_PARA_START_LABEL",
                                   settingOn(setting("TIMESTAMP_ON_PARASTART")));
    paraEndCheck = labelCheckBox(timestampPanel, ID_TIMESTAMP_PARAEND, "TIMESTAMP_PARA_END_LABEL",
                                 settingOn(setting("TIMESTAMP_ON_PARAEND")));
    timestampAreaPicker = createKeyPicker(timestampPanel, "TIMESTAMP_AREA_HOTKEY", -1, 100);
    timestampAreaPicker->setLabel(text("TIMESTAMP_AREA_KEYLABEL"), labelFont, labelColour, -1);
    const bool offsetOn = settingOn(setting("OFFSET"));
    offsetCheck = labelCheckBox(timestampPanel, ID_OFFSET, "TIMESTAMP_OFFSET_LABEL", offsetOn);
    // Created milliseconds first; shown hours first.
    const OffsetFields shown = offsetFieldsOf(readNumber(setting("OFFSET_TIME")));
    auto spin = [&](int width, int high, int value) {
        return new SpinCtrl(timestampPanel, ID_OFFSET, wxDefaultPosition, wxSize(width, -1), background,
                            fieldBackground(), 0, high, value);
    };
    offsetSpins[3] = spin(40, 999, shown.millis);
    offsetSpins[2] = spin(25, 59, shown.seconds);
    offsetSpins[1] = spin(25, 59, shown.minutes);
    offsetSpins[0] = spin(25, 47, shown.hours);
    enableOffsetFields(offsetOn);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(timestampPicker, 0, wxRIGHT, 5);
    top->Add(timestampFormat, 1, wxEXPAND);
    auto* offsetRow = new wxBoxSizer(wxHORIZONTAL);
    offsetRow->Add(offsetCheck, 0, wxALIGN_CENTER_VERTICAL);
    for (SpinCtrl* field : offsetSpins)
        offsetRow->Add(field, 0, wxLEFT, 5);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(25, 25);
    column->Add(top, 0, wxEXPAND);
    column->Add(3, 3);
    column->Add(paraStartCheck, 0, wxEXPAND);
    column->Add(paraEndCheck, 0, wxEXPAND);
    column->Add(3, 3);
    column->Add(timestampAreaPicker, 0);
    column->Add(3, 3);
    column->Add(offsetRow, 0, wxEXPAND);
    column->Add(3, 3);
    fit(timestampPanel, indented(column));
}

void MainFrame::enableOffsetFields(bool on)
{
    for (SpinCtrl* field : offsetSpins)
        field->Enable(on);
}

void MainFrame::buildSpeakerChangePanel()
{
    const bool on = readNumber(setting("SPEAKERCHANGE")) != 0;
    speakerCheck = labelCheckBox(speakerChangePanel, ID_SPEAKERCHANGE, "SPEAKERCHANGE_CB_LABEL", on);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(25, 25);
    column->Add(speakerCheck, 0, wxEXPAND | wxFIXED_MINSIZE);
    const char* const labels[] = {"SPEAKERCHANGE_01_LABEL", "SPEAKERCHANGE_02_LABEL"};
    for (int n = 0; n < 2; ++n) {
        auto* label = new wxStaticText(speakerChangePanel, wxID_ANY, text(labels[n]));
        useLabelLook(label);
        const wxString prefix = wxString::Format("SPEAKER%02d_", n + 1);
        speakerPreviews[n] = new formTextCtrl(speakerChangePanel, wxDefaultPosition, wxSize(-1, 24), prefix + "TEXT",
                                              prefix + "FONT", prefix + "COLOUR", -1);
        speakerPreviews[n]->Enable(on);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(label, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
        row->Add(speakerPreviews[n], 1, wxEXPAND);
        column->Add(3, 3);
        column->Add(row, 0, wxEXPAND | wxFIXED_MINSIZE);
    }
    column->Add(6, 6);
    fit(speakerChangePanel, indented(column));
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

void MainFrame::onGeneralSetting(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_AUTOTEXTCTRL:
        storeSwitch("AUTOTEXTCTRL", autoTextCtrlCheck->GetValue());
        break;
    case ID_VIDEO_ON_TOP:
        storeSwitch("VIDEO_ON_TOP", videoOnTopCheck->GetValue());
        showErrorMessage(text("CHANGE_AFTER_RESTART"));
        break;
    case ID_LANGUAGE_CHOICE: {
        const wxString code = languageOfName(languageChoice->GetValue());
        if (!code.empty())
            store("LANGUAGE", code);
        showErrorMessage(text("CHANGE_AFTER_RESTART"));
        Refresh(true);
        break;
    }
    default: break;
    }
}

wxString MainFrame::defaultAutosaveFolder() const
{
    return checkAndCreateDir(setting("PREFERENCE_PATH"), wxPathOnly(wxStandardPaths::Get().GetExecutablePath()),
                             "autosave");
}

void MainFrame::restartAutosaveTimer()
{
    autosaveTimer->Stop();
    autosaveTimer->Start(autosaveIntervalMs(setting("AUTOSAVE_TIME")), wxTIMER_CONTINUOUS);
}

void MainFrame::storeAutosaveFolder(const wxString& folder)
{
    // Enter and leaving the field both report the folder: the user hears of
    // a folder that takes no copies once, when it is set.
    if (folder == setting("AUTOSAVE_DIR"))
        return;
    store("AUTOSAVE_DIR", folder);
    if (!folderTakesNewFiles(folder)) {
        wxLogMessage("%s", "autosave folder takes no files: " + folder);
        const wxString message = text("ERROR_AUTOSAVE_DIR") + folder;
        CallAfter([message] { showErrorMessage(message); });
    }
}

void MainFrame::onAutosaveChange(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_AUTOSAVE_DIR: {
        const wxString typed = autosaveDirField->GetValue();
        const wxString folder = autosaveFolderOf(typed, defaultAutosaveFolder());
        storeAutosaveFolder(folder);
        if (folder != typed)
            autosaveDirField->field()->ChangeValue(folder);
        break;
    }
    case ID_AUTOSAVE_CHOOSE_DIR: {
        const wxString chosen = wxDirSelector(text("AUTOSAVE_DIR_MESSAGE"), setting("AUTOSAVE_DIR"));
        // Cancelled: the folder stays as it was.
        if (chosen.empty())
            break;
        storeAutosaveFolder(autosaveFolderOf(chosen, defaultAutosaveFolder()));
        autosaveDirField->field()->ChangeValue(setting("AUTOSAVE_DIR"));
        break;
    }
    case ID_AUTOSAVE_ON: {
        const bool on = autosaveCheck->GetValue();
        storeSwitch("AUTOSAVE", on);
        enableAutosaveControls(on);
        if (on)
            restartAutosaveTimer();
        else
            autosaveTimer->Stop();
        break;
    }
    case ID_AUTOSAVE_TIME: {
        const int minutes = autosaveTimeSpin->GetValue();
        if (minutes == readNumber(setting("AUTOSAVE_TIME")))
            break;
        store("AUTOSAVE_TIME", wxString::Format("%d", minutes));
        // The countdown begins anew; switched off, autosave stays off.
        if (autosaveCheck->GetValue())
            restartAutosaveTimer();
        break;
    }
    case ID_AUTOSAVE_OPEN_DIR: {
        const wxString url = folderUrlOf(setting("AUTOSAVE_DIR"));
        if (!url.empty())
            showFolder(url);
        else
            wxLogMessage("%s", "autosave folder not shown, no folder: " + setting("AUTOSAVE_DIR"));
        break;
    }
    default: break;
    }
}

void MainFrame::onEditorChange(wxCommandEvent& event)
{
    if (event.GetId() == ID_NEWLINE_PARAEND)
        storeSwitch("NEWLINE_ON_PARAEND", newlineCheck->GetValue());
}

void MainFrame::onTimeStampChange(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_TIMESTAMP_PARASTART:
        storeSwitch("TIMESTAMP_ON_PARASTART", paraStartCheck->GetValue());
        break;
    case ID_TIMESTAMP_PARAEND:
        storeSwitch("TIMESTAMP_ON_PARAEND", paraEndCheck->GetValue());
        break;
    case ID_TIMESTAMP_FORMAT:
        askToConvertStamps(event.GetString());
        break;
    default: break;
    }
}

void MainFrame::askToConvertStamps(const wxString& previousPattern)
{
    wxLogMessage("TIMESTAMP FORMAT CHANGED");
    wxLogMessage("TIMESTAMP FORMAT CHECK-EQ");
    const wxString pattern = setting("TIMESTAMP_FORMAT");
    if (previousPattern == pattern)
        return;
    // A stamp needs a time to be found by and to seek to: the time key
    // would insert the same text every time.
    if (!patternHasTimeField(pattern)) {
        store("TIMESTAMP_FORMAT", previousPattern);
        timestampFormat->Refresh();
        showErrorMessage(text("ERROR_STAMP_PATTERN_WITHOUT_TIME") + previousPattern);
        return;
    }
    // A pattern without any part of a time would turn every stamp into the
    // same text, its time lost.
    if (!offersStampConversion(previousPattern, pattern)) {
        wxLogMessage("%s", "\tstamps not converted from \"" + previousPattern + "\" to \"" + pattern + "\"");
        return;
    }
    wxLogMessage("TIMESTAMP FORMAT QUESTION_DLG");
    if (askYesNo(mainPanel, text("UPDATE_TIMESTAMPS")))
        textPanel->convertTimeStamps(previousPattern);
}

void MainFrame::onOffsetChange(wxCommandEvent&)
{
    const bool on = offsetCheck->GetValue();
    enableOffsetFields(on);
    storeSwitch("OFFSET", on);
    // Stored whether on or off, so the fields keep it for the next time.
    OffsetFields fields;
    fields.hours = offsetSpins[0]->GetValue();
    fields.minutes = offsetSpins[1]->GetValue();
    fields.seconds = offsetSpins[2]->GetValue();
    fields.millis = offsetSpins[3]->GetValue();
    store("OFFSET_TIME", wxString::Format("%ld", offsetOfFields(fields)));
}

void MainFrame::onAutoSpeakerChange(wxCommandEvent& event)
{
    if (event.GetId() != ID_SPEAKERCHANGE)
        return;
    const bool on = speakerCheck->GetValue();
    storeSwitch("SPEAKERCHANGE", on);
    for (formTextCtrl* preview : speakerPreviews)
        preview->Enable(on);
}

void MainFrame::onSearchPanelCommand(wxCommandEvent& event)
{
    const wxString searched = searchField->GetValue();
    const bool caseSensitive = caseCheck->GetValue();
    switch (event.GetId()) {
    case ID_FIND_PREV: textPanel->findString(searched, caseSensitive, -1, true); break;
    case ID_FIND_NEXT: textPanel->findString(searched, caseSensitive, 1, true); break;
    // Search as you type, and again when the case rule changes.
    case ID_SEARCH_TEXT:
    case ID_CASE_SENSE: textPanel->findString(searched, caseSensitive, 0, true); break;
    case ID_MARK_ALL: textPanel->highlightString(markAllCheck->GetValue()); break;
    case ID_REPLACE: textPanel->replaceCurrentSearchString(replaceField->GetValue()); break;
    case ID_REPLACE_ALL: textPanel->replaceAllSearchStrings(replaceField->GetValue()); break;
    default: break;  // typing a replacement does nothing yet
    }
}
