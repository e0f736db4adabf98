// A store of named settings (key text to value text) bound to a preference
// file: UTF-8, one key=value line per entry, CR LF line ends.
#pragma once

#include <functional>
#include <wx/hashmap.h>
#include <wx/string.h>

WX_DECLARE_STRING_HASH_MAP(wxString, preferenceMap);

class PreferenceManager {
public:
    explicit PreferenceManager(wxString path);

    void SetFile(wxString path);
    const wxString& GetFile() const { return file; }

    // An absent key is inserted with an empty value, so the next Save
    // writes it.
    wxString GetPref(wxString key);
    // Stores the value; when it differs from the one before (or the key is
    // new), the change listener hears of it.
    void ChangePref(wxString key, wxString value);
    void Add(wxString key, wxString value);
    // The key of the first entry holding exactly this value, or "".
    wxString findByVal(wxString value);
    void SetPreferences(preferenceMap map);
    bool has(const wxString& key) const { return entries.find(key) != entries.end(); }
    const preferenceMap& all() const { return entries; }

    // Reads the file over the entries; a missing file changes nothing.
    // False (and logged) when the file exists but cannot be read or decoded;
    // the entries are then unchanged.
    bool Load();
    // Reads a preference file's entries over the given ones, as Load does;
    // the count of lines that are no settings, when asked for.
    static bool readFile(const wxString& path, preferenceMap& into, size_t* droppedLines = nullptr);
    // Replaces the file with all entries; the old file stays intact until the
    // new one is complete. False (and logged) when it cannot be written.
    bool Save();

    // Called after every ChangePref that changed an entry (the user's
    // changes go through it), so that the file can be written soon after;
    // an empty function ends it.
    void setChangeListener(std::function<void()> listener) { changed = std::move(listener); }

    // The text of a preference file for the given entries, and the entries
    // read from a file's bytes (byte-order marks honoured, UTF-8 by default,
    // Windows-1252 when the bytes are not valid UTF-8); false, with nothing read,
    // when the bytes cannot be decoded. Lines without "=" are no settings:
    // they are dropped and, when asked for, counted.
    static std::string format(const preferenceMap& map);
    static bool parse(const std::string& bytes, preferenceMap& into, size_t* droppedLines = nullptr);

private:
    preferenceMap entries;
    wxString file;
    std::function<void()> changed;
};

extern PreferenceManager* mainPrefs;
extern PreferenceManager* hotKeyPrefs;
extern PreferenceManager* languagePrefs;

// A setting of mainPrefs, and an interface text of languagePrefs; "" while
// the store is not made.
wxString setting(const wxString& key);
wxString text(const wxString& key);
// The interface text, or the key itself while there are no texts: a
// message still says which message it is.
wxString textOrKey(const wxString& key);
// Stores a setting under a key made at run time (the auto-texts, a text
// preset's three keys); nothing while the store is not made.
void changeSetting(const wxString& key, const wxString& value);
