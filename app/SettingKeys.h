// Every key of the two stored preference stores, named once, with its
// built-in default and the way it is read beside it. The key texts are
// those of the preference files: a stored file holds them, so they never
// change. Readers use these names, never a key written out.
#pragma once

#include <wx/string.h>

#include <climits>

class PreferenceManager;

// A key, and the text it holds until the file or the user says otherwise.
// Computed defaults (folders) have an empty text here; the start-up adds
// them.
struct SettingKey {
    const char* key;
    const char* fallback;
};
// Read as it stands: paths, names, patterns, dock places, key bindings;
// fonts and colours in their text forms (app/PlainUtil.h, app/Util.h).
struct TextSetting : SettingKey {};
// A decimal number, read as readNumber does. low to high is the range that
// its settings control offers and that the readers needing a bound hold it
// in (numberInRange); a number without a bound has the range of int.
struct NumberSetting : SettingKey {
    int low = INT_MIN;
    int high = INT_MAX;
};
// A flag, "1" on and "0" off; on when it reads as 1 (settingOn). The check
// boxes of some switches show any other number than 0 ticked
// (settingNotOff), as they always have.
struct SwitchSetting : SettingKey {};
// A speaker's label with its font and colour.
struct SpeakerKeys {
    TextSetting text;
    TextSetting font;
    TextSetting colour;
};

namespace keys {

// ---- Key bindings of hotKeyPrefs, in the order they are added ----
inline constexpr TextSetting PLAY_HOTKEY{{"PLAY_HOTKEY", "348"}};            // F9
inline constexpr TextSetting PLAYPAUSE_HOTKEY{{"PLAYPAUSE_HOTKEY", "343"}};  // F4
inline constexpr TextSetting REWIND_HOTKEY{{"REWIND_HOTKEY", "342"}};        // F3
inline constexpr TextSetting FORWARD_HOTKEY{{"FORWARD_HOTKEY", "344"}};      // F5
inline constexpr TextSetting TIMESTAMP_HOTKEY{{"TIMESTAMP_HOTKEY", "347"}};  // F8
inline constexpr TextSetting TIMESTAMP_AREA_HOTKEY{{"TIMESTAMP_AREA_HOTKEY", "346"}};  // F7
inline constexpr TextSetting STOP_HOTKEY{{"STOP_HOTKEY", "341"}};            // F2
// Then AUTOTEXTKEY_0 to AUTOTEXTKEY_9 (autoTextBindingKey), Alt and the digit.
inline constexpr TextSetting SAVE_KEY{{"SAVE_KEY", "CTRL+83"}};
inline constexpr TextSetting SAVEAS_KEY{{"SAVEAS_KEY", "CTRL+SHIFT+83"}};
inline constexpr TextSetting LOAD_KEY{{"LOAD_KEY", "CTRL+79"}};
inline constexpr TextSetting NEW_KEY{{"NEW_KEY", "CTRL+78"}};
inline constexpr TextSetting FONTBIGGER_KEY{{"FONTBIGGER_KEY", "CTRL+43"}};
inline constexpr TextSetting FONTSMALLER_KEY{{"FONTSMALLER_KEY", "CTRL+45"}};
inline constexpr TextSetting BOLD_KEY{{"BOLD_KEY", "CTRL+66"}};
inline constexpr TextSetting ITALIC_KEY{{"ITALIC_KEY", "CTRL+73"}};
inline constexpr TextSetting UNDERLINE_KEY{{"UNDERLINE_KEY", "CTRL+85"}};
inline constexpr TextSetting VOLUME_PLUS_KEY{{"VOLUME_PLUS_KEY", "ALT+315"}};
inline constexpr TextSetting VOLUME_MINUS_KEY{{"VOLUME_MINUS_KEY", "ALT+317"}};
inline constexpr TextSetting RATE_PLUS_KEY{{"RATE_PLUS_KEY", "ALT+316"}};
inline constexpr TextSetting RATE_MINUS_KEY{{"RATE_MINUS_KEY", "ALT+314"}};

// ---- Settings of mainPrefs, in the order they are added ----
// The preference folder: computed, added first by the start-up.
inline constexpr TextSetting PREFERENCE_PATH{{"PREFERENCE_PATH", ""}};
// The waveform cache folder: computed at every start, added with it.
inline constexpr TextSetting CACHE_PATH{{"CACHE_PATH", ""}};
// host:port of the update check's proxy; empty: a direct connection.
inline constexpr TextSetting PROXY{{"PROXY", ""}};
// host:port of the update server; empty: no check.
inline constexpr TextSetting UPDATE_SERVER{{"UPDATE_SERVER", ""}};
// The hex Ed25519 key that signs installers.
inline constexpr TextSetting UPDATE_PUBLIC_KEY{{"UPDATE_PUBLIC_KEY", ""}};
// The main window's size; too small a stored size gives the start-up's own.
inline constexpr NumberSetting WINDOW_WIDTH{{"WINDOW_WIDTH", "1000"}};
inline constexpr NumberSetting WINDOW_HEIGHT{{"WINDOW_HEIGHT", "500"}};
// Panels that start expanded.
inline constexpr SwitchSetting SHOW_PANEL_WAVEFORM{{"SHOW_PANEL_WAVEFORM", "1"}};
inline constexpr SwitchSetting SHOW_PANEL_CONTROL{{"SHOW_PANEL_CONTROL", "1"}};
inline constexpr SwitchSetting SHOW_PANEL_TEXTPANEL{{"SHOW_PANEL_TEXTPANEL", "0"}};
inline constexpr SwitchSetting SHOW_PANEL_SEARCHPANEL{{"SHOW_PANEL_SEARCHPANEL", "0"}};
inline constexpr SwitchSetting SHOW_PANEL_HOTKEYPANEL{{"SHOW_PANEL_HOTKEYPANEL", "0"}};
inline constexpr SwitchSetting SHOW_PANEL_PLAYBACKPANEL{{"SHOW_PANEL_PLAYBACKPANEL", "1"}};
inline constexpr SwitchSetting SHOW_PANEL_TEXT_TIMESTAMPPANEL{{"SHOW_PANEL_TEXT_TIMESTAMPPANEL", "1"}};
inline constexpr SwitchSetting SHOW_PANEL_TEXT_AUTOTEXTPANEL{{"SHOW_PANEL_TEXT_AUTOTEXTPANEL", "0"}};
inline constexpr SwitchSetting SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL{{"SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL", "0"}};
inline constexpr SwitchSetting SHOW_PANEL_AUTOSAVEPANEL{{"SHOW_PANEL_AUTOSAVEPANEL", "0"}};
// Edge bars that are shown.
inline constexpr SwitchSetting SHOW_BAR_TOP{{"SHOW_BAR_TOP", "0"}};
inline constexpr SwitchSetting SHOW_BAR_LEFT{{"SHOW_BAR_LEFT", "0"}};
inline constexpr SwitchSetting SHOW_BAR_BOTTOM{{"SHOW_BAR_BOTTOM", "1"}};
// Dock places, "bar:index" (panelPlaceOf).
inline constexpr TextSetting PANEL_POS_WAVEFORM{{"PANEL_POS_WAVEFORM", "bottom:0"}};
inline constexpr TextSetting PANEL_POS_CONTROLPANEL{{"PANEL_POS_CONTROLPANEL", "left:0"}};
inline constexpr TextSetting PANEL_POS_TEXTPANEL{{"PANEL_POS_TEXTPANEL", "left:1"}};
inline constexpr TextSetting PANEL_POS_SEARCHPANEL{{"PANEL_POS_SEARCHPANEL", "left:3"}};
inline constexpr TextSetting PANEL_POS_AUTOSAVEPANEL{{"PANEL_POS_AUTOSAVEPANEL", "left:2"}};
inline constexpr TextSetting PANEL_POS_GENERALPANEL{{"PANEL_POS_GENERALPANEL", "left:4"}};
// The seek step (ms), the volume and the rate (percent).
inline constexpr NumberSetting PLAYER_SEEK{{"PLAYER_SEEK", "2000"}, 0, 10000};
inline constexpr NumberSetting PLAYER_VOL{{"PLAYER_VOL", "100"}, 0, 100};
inline constexpr NumberSetting PLAYER_RATE{{"PLAYER_RATE", "100"}, 50, 200};
// The time-stamp pattern, and the font and colour of inserted stamps.
inline constexpr TextSetting TIMESTAMP_FORMAT{{"TIMESTAMP_FORMAT", "#HH:MM:SS-m#"}};
inline constexpr TextSetting TIMESTAMP_FONT{{"TIMESTAMP_FONT", "!Times New Roman:12:1:0:0"}};
inline constexpr TextSetting TIMESTAMP_COLOUR{{"TIMESTAMP_COLOUR", "128,128,128"}};
inline constexpr SwitchSetting TIMESTAMP_ON_PARASTART{{"TIMESTAMP_ON_PARASTART", "0"}};
inline constexpr SwitchSetting TIMESTAMP_ON_PARAEND{{"TIMESTAMP_ON_PARAEND", "1"}};
inline constexpr SwitchSetting NEWLINE_ON_PARAEND{{"NEWLINE_ON_PARAEND", "1"}};
// The speaker labels that new paragraphs begin with, in turn.
inline constexpr SwitchSetting SPEAKERCHANGE{{"SPEAKERCHANGE", "0"}};
inline constexpr TextSetting SPEAKER01_TEXT{{"SPEAKER01_TEXT", "Person 1: "}};
inline constexpr TextSetting SPEAKER01_FONT{{"SPEAKER01_FONT", "Times New Roman:12:1:0:0"}};
inline constexpr TextSetting SPEAKER01_COLOUR{{"SPEAKER01_COLOUR", "0,0,0"}};
inline constexpr TextSetting SPEAKER02_TEXT{{"SPEAKER02_TEXT", "Person 2: "}};
inline constexpr TextSetting SPEAKER02_FONT{{"SPEAKER02_FONT", "Times New Roman:12:1:0:0"}};
inline constexpr TextSetting SPEAKER02_COLOUR{{"SPEAKER02_COLOUR", "0,0,0"}};
// The two speakers together (speakerKeys).
inline constexpr SpeakerKeys SPEAKER01{SPEAKER01_TEXT, SPEAKER01_FONT, SPEAKER01_COLOUR};
inline constexpr SpeakerKeys SPEAKER02{SPEAKER02_TEXT, SPEAKER02_FONT, SPEAKER02_COLOUR};
// The editor's basic font and colour.
inline constexpr TextSetting TEXTPANEL_BASIC_FONT{{"TEXTPANEL_BASIC_FONT", "Arial:12:0:0:0"}};
inline constexpr TextSetting TEXTPANEL_BASIC_COLOUR{{"TEXTPANEL_BASIC_COLOUR", "0,0,0"}};
// Where the open dialog starts: computed, the documents folder.
inline constexpr TextSetting LAST_PATH{{"LAST_PATH", ""}};
// Then LAST_TRANSCRIPT_1 to _4 and LAST_MEDIA_1 to _4 (recentFileKey), empty.
// The editor zoom in percent (zoomOfSetting).
inline constexpr NumberSetting TEXTZOOM{{"TEXTZOOM", "150"}, 100, 250};
// "de", "en", "es" or "fr"; NO_LANGUAGE while none was chosen, which makes
// the start-up ask.
inline constexpr char NO_LANGUAGE[] = "NONE";
inline constexpr TextSetting LANGUAGE{{"LANGUAGE", NO_LANGUAGE}};
// The time-stamp offset: in force, and its length in ms.
inline constexpr SwitchSetting OFFSET{{"OFFSET", "0"}};
inline constexpr NumberSetting OFFSET_TIME{{"OFFSET_TIME", "0"}};
inline constexpr SwitchSetting AUTOSAVE{{"AUTOSAVE", "1"}};
// The format bar opens by itself over a selection made with the mouse.
inline constexpr SwitchSetting AUTOTEXTCTRL{{"AUTOTEXTCTRL", "1"}};
inline constexpr SwitchSetting VIDEO_ON_TOP{{"VIDEO_ON_TOP", "1"}};
// The autosave folder: computed, made below PREFERENCE_PATH.
inline constexpr TextSetting AUTOSAVE_DIR{{"AUTOSAVE_DIR", ""}};
// The autosave interval in minutes.
inline constexpr NumberSetting AUTOSAVE_TIME{{"AUTOSAVE_TIME", "5"}, 1, 60};
inline constexpr TextSetting AUTOTEXT_PRESET{{"AUTOTEXT_PRESET", "default"}};
// Then the ten auto-texts: autoTextKey, autoTextFontKey, autoTextColourKey.

}  // namespace keys

// ---- The numbered families ----
// The key binding of auto-text n (0 to 9): "AUTOTEXTKEY_3".
wxString autoTextBindingKey(int number);
// The ten auto-texts: their keys ("AUTOTEXT_3", "AUTOTEXT_FONT_3",
// "AUTOTEXT_COLOUR_3") and the font and colour they have by default.
const int kAutoTextCount = 10;
wxString autoTextKey(int number);
wxString autoTextFontKey(int number);
wxString autoTextColourKey(int number);
extern const char* const kAutoTextDefaultFont;
extern const char* const kAutoTextDefaultColour;
// The recent-file lists: the prefix, then the row 1 to 4 ("LAST_MEDIA_2").
inline constexpr char kRecentTranscriptPrefix[] = "LAST_TRANSCRIPT_";
inline constexpr char kRecentMediaPrefix[] = "LAST_MEDIA_";
const int kRecentFileCount = 4;
wxString recentFileKey(const wxString& prefix, int row);

// ---- Reading and writing ----
// A number setting's text held in its range.
int numberInRange(const NumberSetting& setting, const wxString& text);

// The setting in the store (inserted with an empty value when absent, as
// GetPref does); a number as readNumber reads it, not held in its range.
wxString readSetting(PreferenceManager& store, const SettingKey& setting);
int readSetting(PreferenceManager& store, const NumberSetting& setting);
bool readSetting(PreferenceManager& store, const SwitchSetting& setting);

// The same in mainPrefs: "", 0 and off while the store is not made.
wxString setting(const SettingKey& setting);
int settingNumber(const NumberSetting& setting);
bool settingIsOn(const SwitchSetting& setting);
bool settingNotOff(const SwitchSetting& setting);
// Stores the value in mainPrefs; nothing while the store is not made.
void changeSetting(const SettingKey& setting, const wxString& value);

// The binding stored under the key in hotKeyPrefs, as setting reads
// mainPrefs: "" while the store is not made. The key is one of the bindings
// above (keys::SAVE_KEY.key), an auto-text's (autoTextBindingKey) or a
// key-binding picker's.
wxString keyBinding(const wxString& key);
// Stores the binding in hotKeyPrefs; nothing while the store is not made.
void changeKeyBinding(const wxString& key, const wxString& binding);
