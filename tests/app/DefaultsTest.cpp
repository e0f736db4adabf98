/*
 * Checks what addKeyBindingDefaults and addSettingDefaults put into a PreferenceManager. Two tests
 * compare the whole store with a written table, so a missing, extra or changed entry fails; the
 * others cover the autosave fallback and a file loaded over the defaults. Order matters in both
 * functions' use: PREFERENCE_PATH has to be in the store before the settings are added, and Load
 * comes after the defaults, so that the file's values win. Stores built with "unused" are not
 * loaded here.
 */
#include "app/Defaults.h"
#include "PrefFixture.h"
#include "app/PreferenceManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <map>

namespace {

TEST(Defaults, KeyBindings)
{
    PreferenceManager store("unused");
    addKeyBindingDefaults(store);
    // The autotext keys follow one rule, ALT+(48 + n) for slot n, so that slot 7 has ALT+55.
    const std::map<std::string, std::string> expected = {
        {"PLAY_HOTKEY", "348"}, {"PLAYPAUSE_HOTKEY", "343"}, {"REWIND_HOTKEY", "342"},
        {"FORWARD_HOTKEY", "344"}, {"TIMESTAMP_HOTKEY", "347"}, {"TIMESTAMP_AREA_HOTKEY", "346"},
        {"STOP_HOTKEY", "341"},
        {"AUTOTEXTKEY_0", "ALT+48"}, {"AUTOTEXTKEY_1", "ALT+49"}, {"AUTOTEXTKEY_2", "ALT+50"},
        {"AUTOTEXTKEY_3", "ALT+51"}, {"AUTOTEXTKEY_4", "ALT+52"}, {"AUTOTEXTKEY_5", "ALT+53"},
        {"AUTOTEXTKEY_6", "ALT+54"}, {"AUTOTEXTKEY_7", "ALT+55"}, {"AUTOTEXTKEY_8", "ALT+56"},
        {"AUTOTEXTKEY_9", "ALT+57"},
        {"SAVE_KEY", "CTRL+83"}, {"SAVEAS_KEY", "CTRL+SHIFT+83"}, {"LOAD_KEY", "CTRL+79"},
        {"NEW_KEY", "CTRL+78"}, {"FONTBIGGER_KEY", "CTRL+43"}, {"FONTSMALLER_KEY", "CTRL+45"},
        {"BOLD_KEY", "CTRL+66"}, {"ITALIC_KEY", "CTRL+73"}, {"UNDERLINE_KEY", "CTRL+85"},
        {"VOLUME_PLUS_KEY", "ALT+315"}, {"VOLUME_MINUS_KEY", "ALT+317"},
        {"RATE_PLUS_KEY", "ALT+316"}, {"RATE_MINUS_KEY", "ALT+314"},
    };
    EXPECT_EQ(entriesOf(store), expected);
}

TEST(Defaults, Settings)
{
    mireltest::TempDir dir;
    PreferenceManager store("unused");
    // Has to go in first, because the autosave folder is derived from it. The entry also stays in
    // the store and so belongs to the expected map.
    store.Add("PREFERENCE_PATH", dir.path());
    addSettingDefaults(store, "/program");
    auto entries = entriesOf(store);

    // The computed ones: the documents folder, and the autosave folder made
    // below the preference folder.
    EXPECT_FALSE(entries["LAST_PATH"].empty());
    EXPECT_EQ(entries["AUTOSAVE_DIR"], std::string(dir.file("autosave").utf8_str()));
    EXPECT_TRUE(wxFileName::DirExists(dir.file("autosave")));

    // Three values depend on the machine or the temporary folder and are taken from the store
    // itself, so the final comparison says nothing about them; LAST_PATH and AUTOSAVE_DIR are
    // covered by the checks above.
    std::map<std::string, std::string> expected = {
        {"PREFERENCE_PATH", entries["PREFERENCE_PATH"]}, {"PROXY", ""},
        {"UPDATE_SERVER", ""}, {"UPDATE_PUBLIC_KEY", ""},
        {"WINDOW_WIDTH", "1000"}, {"WINDOW_HEIGHT", "500"},
        {"SHOW_PANEL_WAVEFORM", "1"}, {"SHOW_PANEL_CONTROL", "1"}, {"SHOW_PANEL_TEXTPANEL", "0"},
        {"SHOW_PANEL_SEARCHPANEL", "0"}, {"SHOW_PANEL_HOTKEYPANEL", "0"}, {"SHOW_PANEL_PLAYBACKPANEL", "1"},
        {"SHOW_PANEL_TEXT_TIMESTAMPPANEL", "1"}, {"SHOW_PANEL_TEXT_AUTOTEXTPANEL", "0"},
        {"SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL", "0"}, {"SHOW_PANEL_AUTOSAVEPANEL", "0"},
        {"SHOW_BAR_TOP", "0"}, {"SHOW_BAR_LEFT", "0"}, {"SHOW_BAR_BOTTOM", "1"},
        {"PANEL_POS_WAVEFORM", "bottom:0"}, {"PANEL_POS_CONTROLPANEL", "left:0"},
        {"PANEL_POS_TEXTPANEL", "left:1"}, {"PANEL_POS_SEARCHPANEL", "left:3"},
        {"PANEL_POS_AUTOSAVEPANEL", "left:2"}, {"PANEL_POS_GENERALPANEL", "left:4"},
        {"PLAYER_SEEK", "2000"}, {"PLAYER_VOL", "100"}, {"PLAYER_RATE", "100"},
        {"TIMESTAMP_FORMAT", "#HH:MM:SS-m#"}, {"TIMESTAMP_FONT", "!Times New Roman:12:1:0:0"},
        {"TIMESTAMP_COLOUR", "128,128,128"}, {"TIMESTAMP_ON_PARASTART", "0"}, {"TIMESTAMP_ON_PARAEND", "1"},
        {"NEWLINE_ON_PARAEND", "1"}, {"SPEAKERCHANGE", "0"},
        {"SPEAKER01_TEXT", "Person 1: "}, {"SPEAKER01_FONT", "Times New Roman:12:1:0:0"},
        {"SPEAKER01_COLOUR", "0,0,0"}, {"SPEAKER02_TEXT", "Person 2: "},
        {"SPEAKER02_FONT", "Times New Roman:12:1:0:0"}, {"SPEAKER02_COLOUR", "0,0,0"},
        {"TEXTPANEL_BASIC_FONT", "Arial:12:0:0:0"}, {"TEXTPANEL_BASIC_COLOUR", "0,0,0"},
        {"LAST_PATH", entries["LAST_PATH"]},
        {"LAST_TRANSCRIPT_1", ""}, {"LAST_TRANSCRIPT_2", ""}, {"LAST_TRANSCRIPT_3", ""}, {"LAST_TRANSCRIPT_4", ""},
        {"LAST_MEDIA_1", ""}, {"LAST_MEDIA_2", ""}, {"LAST_MEDIA_3", ""}, {"LAST_MEDIA_4", ""},
        {"TEXTZOOM", "150"}, {"LANGUAGE", "NONE"}, {"OFFSET", "0"}, {"OFFSET_TIME", "0"},
        {"AUTOSAVE", "1"}, {"AUTOTEXTCTRL", "1"}, {"VIDEO_ON_TOP", "1"},
        {"AUTOSAVE_DIR", entries["AUTOSAVE_DIR"]}, {"AUTOSAVE_TIME", "5"}, {"AUTOTEXT_PRESET", "default"},
    };
    // Ten slots with three entries each add 30 keys to the table.
    for (int n = 0; n < 10; ++n) {
        expected["AUTOTEXT_" + std::to_string(n)] = "";
        expected["AUTOTEXT_FONT_" + std::to_string(n)] = "Times New Roman:12:0:0:0";
        expected["AUTOTEXT_COLOUR_" + std::to_string(n)] = "0,0,0";
    }
    EXPECT_EQ(entries, expected);
}

TEST(Defaults, AutosaveFallsBackToProgramFolderWithoutPreferenceFolder)
{
    PreferenceManager store("unused");
    // No folder can be made below a path that does not exist, so the program folder is expected as
    // it was passed, with no autosave folder appended.
    store.Add("PREFERENCE_PATH", "/no/such/folder");
    addSettingDefaults(store, "/program");
    EXPECT_EQ(store.GetPref("AUTOSAVE_DIR"), "/program");
}

TEST(Defaults, FileOverridesOnlyWhatItHolds)
{
    mireltest::TempDir dir;
    // The line ends in CR LF, and the value must come back as plain 349 without the CR.
    ASSERT_TRUE(mireltest::writeBytes(dir.file("hotkeys.pref"), "PLAY_HOTKEY=349\r\n"));
    PreferenceManager store(dir.file("hotkeys.pref"));
    // Defaults first, then Load: the file's 349 replaces 348, while STOP_HOTKEY, which the file
    // lacks, keeps 341.
    addKeyBindingDefaults(store);
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetPref("PLAY_HOTKEY"), "349");
    EXPECT_EQ(store.GetPref("STOP_HOTKEY"), "341");
    // A second store with the defaults alone supplies the count, so that the test need not change
    // when a key binding is added.
    PreferenceManager defaults("unused");
    addKeyBindingDefaults(defaults);
    EXPECT_EQ(entriesOf(store).size(), entriesOf(defaults).size()) << "the file adds no key";
}

}  // namespace
