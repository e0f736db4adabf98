// The text panel's contents and the handlers of its controls, which it binds
// itself; the auto-text presets inside it are PresetsPanel's.
#include "mainwindow/EditorSettingsPanel.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "controls/KeyPicker.h"
#include "controls/SpinCtrl.h"
#include "editor/TextPanel.h"
#include "editor/formatedTextCtrl.h"
#include "mainwindow/PresetsPanel.h"
#include "mainwindow/SettingsRules.h"

#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

// Binds by id before fill() creates the controls. The handlers read the controls through the
// member pointers, which are null until then; the references to look and host must stay valid as
// long as the panel.
EditorSettingsPanel::EditorSettingsPanel(wxPanel* bar, const PanelLook& look, SettingsHost& host)
    : SettingsPanel(text("TEXT_PANEL_TITLE"), bar), look(look), host(host)
{
    bindControls(this, &EditorSettingsPanel::onTimeStampChange,
                 {{wxEVT_TEXT, ID_TIMESTAMP_FORMAT},
                  {wxEVT_CHECKBOX, ID_TIMESTAMP_PARASTART},
                  {wxEVT_CHECKBOX, ID_TIMESTAMP_PARAEND}});
    // The offset's check box and its four number fields share one id and differ only in event
    // type. Either event leads to the same handler, which reads all five controls afresh.
    bindControls(this, &EditorSettingsPanel::onOffsetChange,
                 {{wxEVT_CHECKBOX, ID_OFFSET}, {wxEVT_SPINCTRL, ID_OFFSET}});
    bindControls(this, &EditorSettingsPanel::onAutoSpeakerChange, {{wxEVT_CHECKBOX, ID_SPEAKERCHANGE}});
    bindControls(this, &EditorSettingsPanel::onEditorChange, {{wxEVT_CHECKBOX, ID_NEWLINE_PARAEND}});
}

// Creates the controls from the stored settings, then lays them out in the order shown, and
// applies the stored panel states last. The auto-text panel fills itself through build(); the
// other two are filled by this class.
void EditorSettingsPanel::fill()
{
    newlineCheck = labelCheckBox(this, ID_NEWLINE_PARAEND, "NEWLINE_PARA_END_LABEL",
                                 settingNotOff(keys::NEWLINE_ON_PARAEND), look);
    timestampPanel = createNestedPanel(this, "TIMESTAMP_PANEL_TITLE");
    buildTimestampPanel();
    autotextPanel = new PresetsPanel(this, host);
    autotextPanel->build();
    speakerChangePanel = createNestedPanel(this, "SPEAKERCHANGE_PANEL_TITLE");
    buildSpeakerChangePanel();

    wxBoxSizer* sizer = panelSizer();
    sizer->Add(7, 7);
    sizer->Add(newlineCheck, 0, kIndentFlags, 22);
    // The element type is spelled out because the pointers are of different classes, and a plain
    // braced list could not deduce a common one.
    for (HidingPanel* panel : std::initializer_list<HidingPanel*>{timestampPanel, autotextPanel, speakerChangePanel}) {
        sizer->Add(12, 12);
        sizer->Add(panel, 0, kIndentFlags, 22);
    }
    sizer->Add(3, 3);
    fitPanel(this, sizer);
    applyNestedState(timestampPanel, keys::SHOW_PANEL_TEXT_TIMESTAMPPANEL);
    applyNestedState(autotextPanel, keys::SHOW_PANEL_TEXT_AUTOTEXTPANEL);
    applyNestedState(speakerChangePanel, keys::SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL);
}

void EditorSettingsPanel::buildTimestampPanel()
{
    timestampPicker = createKeyPicker(timestampPanel, keys::TIMESTAMP_HOTKEY.key, -1, 100, host);
    // The field is given the names of its text, font and colour settings, not their values.
    // askToConvertStamps relies on this link: it reads the new pattern from the setting, not from
    // the field.
    timestampFormat = new formTextCtrl(timestampPanel, wxDefaultPosition, wxSize(-1, 24), keys::TIMESTAMP_FORMAT.key,
                                       keys::TIMESTAMP_FONT.key, keys::TIMESTAMP_COLOUR.key, ID_TIMESTAMP_FORMAT);
    paraStartCheck = labelCheckBox(timestampPanel, ID_TIMESTAMP_PARASTART, "TIMESTAMP_PARA_START_LABEL",
                                   settingIsOn(keys::TIMESTAMP_ON_PARASTART), look);
    paraEndCheck = labelCheckBox(timestampPanel, ID_TIMESTAMP_PARAEND, "TIMESTAMP_PARA_END_LABEL",
                                 settingIsOn(keys::TIMESTAMP_ON_PARAEND), look);
    KeyPicker* timestampAreaPicker =
        createKeyPicker(timestampPanel, keys::TIMESTAMP_AREA_HOTKEY.key, -1, 100, host);
    timestampAreaPicker->setLabel(text("TIMESTAMP_AREA_KEYLABEL"), look.labelFont, look.labelColour, -1);
    const bool offsetOn = settingIsOn(keys::OFFSET);
    offsetCheck = labelCheckBox(timestampPanel, ID_OFFSET, "TIMESTAMP_OFFSET_LABEL", offsetOn, look);
    // Created milliseconds first; shown hours first.
    const OffsetFields shown = offsetFieldsOf(settingNumber(keys::OFFSET_TIME));
    // Each field runs from 0 to its own limit, so the largest offset that can be entered is 47 h
    // 59 min 59 s 999 ms, just under two days.
    auto spin = [&](int width, int high, int value) {
        return new SpinCtrl(timestampPanel, ID_OFFSET, wxDefaultPosition, wxSize(width, -1), look.background,
                            fieldBackground(), 0, high, value);
    };
    // The index follows the order shown, with hours at 0 and milliseconds at 3. The row below and
    // onOffsetChange both depend on it.
    offsetSpins[3] = spin(40, 999, shown.millis);
    offsetSpins[2] = spin(25, 59, shown.seconds);
    offsetSpins[1] = spin(25, 59, shown.minutes);
    offsetSpins[0] = spin(25, 47, shown.hours);
    // The fields start out enabled or greyed to agree with the check box, as onOffsetChange keeps
    // them later.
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
    fitPanel(timestampPanel, indented(column));
}

void EditorSettingsPanel::enableOffsetFields(bool on)
{
    for (SpinCtrl* field : offsetSpins)
        field->Enable(on);
}

// Builds the check box and, below it, one row with a label and a text field for each of the two
// speakers.
void EditorSettingsPanel::buildSpeakerChangePanel()
{
    const bool on = settingNotOff(keys::SPEAKERCHANGE);
    speakerCheck = labelCheckBox(speakerChangePanel, ID_SPEAKERCHANGE, "SPEAKERCHANGE_CB_LABEL", on, look);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(25, 25);
    column->Add(speakerCheck, 0, wxEXPAND | wxFIXED_MINSIZE);
    const char* const labels[] = {"SPEAKERCHANGE_01_LABEL", "SPEAKERCHANGE_02_LABEL"};
    for (int n = 0; n < 2; ++n) {
        auto* label = new wxStaticText(speakerChangePanel, wxID_ANY, text(labels[n]));
        useLabelLook(label, look);
        // The number is padded to two digits to form the setting names: n = 0 gives
        // SPEAKER01_TEXT, SPEAKER01_FONT and SPEAKER01_COLOUR. The labels are picked by the same
        // n.
        const wxString prefix = wxString::Format("SPEAKER%02d_", n + 1);
        speakerPreviews[n] = new formTextCtrl(speakerChangePanel, wxDefaultPosition, wxSize(-1, 24), prefix + "TEXT",
                                              prefix + "FONT", prefix + "COLOUR", -1);
        // Greyed from the start when the speaker change is off; onAutoSpeakerChange switches both
        // fields later.
        speakerPreviews[n]->Enable(on);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(label, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
        row->Add(speakerPreviews[n], 1, wxEXPAND);
        column->Add(3, 3);
        column->Add(row, 0, wxEXPAND | wxFIXED_MINSIZE);
    }
    column->Add(6, 6);
    fitPanel(speakerChangePanel, indented(column));
}

void EditorSettingsPanel::onEditorChange(wxCommandEvent& event)
{
    if (event.GetId() == ID_NEWLINE_PARAEND)
        storeSwitch(keys::NEWLINE_ON_PARAEND, newlineCheck->GetValue());
}

// The switches are read from their check boxes. For the pattern, the event's text is the pattern
// as it was before the change, the only place here from which the old one can be had.
void EditorSettingsPanel::onTimeStampChange(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_TIMESTAMP_PARASTART:
        storeSwitch(keys::TIMESTAMP_ON_PARASTART, paraStartCheck->GetValue());
        break;
    case ID_TIMESTAMP_PARAEND:
        storeSwitch(keys::TIMESTAMP_ON_PARAEND, paraEndCheck->GetValue());
        break;
    case ID_TIMESTAMP_FORMAT:
        askToConvertStamps(event.GetString());
        break;
    default: break;
    }
}

// Runs when the new pattern is already in the settings. It ends early for an unchanged pattern,
// takes back one without a time, keeps one that rules out a conversion, and otherwise asks whether
// the stamps in the text should follow.
void EditorSettingsPanel::askToConvertStamps(const wxString& previousPattern)
{
    wxLogMessage("TIMESTAMP FORMAT CHANGED");
    wxLogMessage("TIMESTAMP FORMAT CHECK-EQ");
    const wxString pattern = setting(keys::TIMESTAMP_FORMAT);
    // Must come first: without it an event that left the pattern as it was could still lead to an
    // error message or the question.
    if (previousPattern == pattern)
        return;
    // A stamp needs a time to be found by and to seek to: the time key
    // would insert the same text every time.
    if (!patternHasTimeField(pattern)) {
        // The rejected pattern is already stored, so the previous one is written back before the
        // field is repainted and the message names it.
        changeSetting(keys::TIMESTAMP_FORMAT, previousPattern);
        timestampFormat->Refresh();
        showErrorMessage(text("ERROR_STAMP_PATTERN_WITHOUT_TIME") + previousPattern);
        return;
    }
    // A pattern without any part of a time would turn every stamp into the
    // same text, its time lost.
    if (!offersStampConversion(previousPattern, pattern)) {
        // The text goes in as an argument, not as the format, because a percent sign in a pattern
        // would otherwise be taken for a format specifier.
        wxLogMessage("%s", "\tstamps not converted from \"" + previousPattern + "\" to \"" + pattern + "\"");
        return;
    }
    wxLogMessage("TIMESTAMP FORMAT QUESTION_DLG");
    // Only the old pattern is handed over, the new one being in the settings. After a No the new
    // pattern stays stored and the existing stamps keep their old form.
    if (askYesNo(wxGetTopLevelParent(this), text("UPDATE_TIMESTAMPS")))
        host.editor()->convertTimeStamps(previousPattern);
}

// A change in any of the five controls writes both settings: the switch and the whole offset.
// Greyed fields keep their numbers, so switching the offset off does not reset it to zero.
void EditorSettingsPanel::onOffsetChange(wxCommandEvent&)
{
    const bool on = offsetCheck->GetValue();
    enableOffsetFields(on);
    storeSwitch(keys::OFFSET, on);
    // Stored whether on or off, so the fields keep it for the next time.
    OffsetFields fields;
    fields.hours = offsetSpins[0]->GetValue();
    fields.minutes = offsetSpins[1]->GetValue();
    fields.seconds = offsetSpins[2]->GetValue();
    fields.millis = offsetSpins[3]->GetValue();
    changeSetting(keys::OFFSET_TIME, wxString::Format("%ld", offsetOfFields(fields)));
}

// Stores the switch and greys or frees both speaker fields with it; their texts are left alone.
void EditorSettingsPanel::onAutoSpeakerChange(wxCommandEvent& event)
{
    if (event.GetId() != ID_SPEAKERCHANGE)
        return;
    const bool on = speakerCheck->GetValue();
    storeSwitch(keys::SPEAKERCHANGE, on);
    for (formTextCtrl* preview : speakerPreviews)
        preview->Enable(on);
}
