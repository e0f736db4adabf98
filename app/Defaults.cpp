#include "app/Defaults.h"

#include "app/PreferenceManager.h"
#include "app/Util.h"

#include <wx/stdpaths.h>

namespace {

struct Default {
    const char* key;
    const char* value;
};

void addAll(PreferenceManager& store, std::initializer_list<Default> table)
{
    for (const Default& entry : table)
        store.Add(entry.key, entry.value);
}

}  // namespace

void addKeyBindingDefaults(PreferenceManager& store)
{
    addAll(store, {
        {"PLAY_HOTKEY", "348"},            // F9
        {"PLAYPAUSE_HOTKEY", "343"},       // F4
        {"REWIND_HOTKEY", "342"},          // F3
        {"FORWARD_HOTKEY", "344"},         // F5
        {"TIMESTAMP_HOTKEY", "347"},       // F8
        {"TIMESTAMP_AREA_HOTKEY", "346"},  // F7
        {"STOP_HOTKEY", "341"},            // F2
    });
    for (int n = 0; n < 10; ++n)
        store.Add(wxString::Format("AUTOTEXTKEY_%d", n), wxString::Format("ALT+%d", '0' + n));
    addAll(store, {
        {"SAVE_KEY", "CTRL+83"},
        {"SAVEAS_KEY", "CTRL+SHIFT+83"},
        {"LOAD_KEY", "CTRL+79"},
        {"NEW_KEY", "CTRL+78"},
        {"FONTBIGGER_KEY", "CTRL+43"},
        {"FONTSMALLER_KEY", "CTRL+45"},
        {"BOLD_KEY", "CTRL+66"},
        {"ITALIC_KEY", "CTRL+73"},
        {"UNDERLINE_KEY", "CTRL+85"},
        {"VOLUME_PLUS_KEY", "ALT+315"},
        {"VOLUME_MINUS_KEY", "ALT+317"},
        {"RATE_PLUS_KEY", "ALT+316"},
        {"RATE_MINUS_KEY", "ALT+314"},
    });
}

void addSettingDefaults(PreferenceManager& store, const wxString& programFolder)
{
    addAll(store, {
        {"PROXY", ""},
        {"UPDATE_SERVER", ""},      // host:port of the update server; empty: no check
        {"UPDATE_PUBLIC_KEY", ""},  // hex Ed25519 key that signs installers
        {"WINDOW_WIDTH", "1000"},
        {"WINDOW_HEIGHT", "500"},
        {"SHOW_PANEL_WAVEFORM", "1"},
        {"SHOW_PANEL_CONTROL", "1"},
        {"SHOW_PANEL_TEXTPANEL", "0"},
        {"SHOW_PANEL_SEARCHPANEL", "0"},
        {"SHOW_PANEL_HOTKEYPANEL", "0"},
        {"SHOW_PANEL_PLAYBACKPANEL", "1"},
        {"SHOW_PANEL_TEXT_TIMESTAMPPANEL", "1"},
        {"SHOW_PANEL_TEXT_AUTOTEXTPANEL", "0"},
        {"SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL", "0"},
        {"SHOW_PANEL_AUTOSAVEPANEL", "0"},
        {"SHOW_BAR_TOP", "0"},
        {"SHOW_BAR_LEFT", "0"},
        {"SHOW_BAR_BOTTOM", "1"},
        {"PANEL_POS_WAVEFORM", "bottom:0"},
        {"PANEL_POS_CONTROLPANEL", "left:0"},
        {"PANEL_POS_TEXTPANEL", "left:1"},
        {"PANEL_POS_SEARCHPANEL", "left:3"},
        {"PANEL_POS_AUTOSAVEPANEL", "left:2"},
        {"PANEL_POS_GENERALPANEL", "left:4"},
        {"PLAYER_SEEK", "2000"},
        {"PLAYER_VOL", "100"},
        {"PLAYER_RATE", "100"},
        {"TIMESTAMP_FORMAT", "#HH:MM:SS-m#"},
        {"TIMESTAMP_FONT", "!Times New Roman:12:1:0:0"},
        {"TIMESTAMP_COLOUR", "128,128,128"},
        {"TIMESTAMP_ON_PARASTART", "0"},
        {"TIMESTAMP_ON_PARAEND", "1"},
        {"NEWLINE_ON_PARAEND", "1"},
        {"SPEAKERCHANGE", "0"},
        {"SPEAKER01_TEXT", "Person 1: "},
        {"SPEAKER01_FONT", "Times New Roman:12:1:0:0"},
        {"SPEAKER01_COLOUR", "0,0,0"},
        {"SPEAKER02_TEXT", "Person 2: "},
        {"SPEAKER02_FONT", "Times New Roman:12:1:0:0"},
        {"SPEAKER02_COLOUR", "0,0,0"},
        {"TEXTPANEL_BASIC_FONT", "Arial:12:0:0:0"},
        {"TEXTPANEL_BASIC_COLOUR", "0,0,0"},
    });
    store.Add("LAST_PATH", wxStandardPaths::Get().GetDocumentsDir());
    for (int n = 1; n <= 4; ++n)
        store.Add(wxString::Format("LAST_TRANSCRIPT_%d", n), "");
    for (int n = 1; n <= 4; ++n)
        store.Add(wxString::Format("LAST_MEDIA_%d", n), "");
    addAll(store, {
        {"TEXTZOOM", "150"},
        {"LANGUAGE", "NONE"},
        {"OFFSET", "0"},
        {"OFFSET_TIME", "0"},
        {"AUTOSAVE", "1"},
        {"AUTOTEXTCTRL", "1"},
        {"VIDEO_ON_TOP", "1"},
    });
    store.Add("AUTOSAVE_DIR", checkAndCreateDir(store.GetPref("PREFERENCE_PATH"), programFolder, "autosave"));
    addAll(store, {
        {"AUTOSAVE_TIME", "5"},
        {"AUTOTEXT_PRESET", "default"},
    });
    for (int n = 0; n < kAutoTextCount; ++n) {
        store.Add(autoTextKey(n), "");
        store.Add(autoTextFontKey(n), kAutoTextDefaultFont);
        store.Add(autoTextColourKey(n), kAutoTextDefaultColour);
    }
}

const char* const kAutoTextDefaultFont = "Times New Roman:12:0:0:0";
const char* const kAutoTextDefaultColour = "0,0,0";

wxString autoTextKey(int number)
{
    return wxString::Format("AUTOTEXT_%d", number);
}

wxString autoTextFontKey(int number)
{
    return wxString::Format("AUTOTEXT_FONT_%d", number);
}

wxString autoTextColourKey(int number)
{
    return wxString::Format("AUTOTEXT_COLOUR_%d", number);
}
