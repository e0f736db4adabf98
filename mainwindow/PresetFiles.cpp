/*
 * Finds, names, reads and writes the preset files that hold the auto-texts. A typed name is
 * stripped and checked before it becomes part of a path, because the path is joined from it as it
 * stands. The user's folder takes precedence over the shipped one, and new files go to the user's
 * folder. Reading lays the file's entries over a full set of defaults and then repairs fonts and
 * colours, so the caller has a value for each auto-text key even when the result is false.
 */
#include "mainwindow/PresetFiles.h"

#include "app/SafeFile.h"
#include "app/TextEncoding.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

namespace {

const size_t kLongestName = 100;

bool isNumber(const wxString& text)
{
    // The parsed value is dropped; what counts is that the whole text is a number, so "12" passes
    // and "12pt" does not.
    long value = 0;
    return !text.empty() && text.ToLong(&value);
}

// "face:points:bold:underlined:italic", or "!" and anything after it.
bool isFontText(const wxString& text)
{
    if (text.StartsWith("!"))
        return true;
    // Empty fields are kept, so a missing value shows: "Sans:12:0:0:" has five fields and fails on
    // the empty last one.
    const wxArrayString fields = wxStringTokenize(text, ":", wxTOKEN_RET_EMPTY_ALL);
    if (fields.size() != 5 || fields[0].empty())
        return false;
    for (size_t i = 1; i < fields.size(); ++i)
        if (!isNumber(fields[i]))
            return false;
    return true;
}

bool isColourText(const wxString& text)
{
    const wxArrayString fields = wxStringTokenize(text, ",", wxTOKEN_RET_EMPTY_ALL);
    if (fields.size() != 3)
        return false;
    for (const wxString& field : fields)
        if (!isNumber(field))
            return false;
    return true;
}

// Whether every non-blank line of the text is a key=value entry.
bool allLinesAreEntries(const wxString& text)
{
    const wxArrayString lines = wxStringTokenize(text, "\r\n", wxTOKEN_STRTOK);
    for (const wxString& line : lines) {
        if (line.Strip(wxString::both).empty())
            continue;
        // Covers both a line without "=" (-1) and one with an empty key, such as "=x" (0).
        if (line.Find('=') <= 0)
            return false;
    }
    return true;
}

void addNamesOf(const wxString& folder, wxArrayString& names)
{
    if (folder.empty() || !wxDir::Exists(folder))
        return;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    wxString file;
    // Files only: a folder named "x.pre" is no preset.
    for (bool found = dir.GetFirst(&file, "*.pre", wxDIR_FILES | wxDIR_HIDDEN); found; found = dir.GetNext(&file)) {
        // "a.b.pre" gives "a.b"; a file named just ".pre" gives an empty name and is left out.
        const wxString name = file.BeforeLast('.');
        if (!name.empty() && names.Index(name, true) == wxNOT_FOUND)
            names.Add(name);
    }
}

bool fileExists(const wxString& folder, const wxString& name)
{
    // Without the check for an empty folder, the path would start at the root of the file system.
    return !folder.empty() && wxFileName::FileExists(folder + wxFILE_SEP_PATH + name + ".pre");
}

}  // namespace

void addPresetDefaults(preferenceMap& values)
{
    for (int i = 0; i < kAutoTextCount; ++i) {
        values[autoTextKey(i)] = wxString();
        values[autoTextFontKey(i)] = kAutoTextDefaultFont;
        values[autoTextColourKey(i)] = kAutoTextDefaultColour;
    }
}

void copyAutoTexts(const preferenceMap& from, preferenceMap& to)
{
    for (int i = 0; i < kAutoTextCount; ++i) {
        for (const wxString& key : {autoTextKey(i), autoTextFontKey(i), autoTextColourKey(i)}) {
            // A key missing in the source still overwrites the target, with an empty text, so the
            // source should hold all the auto-text keys.
            const auto found = from.find(key);
            to[key] = found == from.end() ? wxString() : found->second;
        }
    }
}

wxString presetNameOf(const wxString& typed)
{
    return wxString(typed).Strip(wxString::both);
}

bool isPresetName(const wxString& name)
{
    if (name.empty() || name.length() > kLongestName || name.StartsWith("."))
        return false;
    for (const wxUniChar c : name)
        if (c == '/' || c == '\\' || c < 32 || c == 127)
            return false;
    return true;
}

wxArrayString listPresetNames(const PresetFolders& folders)
{
    wxArrayString names;
    addNamesOf(folders.user, names);
    addNamesOf(folders.shipped, names);
    names.Sort();
    return names;
}

wxString presetFilePath(const PresetFolders& folders, const wxString& name, bool create)
{
    const wxString user = folders.user + wxFILE_SEP_PATH + name + ".pre";
    // With create the user's path is returned even if only a shipped preset has the name: the copy
    // saved there is then found first.
    if (create || fileExists(folders.user, name))
        return user;
    if (fileExists(folders.shipped, name))
        return folders.shipped + wxFILE_SEP_PATH + name + ".pre";
    return wxString();
}

wxString choosePresetName(const wxArrayString& names, const wxString& stored, const wxString& current)
{
    if (names.empty())
        return current;
    // An empty name (stored by a start without any preset) asks for the
    // first preset there is, as "default" does.
    if (stored == "default" || stored.empty())
        return names[0];
    // Names that differ only in case can both exist here; the exact one wins.
    if (names.Index(stored, true) != wxNOT_FOUND)
        return stored;
    // The first match in sorted order wins: of "Letter" and "letter", a stored "LETTER" picks
    // "Letter".
    const int other = names.Index(stored, false);
    return other == wxNOT_FOUND ? current : names[other];
}

bool readPresetFile(const wxString& path, preferenceMap& values)
{
    // Set before anything can fail, so each early return leaves the defaults in place.
    addPresetDefaults(values);
    if (path.empty() || !wxFileName::FileExists(path))
        return true;
    std::string bytes;
    if (!readFileBytes(path, bytes))
        return false;
    // Parsed into a map of its own, so that a failed parse cannot leave half its entries among the
    // defaults.
    preferenceMap read;
    if (!PreferenceManager::parse(bytes, read))
        return false;
    bool wellFormed = bytes.find('\0') == std::string::npos && allLinesAreEntries(decodeText(bytes));
    for (const auto& entry : read)
        values[entry.first] = entry.second;
    // A value not written in its form would be read as something else: the
    // default stands for it.
    for (int i = 0; i < kAutoTextCount; ++i) {
        // A font such as "Sans:12" has two fields instead of five: the default replaces it and the
        // file counts as garbled, while its other values stay.
        if (!isFontText(values[autoTextFontKey(i)])) {
            values[autoTextFontKey(i)] = kAutoTextDefaultFont;
            wellFormed = false;
        }
        if (!isColourText(values[autoTextColourKey(i)])) {
            values[autoTextColourKey(i)] = kAutoTextDefaultColour;
            wellFormed = false;
        }
    }
    return wellFormed;
}

bool writePresetFile(const wxString& path, const preferenceMap& autoTexts, bool keepOthers, wxString* error)
{
    preferenceMap entries;
    if (keepOthers) {
        // A garbled file still gives what it holds well.
        PreferenceManager store(path);
        store.Load();
        entries = store.all();
    }
    // Copied after loading, so the new auto-texts replace those from the old file.
    copyAutoTexts(autoTexts, entries);
    return safeWriteFile(path, PreferenceManager::format(entries), error);
}
