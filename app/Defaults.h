// The built-in defaults of the two stored preference stores. Each is added
// with Add before the store's file is loaded, so a default stands exactly for
// the keys that the file lacks.
#pragma once

#include <wx/string.h>

class PreferenceManager;

// The 30 key bindings, in their fixed order.
void addKeyBindingDefaults(PreferenceManager& store);

// The settings after PREFERENCE_PATH (which the start-up adds first, as soon
// as the preference folder is known), in their fixed order. The autosave
// folder below PREFERENCE_PATH is made while its default is computed; the
// program folder is its fallback.
void addSettingDefaults(PreferenceManager& store, const wxString& programFolder);

// The ten auto-texts: their keys ("AUTOTEXT_3", "AUTOTEXT_FONT_3",
// "AUTOTEXT_COLOUR_3") and the font and colour they have by default.
const int kAutoTextCount = 10;
wxString autoTextKey(int number);
wxString autoTextFontKey(int number);
wxString autoTextColourKey(int number);
extern const char* const kAutoTextDefaultFont;
extern const char* const kAutoTextDefaultColour;
