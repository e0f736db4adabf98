// The interface texts: the key sets of the four tables, texts kept exactly as
// written, the chosen language over English, and the languages' names.
#include "app/LanguageTexts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using mireltest::utf8;

std::set<wxString> keysOf(const preferenceMap& map)
{
    // Drops the texts and sorts the keys, so two tables compare equal whatever order they are
    // iterated in.
    std::set<wxString> keys;
    for (const auto& entry : map)
        keys.insert(entry.first);
    return keys;
}

// Keys that English has and Spanish has not; for these the user sees the English text. The French
// gaps are derived from this list too, so a new English key left untranslated in both belongs
// here, while one translated in only one of them needs an extra step in TablesHoldTheirKeySets.
const char* const missingInSpanish[] = {
    "AUTOTEXTCTRL_CB_LABEL", "CHANGE_AFTER_RESTART", "ERROR_CANT_READ_TRANSCRIPT", "ERROR_FILE_NOT_EXISTS",
    "ERROR_START_UPDATE", "ERROR_TRANSCRIPT_TOO_LARGE", "LAST_OPENED", "LOAD_CANCEL", "LOADING_TRANSCRIPT", "OVERWRITE_FILE", "SAVE_BUSY", "SAVE_NO_SUCCESS", "SAVE_SUCCESS",
    "SHOW_VIDEO_ON_TOP", "TOOLTIP_PRESET_ADD", "TOOLTIP_PRESET_DEL", "TOOLTIP_TEXTZOOM_MINUS",
    "TOOLTIP_TEXTZOOM_PLUS", "TOOLTIP_WAVE_MINUS", "TOOLTIP_WAVE_PLUS", "WAVEFORM_LOADING",
    "WAVEFORM_LOADING_PERCENT", "WAVEFORM_LOAD_ERROR", "WAVEFORM_NOT_LOADED",
};

// Builds the key set expected of an incomplete table. A name in leftOut that English does not hold
// changes nothing.
std::set<wxString> englishWithout(std::set<wxString> leftOut)
{
    std::set<wxString> keys;
    for (const wxString& key : keysOf(get_en_lang()))
        if (!leftOut.count(key))
            keys.insert(key);
    return keys;
}

wxString textIn(const wxString& language, const wxString& key)
{
    // A new store for each lookup, so no text of a language applied earlier can stand in for a
    // missing one.
    PreferenceManager store("lang");
    applyInterfaceTexts(store, language);
    return store.GetPref(key);
}

}  // namespace

TEST(InterfaceTexts, TablesHoldTheirKeySets)
{
    // German holds every English key; Spanish and French lack the texts
    // listed above (French has CHANGE_AFTER_RESTART), and hold no key of
    // their own.
    const preferenceMap en = get_en_lang();
    // Equality works both ways: a key missing from German fails, and so does one that only German
    // has.
    EXPECT_EQ(keysOf(get_de_lang()), keysOf(en));
    std::set<wxString> spanishGaps(std::begin(missingInSpanish), std::end(missingInSpanish));
    EXPECT_EQ(keysOf(get_es_lang()), englishWithout(spanishGaps));
    // French starts from the Spanish gaps and takes out the one text it does translate.
    std::set<wxString> frenchGaps = spanishGaps;
    frenchGaps.erase("CHANGE_AFTER_RESTART");
    EXPECT_EQ(keysOf(get_fr_lang()), englishWithout(frenchGaps));
    // The comparisons above look at keys alone, so an entry with an empty text would pass them;
    // this loop catches it.
    for (const auto& table : {en, get_de_lang(), get_es_lang(), get_fr_lang()})
        for (const auto& entry : table)
            EXPECT_FALSE(entry.second.empty()) << entry.first;
}

TEST(InterfaceTexts, ChosenLanguageOverEnglish)
{
    struct Case { const char* language; const char* key; const wchar_t* text; };
    // Texts are compared to the last character, including closing blanks as in "Laden: ". The
    // Spanish SAVE_SUCCESS and the French LAST_OPENED come out in English because those tables
    // lack them. The last three rows show that a code must match exactly: "De" is not "de", and it
    // gets English just as the unknown "it" and "NONE" do.
    const Case cases[] = {
        {"en", "SAVE_SUCCESS", L"save successfull"},
        {"en", "ERROR_CANT_SET_HOTKEY", L"An Hotkey is not available for global use: "},
        {"en", "CASE_SENSE_LABEL", L"A \u2260 a"},
        {"en", "SHOW_VIDEO_ON_TOP", L"Show video-window allways on top"},
        {"de", "LOAD_LABEL", L"Laden: "},
        {"de", "NEW_LABEL", L"Neues Transkript: "},
        {"de", "QUESTION_TITLE", L"Frage"},
        {"de", "PLAY_LABEL", L"Play"},
        {"de", "WAVEFORM_LOADING_PERCENT", L"Prozent der Wellenform geladen"},
        {"de", "CHANGE_AFTER_RESTART", L"Diese Einstellung wird erst nach einem Neustart von Mirel wirksam!"},
        {"es", "SAVE_SUCCESS", L"save successfull"},
        {"es", "SAVE_OPT_TITLE", L"Save transcripci\u00f3n"},
        {"es", "STOP_LABEL", L"Alto"},
        {"es", "AUTOSAVE_PANEL_TITLE", L"Respaldo Autom\u00e1tico "},
        {"es", "ERROR_NO_MEDIA_TRANSKRIPT", L"No parece ser una transcipci\u00f3n o archivo de medio para cargarse. "},
        {"es", "CHANGE_AFTER_RESTART", L"This change takes effect after restarting Mirel!"},
        {"fr", "SAVE_WITHOUT_TIMESTAMP", L"Sauvegarder sans timestamps"},
        {"fr", "LAST_OPENED", L"Last opened: "},
        {"fr", "ERROR_CANT_SET_HOTKEY", L"Un raccourci clavier global ne peut pas \u00eatre utilis\u00e9:"},
        {"fr", "CHANGE_AFTER_RESTART", L"Ce param\u00e8tre n'entre en vigueur qu'au prochain d\u00e9marrage de Mirel"},
        {"fr", "SAVEAS_LABEL", L"Enregistrer sous: "},
        {"De", "QUESTION_TITLE", L"Question"},
        {"it", "STOP_LABEL", L"Stop"},
        {"NONE", "SAVE_LABEL", L"Save"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textIn(c.language, c.key), wxString(c.text)) << c.language << " " << c.key;
}

TEST(InterfaceTexts, GermanReplacesEveryEnglishText)
{
    PreferenceManager store("lang");
    applyInterfaceTexts(store, "de");
    // Not const, because operator[] is used below. It would give an empty text for a key German
    // lacks, and the comparison would then fail unless the store had an empty text too.
    preferenceMap de = get_de_lang();
    for (const auto& entry : get_en_lang())
        EXPECT_EQ(store.GetPref(entry.first), de[entry.first]) << entry.first;
}

TEST(InterfaceTexts, UnknownKeysAndAnEmptyStoreGiveEmptyTexts)
{
    PreferenceManager store("lang");
    // Nothing has been applied to this store, so even a key that the tables know gives an empty
    // text.
    EXPECT_EQ(store.GetPref("SAVE_LABEL"), "");
    // The key is in none of the tables. Asking for it gives an empty text in each language, not
    // the key's own name.
    for (const char* language : {"en", "de", "es", "fr"})
        EXPECT_EQ(textIn(language, "CHOOSE LANGUAGE"), "") << language;
}

// The codec messages point to the GStreamer plugin packages and the README.
TEST(InterfaceTexts, CodecMessagesNameThePluginPackages)
{
    // Spanish is left out: it has a short ERROR_NO_MEDIA_TRANSKRIPT of its own that names no
    // packages. French has no WAVEFORM_LOAD_ERROR, so that round checks the English text shown in
    // its place.
    for (const char* language : {"en", "de", "fr"})
        for (const char* key : {"ERROR_NO_MEDIA_TRANSKRIPT", "WAVEFORM_LOAD_ERROR"}) {
            const wxString text = textIn(language, key);
            SCOPED_TRACE(testing::Message() << language << " " << key);
            // The last entry is no package but the blank line that parts the message's paragraphs.
            for (const char* package : {"gstreamer1.0-plugins-good", "gstreamer1.0-plugins-bad",
                                        "gstreamer1.0-plugins-ugly", "gstreamer1.0-libav",
                                        "Media formats", "\n\n"})
                EXPECT_TRUE(text.Contains(package)) << package;
        }
}

TEST(LanguageNames, ExactNamesOnlyAndEnglishForEveryOtherCode)
{
    EXPECT_EQ(utf8(languageOfName("Deutsch")), "de");
    EXPECT_EQ(utf8(languageOfName("English")), "en");
    EXPECT_EQ(utf8(languageOfName(wxString::FromUTF8("Español"))), "es");
    EXPECT_EQ(utf8(languageOfName(wxString::FromUTF8("Français"))), "fr");
    // Wrong case, a mere beginning and a missing cedilla all fail to match, and the result is
    // empty, not "en".
    for (const char* other : {"deutsch", "Deu", "", "Francais"})
        EXPECT_EQ(utf8(languageOfName(other)), "") << other;
    EXPECT_EQ(utf8(languageNameOf("de")), "Deutsch");
    EXPECT_EQ(utf8(languageNameOf("es")), "Español");
    EXPECT_EQ(utf8(languageNameOf("fr")), "Français");
    // In this direction there is a fallback, so the two functions are not inverses: "NONE" gives
    // "English", which leads back to "en".
    for (const char* code : {"en", "NONE", "", "DE"})
        EXPECT_EQ(utf8(languageNameOf(code)), "English") << code;
}
