// The built-in defaults of the two stored preference stores. Each is added
// with Add before the store's file is loaded, so a default stands exactly for
// the keys that the file lacks. The keys and their defaults are named in
// app/SettingKeys.h; this adds them in their fixed order.
#pragma once

#include "app/SettingKeys.h"

#include <wx/string.h>

class PreferenceManager;

// The 30 key bindings, in their fixed order.
void addKeyBindingDefaults(PreferenceManager& store);

// The settings after PREFERENCE_PATH (which the start-up adds first, as soon
// as the preference folder is known), in their fixed order. The autosave
// folder below PREFERENCE_PATH is made while its default is computed; the
// program folder is its fallback.
void addSettingDefaults(PreferenceManager& store, const wxString& programFolder);
