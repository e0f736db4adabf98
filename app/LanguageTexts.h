// The interface texts of the four languages. Every caption, tooltip and
// message is looked up by its key in languagePrefs; English is laid in
// first, so a key that the chosen language lacks shows its English text.
#pragma once

#include "app/PreferenceManager.h"

preferenceMap get_en_lang();
preferenceMap get_de_lang();
preferenceMap get_es_lang();
preferenceMap get_fr_lang();

// Lays the English texts into the store, then those of the language code
// ("de", "es" or "fr", exactly; any other code keeps English).
void applyInterfaceTexts(PreferenceManager& texts, const wxString& language);

// "Deutsch", "English", "Español", "Français" to "de", "en", "es", "fr"
// (exact names only; "" for any other text), and back: every code but
// "de", "es" and "fr" shows as "English".
wxString languageOfName(const wxString& name);
wxString languageNameOf(const wxString& code);
