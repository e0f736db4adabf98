/*
 * Builds the numbered preference keys and moves settings between the callers and the two global
 * stores, mainPrefs and hotKeyPrefs. The store keeps text, and the type of the key picks the
 * readSetting overload that turns it into a string, a number or a flag. Those overloads need a
 * store that exists; the functions without a store argument test the global pointer first, so they
 * can be called before the stores are made.
 */
#include "app/SettingKeys.h"

#include "app/PlainUtil.h"
#include "app/PreferenceManager.h"

#include <algorithm>

const char* const kAutoTextDefaultFont = "Times New Roman:12:0:0:0";
const char* const kAutoTextDefaultColour = "0,0,0";

wxString autoTextBindingKey(int number)
{
    return wxString::Format("AUTOTEXTKEY_%d", number);
}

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

wxString recentFileKey(const wxString& prefix, int row)
{
    return prefix + wxString::Format("%d", row);
}

int numberInRange(const NumberSetting& setting, const wxString& text)
{
    // Text outside the range lands on the nearer bound: for PLAYER_RATE (50 to 200), "30" gives 50
    // and "250" gives 200.
    return std::clamp(readNumber(text), setting.low, setting.high);
}

wxString readSetting(PreferenceManager& store, const SettingKey& setting)
{
    return store.GetPref(setting.key);
}

int readSetting(PreferenceManager& store, const NumberSetting& setting)
{
    return readNumber(store.GetPref(setting.key));
}

bool readSetting(PreferenceManager& store, const SwitchSetting& setting)
{
    return settingOn(store.GetPref(setting.key));
}

wxString setting(const SettingKey& setting)
{
    return mainPrefs ? readSetting(*mainPrefs, setting) : wxString();
}

int settingNumber(const NumberSetting& setting)
{
    return mainPrefs ? readSetting(*mainPrefs, setting) : 0;
}

bool settingIsOn(const SwitchSetting& setting)
{
    return mainPrefs && readSetting(*mainPrefs, setting);
}

bool settingNotOff(const SwitchSetting& setting)
{
    // Differs from settingIsOn for numbers other than 0 and 1: a stored "2" counts as on here and
    // as off there.
    return mainPrefs && readNumber(mainPrefs->GetPref(setting.key)) != 0;
}

void changeSetting(const SettingKey& setting, const wxString& value)
{
    if (mainPrefs)
        mainPrefs->ChangePref(setting.key, value);
}

wxString keyBinding(const wxString& key)
{
    return hotKeyPrefs ? hotKeyPrefs->GetPref(key) : wxString();
}

void changeKeyBinding(const wxString& key, const wxString& binding)
{
    if (hotKeyPrefs)
        hotKeyPrefs->ChangePref(key, binding);
}
