// The auto-text panel's contents, the preset files behind it and the handler
// of its controls, which it binds itself.
#include "mainwindow/PresetsPanel.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "controls/DropDownCtrl.h"
#include "controls/HidingPanel.h"
#include "controls/KeyPicker.h"
#include "controls/MirelButton.h"
#include "editor/formatedTextCtrl.h"
#include "mainwindow/PresetFiles.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/textdlg.h>

namespace {

// An empty string means no override. The whole file shares it, so the static load at the start and
// a built panel look in the same folder.
wxString shippedFolderOverride;

// The user's presets folder, made when missing; "" when it cannot be made.
wxString userPresetsFolder()
{
    return checkAndCreateDir(setting(keys::PREFERENCE_PATH), wxString(), "presets");
}

// Puts both paths together afresh for each lookup, so a changed preference path or override counts
// from the next call. Unlike userPresetsFolder it does not make the user's folder.
PresetFolders presetFolders()
{
    return {setting(keys::PREFERENCE_PATH) + wxFILE_SEP_PATH + "presets", PresetsPanel::shippedPresetsFolder()};
}

void mirrorAutoTexts(const preferenceMap& values)
{
    preferenceMap texts;
    copyAutoTexts(values, texts);
    for (const auto& entry : texts)
        changeSetting(entry.first, entry.second);
}

// The reverse of mirrorAutoTexts: gathers text, font and colour of each auto-text from the
// settings, not from the preview controls, into the map that storeEditedPreset writes out.
preferenceMap mirroredAutoTexts()
{
    preferenceMap values;
    for (int i = 0; i < kAutoTextCount; ++i)
        for (const wxString& key : {autoTextKey(i), autoTextFontKey(i), autoTextColourKey(i)})
            values[key] = setting(key);
    return values;
}

}  // namespace

wxString PresetsPanel::shippedPresetsFolder()
{
    if (!shippedFolderOverride.empty())
        return shippedFolderOverride;
    return wxPathOnly(wxStandardPaths::Get().GetExecutablePath()) + wxFILE_SEP_PATH + "presets";
}

void PresetsPanel::setShippedPresetsFolder(const wxString& folder)
{
    shippedFolderOverride = folder;
}

PresetsPanel::PresetsPanel(wxPanel* parent, SettingsHost& host)
    : HidingPanel(text("AUTOTEXT_PANEL_TITLE"), parent, true), host(host)
{
    bindControls(this, &PresetsPanel::onPresetChange,
                 {{wxEVT_TEXT, ID_PRESET_CHOICE},
                  {wxEVT_BUTTON, ID_PRESET_ADD},
                  {wxEVT_BUTTON, ID_PRESET_DELETE},
                  {wxEVT_TEXT, ID_AUTOTEXT_EDIT}});
}

void PresetsPanel::build()
{
    presetList = new DropDownCtrl(this, ID_PRESET_CHOICE, wxString(), wxArrayString(), wxDefaultPosition,
                                  wxSize(200, 24));
    // The chosen preset's values were mirrored at the start
    // (loadChosenPreset), where the previews read them.
    reloadPresets();
    presetAddButton = new MirelButton(this, ID_PRESET_ADD, wxDefaultPosition, wxSize(24, 24), "+", false,
                                      *wxWHITE);
    presetDeleteButton = new MirelButton(this, ID_PRESET_DELETE, wxDefaultPosition, wxSize(24, 24), "-",
                                         false, *wxWHITE);
    presetAddButton->SetToolTip(text("TOOLTIP_PRESET_ADD"));
    presetDeleteButton->SetToolTip(text("TOOLTIP_PRESET_DEL"));
    // The pickers are children of this panel, which destroys them; the array only carries them to
    // the layout below.
    KeyPicker* pickers[kAutoTextCount] = {};
    for (int i = 0; i < kAutoTextCount; ++i) {
        autoTextPreviews[i] = new formTextCtrl(this, wxDefaultPosition, wxSize(-1, 24), autoTextKey(i),
                                               autoTextFontKey(i), autoTextColourKey(i), ID_AUTOTEXT_EDIT);
        pickers[i] = createKeyPicker(this, autoTextBindingKey(i), -1, 100, host);
    }

    auto* presetRow = new wxBoxSizer(wxHORIZONTAL);
    presetRow->Add(presetList, 1, wxALIGN_CENTER_VERTICAL);
    presetRow->Add(presetAddButton, 0, wxLEFT, 5);
    presetRow->Add(presetDeleteButton, 0, wxLEFT, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(25, 25);
    column->Add(presetRow, 0, wxEXPAND);
    column->Add(3, 3);
    for (int i = 0; i < kAutoTextCount; ++i) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(pickers[i], 0, wxALIGN_CENTER_VERTICAL);
        row->Add(autoTextPreviews[i], 1, wxEXPAND | wxLEFT, 5);
        column->Add(row, 0, wxEXPAND);
        column->Add(3, 3);
    }
    column->Add(3, 3);
    fitPanel(this, indented(column));
}

wxString PresetsPanel::getPresetFile(wxString name, bool create)
{
    return presetFilePath(presetFolders(), name, create);
}

// Fills the list and selects a name but has no loading step of its own. A caller that needs the
// preset's values mirrored sees to that itself, as deletePreset does with LoadSelectedPreset.
void PresetsPanel::reloadPresets()
{
    presetList->Clear();
    const wxArrayString names = listPresetNames(presetFolders());
    for (const wxString& name : names)
        presetList->Append(name);
    const wxString chosen = choosePresetName(names, setting(keys::AUTOTEXT_PRESET), presetList->value);
    const int index = presetList->FindString(chosen);
    if (index != wxNOT_FOUND)
        presetList->SetSelection(index);
}

void PresetsPanel::LoadSelectedPreset()
{
    loadPreset(presetList->value);
    // The previews read the settings, so the repaint has to follow the load.
    refreshWindow();
}

void PresetsPanel::loadChosenPreset()
{
    // As a fresh preset list chooses, its value empty until then.
    const wxArrayString names = listPresetNames(presetFolders());
    const wxString chosen = choosePresetName(names, setting(keys::AUTOTEXT_PRESET), wxString());
    // The match is case-sensitive, and a name missing from the list is passed on as "".
    loadPreset(names.Index(chosen, true) != wxNOT_FOUND ? chosen : wxString());
}

void PresetsPanel::loadPreset(const wxString& name)
{
    wxLogMessage("%s", "GET PRESET: " + name);
    const wxString path = presetFilePath(presetFolders(), name, false);
    // The name is stored before the file is read, so a preset whose file fails to load still
    // becomes the current one, and mirrorAutoTexts below runs with whatever was read.
    if (mainPrefs)
        changeSetting(keys::AUTOTEXT_PRESET, name);
    preferenceMap values;
    if (!readPresetFile(path, values)) {
        // The box comes once the window stands: one shown while it is
        // built would run the event loop inside a half-made window.
        const wxString message = text("ERROR_PRESET_FILE") + path;
        // The message is captured by value, since the lambda runs after this function has
        // returned.
        wxTheApp->CallAfter([message] { showErrorMessage(message); });
    }
    mirrorAutoTexts(values);
}

void PresetsPanel::refreshWindow()
{
    wxGetTopLevelParent(this)->Refresh(true);
}

void PresetsPanel::refreshAfterPresetChange()
{
    refreshWindow();
    presetList->Refresh();
}

// Asks for a name, writes a preset with blank texts under it and makes it current. The lookup
// before the overwrite question covers both folders, so a shipped preset of the same name prompts
// the question too.
void PresetsPanel::createPreset()
{
    const wxString answer = wxGetTextFromUser("neues Preset anlegen", "Name des Presets: ", wxString(), nullptr,
                                              wxDefaultCoord, wxDefaultCoord, true);
    // Emptiness is tested on the raw answer, validity on the name made from it. An answer that was
    // typed but yields no valid name therefore gets the error message instead of passing for a
    // cancel.
    const wxString name = presetNameOf(answer);
    if (answer.empty()) {
        // Cancelled, or confirmed empty: nothing is made.
    } else if (!isPresetName(name)) {
        wxLogMessage("%s", "preset name refused: " + answer);
        showErrorMessage(text("ERROR_PRESET_NAME"));
    } else if (getPresetFile(name, false).empty() ||
               askYesNo(wxGetTopLevelParent(this), text("QUESTION_PRESET_OVERWRITE"))) {
        // An existing preset is emptied only when the user says so.
        const wxString folder = userPresetsFolder();
        preferenceMap values;
        // Each auto-text gets all three of its keys, the text blank and the look taken from the
        // basic settings, so the new file does not depend on the preset that was current.
        for (int i = 0; i < kAutoTextCount; ++i) {
            values[autoTextKey(i)] = wxString();
            values[autoTextFontKey(i)] = setting(keys::TEXTPANEL_BASIC_FONT);
            values[autoTextColourKey(i)] = setting(keys::TEXTPANEL_BASIC_COLOUR);
        }
        // Filled in advance because without a folder the && below skips writePresetFile, which is
        // otherwise handed this string for its own error.
        wxString error = folder.empty() ? wxString("no presets folder in " + setting(keys::PREFERENCE_PATH)) : wxString();
        // The current preset changes only once its file stands.
        if (!folder.empty() && writePresetFile(getPresetFile(name, true), values, false, &error)) {
            changeSetting(keys::AUTOTEXT_PRESET, name);
            mirrorAutoTexts(values);
        } else {
            wxLogMessage("%s", "preset not created: " + error);
            showErrorMessage(text("ERROR_PRESET_SAVE") + error);
        }
    }
    // Reached after a cancel or a failure too. The setting then still names the old preset, which
    // is selected again below if the list has it.
    reloadPresets();
    // "default" would pick the first preset of the list, not the one made.
    const int made = presetList->FindString(setting(keys::AUTOTEXT_PRESET));
    if (made != wxNOT_FOUND)
        presetList->SetSelection(made);
    refreshAfterPresetChange();
}

void PresetsPanel::deletePreset()
{
    // A preset's file goes only when the user says so.
    const wxString path = getPresetFile(presetList->value, false);
    // Without a file there is nothing to ask or remove, yet the steps below still run. Answering
    // no leaves the list and the settings as they are.
    if (!path.empty()) {
        if (!askYesNo(wxGetTopLevelParent(this), text("QUESTION_PRESET_DELETE") + presetList->value))
            return;
        if (!wxRemoveFile(path))
            wxLogMessage("%s", "preset not removed: " + path);
    }
    reloadPresets();
    refreshWindow();
    // LoadSelectedPreset takes its name from the list, so the first entry must be selected before
    // its name can be stored and its values mirrored.
    presetList->SetSelection(0);
    LoadSelectedPreset();
    presetList->Refresh();
}

// Rewrites the whole preset at each edit event, whichever auto-text changed. The values come from
// the settings, so an edit has to be stored there before its event arrives here.
void PresetsPanel::storeEditedPreset()
{
    wxString name = presetList->value;
    // Without any preset the edit starts the user's own "default", rather
    // than a hidden file without a name.
    const bool none = name.empty();
    if (none)
        name = "default";
    const wxString folder = userPresetsFolder();
    wxString error = folder.empty() ? wxString("no presets folder in " + setting(keys::PREFERENCE_PATH)) : wxString();
    if (folder.empty() || !writePresetFile(getPresetFile(name, true), mirroredAutoTexts(), true, &error)) {
        wxLogMessage("%s", "preset not saved: " + error);
        showErrorMessage(text("ERROR_PRESET_SAVE") + error);
        return;
    }
    if (none) {
        // Reached only when the edit has just started "default": the list lacks that name and the
        // setting does not point to it yet. Edits of a listed preset leave both alone.
        changeSetting(keys::AUTOTEXT_PRESET, name);
        reloadPresets();
        refreshAfterPresetChange();
    }
}

void PresetsPanel::onPresetChange(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_PRESET_CHOICE: LoadSelectedPreset(); break;
    case ID_PRESET_ADD: createPreset(); break;
    case ID_PRESET_DELETE: deletePreset(); break;
    case ID_AUTOTEXT_EDIT: storeEditedPreset(); break;
    default: break;
    }
}
