/*
 * Fills a preference store with fallback values through its Add, one call per key and in a fixed
 * sequence. Fixed defaults come from tables of SettingKey entries, numbered keys are built in
 * loops, and a few values are computed at run time. The settings half reads PREFERENCE_PATH back
 * from the same store, so that key has to be there before it runs.
 */
#include "app/Defaults.h"

#include "app/PlainUtil.h"
#include "app/PreferenceManager.h"

#include <wx/stdpaths.h>

namespace {

// Adds the entries in the order they are listed, so the order of each table below is the order of
// the Add calls.
void addAll(PreferenceManager& store, std::initializer_list<SettingKey> table)
{
    for (const SettingKey& entry : table)
        store.Add(entry.key, entry.fallback);
}

}  // namespace

void addKeyBindingDefaults(PreferenceManager& store)
{
    using namespace keys;
    addAll(store, {PLAY_HOTKEY, PLAYPAUSE_HOTKEY, REWIND_HOTKEY, FORWARD_HOTKEY, TIMESTAMP_HOTKEY,
                   TIMESTAMP_AREA_HOTKEY, STOP_HOTKEY});
    // The %d prints the character's number, not the digit: n = 0 gives "ALT+48" and n = 1 gives
    // "ALT+49".
    for (int n = 0; n < kAutoTextCount; ++n)
        store.Add(autoTextBindingKey(n), wxString::Format("ALT+%d", '0' + n));
    addAll(store, {SAVE_KEY, SAVEAS_KEY, LOAD_KEY, NEW_KEY, FONTBIGGER_KEY, FONTSMALLER_KEY, BOLD_KEY,
                   ITALIC_KEY, UNDERLINE_KEY, VOLUME_PLUS_KEY, VOLUME_MINUS_KEY, RATE_PLUS_KEY,
                   RATE_MINUS_KEY});
}

void addSettingDefaults(PreferenceManager& store, const wxString& programFolder)
{
    using namespace keys;
    addAll(store, {
        PROXY, UPDATE_SERVER, UPDATE_PUBLIC_KEY, WINDOW_WIDTH, WINDOW_HEIGHT,
        SHOW_PANEL_WAVEFORM, SHOW_PANEL_CONTROL, SHOW_PANEL_TEXTPANEL, SHOW_PANEL_SEARCHPANEL,
        SHOW_PANEL_HOTKEYPANEL, SHOW_PANEL_PLAYBACKPANEL, SHOW_PANEL_TEXT_TIMESTAMPPANEL,
        SHOW_PANEL_TEXT_AUTOTEXTPANEL, SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL, SHOW_PANEL_AUTOSAVEPANEL,
        SHOW_BAR_TOP, SHOW_BAR_LEFT, SHOW_BAR_BOTTOM,
        PANEL_POS_WAVEFORM, PANEL_POS_CONTROLPANEL, PANEL_POS_TEXTPANEL, PANEL_POS_SEARCHPANEL,
        PANEL_POS_AUTOSAVEPANEL, PANEL_POS_GENERALPANEL,
        PLAYER_SEEK, PLAYER_VOL, PLAYER_RATE,
        TIMESTAMP_FORMAT, TIMESTAMP_FONT, TIMESTAMP_COLOUR, TIMESTAMP_ON_PARASTART, TIMESTAMP_ON_PARAEND,
        NEWLINE_ON_PARAEND, SPEAKERCHANGE,
        SPEAKER01_TEXT, SPEAKER01_FONT, SPEAKER01_COLOUR, SPEAKER02_TEXT, SPEAKER02_FONT, SPEAKER02_COLOUR,
        TEXTPANEL_BASIC_FONT, TEXTPANEL_BASIC_COLOUR,
    });
    // Only the key is taken from LAST_PATH, because its default depends on the user's documents
    // folder.
    store.Add(LAST_PATH.key, wxStandardPaths::Get().GetDocumentsDir());
    // Rows count from 1 and include kRecentFileCount, unlike the auto text numbers, which start at
    // 0.
    for (int row = 1; row <= kRecentFileCount; ++row)
        store.Add(recentFileKey(kRecentTranscriptPrefix, row), "");
    for (int row = 1; row <= kRecentFileCount; ++row)
        store.Add(recentFileKey(kRecentMediaPrefix, row), "");
    addAll(store, {TEXTZOOM, LANGUAGE, OFFSET, OFFSET_TIME, AUTOSAVE, AUTOTEXTCTRL, VIDEO_ON_TOP});
    // This default has a side effect: computing it may create the folder.
    store.Add(AUTOSAVE_DIR.key, checkAndCreateDir(readSetting(store, PREFERENCE_PATH), programFolder, "autosave"));
    addAll(store, {AUTOSAVE_TIME, AUTOTEXT_PRESET});
    for (int n = 0; n < kAutoTextCount; ++n) {
        store.Add(autoTextKey(n), "");
        store.Add(autoTextFontKey(n), kAutoTextDefaultFont);
        store.Add(autoTextColourKey(n), kAutoTextDefaultColour);
    }
}
