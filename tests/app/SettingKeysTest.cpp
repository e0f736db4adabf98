#include "app/SettingKeys.h"
#include "app/PreferenceManager.h"

#include <gtest/gtest.h>

namespace {

// Each kind of setting has its one reading, whatever the text in the file.
TEST(SettingKeys, EachKindReadsItsText)
{
    PreferenceManager store("unused");
    struct Case {
        const char* text;
        int number;  // PLAYER_SEEK read as a number, not held in its range
        bool on;     // AUTOSAVE read as a switch
    };
    const Case cases[] = {
        {"2000", 2000, false}, {"1", 1, true},   {" 1", 1, true},     {"1x", 1, true},
        {"2", 2, false},       {"0", 0, false},  {"abc", 0, false},   {"", 0, false},
        {"20000", 20000, false}, {"-5", -5, false},
    };
    for (const Case& c : cases) {
        store.ChangePref("PLAYER_SEEK", c.text);
        store.ChangePref("AUTOSAVE", c.text);
        store.ChangePref("TIMESTAMP_FORMAT", c.text);
        EXPECT_EQ(readSetting(store, keys::PLAYER_SEEK), c.number) << c.text;
        EXPECT_EQ(readSetting(store, keys::AUTOSAVE), c.on) << c.text;
        EXPECT_EQ(readSetting(store, keys::TIMESTAMP_FORMAT), c.text);
    }
}

TEST(SettingKeys, NumbersAreHeldInTheirRange)
{
    EXPECT_EQ(numberInRange(keys::PLAYER_RATE, "10"), 50);
    EXPECT_EQ(numberInRange(keys::PLAYER_RATE, "120"), 120);
    EXPECT_EQ(numberInRange(keys::PLAYER_RATE, "900"), 200);
    EXPECT_EQ(numberInRange(keys::AUTOSAVE_TIME, "0"), 1);
    EXPECT_EQ(numberInRange(keys::PLAYER_SEEK, "20000"), 10000);
    // Without a bound the number stands as it reads.
    EXPECT_EQ(numberInRange(keys::OFFSET_TIME, "-123456"), -123456);
}

// Without the main store every reader gets the empty reading and a change
// goes nowhere; with it, the change lands under the setting's key.
TEST(SettingKeys, MainStoreReadersAndWriter)
{
    PreferenceManager* const before = mainPrefs;
    mainPrefs = nullptr;
    EXPECT_EQ(setting(keys::LANGUAGE), "");
    EXPECT_EQ(settingNumber(keys::PLAYER_VOL), 0);
    EXPECT_FALSE(settingIsOn(keys::AUTOSAVE));
    EXPECT_FALSE(settingNotOff(keys::AUTOSAVE));
    changeSetting(keys::LANGUAGE, "de");

    PreferenceManager store("unused");
    mainPrefs = &store;
    changeSetting(keys::LANGUAGE, "de");
    changeSetting(keys::PLAYER_VOL, "40");
    changeSetting(keys::AUTOSAVE, "1");
    EXPECT_EQ(store.GetPref("LANGUAGE"), "de");
    EXPECT_EQ(setting(keys::LANGUAGE), "de");
    EXPECT_EQ(settingNumber(keys::PLAYER_VOL), 40);
    EXPECT_TRUE(settingIsOn(keys::AUTOSAVE));
    // A check box that shows every number but 0 as on.
    changeSetting(keys::AUTOSAVE, "2");
    EXPECT_FALSE(settingIsOn(keys::AUTOSAVE));
    EXPECT_TRUE(settingNotOff(keys::AUTOSAVE));
    mainPrefs = before;
}

TEST(SettingKeys, NumberedFamilies)
{
    EXPECT_EQ(autoTextBindingKey(7), "AUTOTEXTKEY_7");
    EXPECT_EQ(recentFileKey(kRecentTranscriptPrefix, 1), "LAST_TRANSCRIPT_1");
    EXPECT_EQ(recentFileKey(kRecentMediaPrefix, 4), "LAST_MEDIA_4");
    EXPECT_STREQ(keys::SPEAKER02.colour.key, "SPEAKER02_COLOUR");
}

}  // namespace
