#include "app/PreferenceManager.h"

#include "app/SafeFile.h"
#include "app/TextEncoding.h"

#include <wx/filename.h>
#include <wx/log.h>

PreferenceManager* mainPrefs = nullptr;
PreferenceManager* hotKeyPrefs = nullptr;
PreferenceManager* languagePrefs = nullptr;

namespace {

// A line without "=" is no setting (the store writes even an empty value
// as KEY=): kept, it would come back with every later write, however large.
void storeLine(const wxString& line, preferenceMap& into, size_t& dropped)
{
    const int eq = line.Find('=');
    if (eq == wxNOT_FOUND) {
        if (!line.empty())
            ++dropped;
        return;
    }
    if (eq > 0)
        into[line.Left(eq)] = line.Mid(eq + 1);
}

}  // namespace

PreferenceManager::PreferenceManager(wxString path) : file(std::move(path)) {}

void PreferenceManager::SetFile(wxString path)
{
    file = std::move(path);
}

wxString PreferenceManager::GetPref(wxString key)
{
    return entries[key];
}

void PreferenceManager::ChangePref(wxString key, wxString value)
{
    const auto entry = entries.find(key);
    if (entry != entries.end() && entry->second == value)
        return;
    entries[key] = value;
    if (changed)
        changed();
}

void PreferenceManager::Add(wxString key, wxString value)
{
    entries[key] = value;
}

wxString PreferenceManager::findByVal(wxString value)
{
    for (const auto& entry : entries) {
        if (entry.second == value) {
            wxLogMessage("%s", "Preference with val " + value + " found: " + entry.first + " " + entry.second);
            return entry.first;
        }
    }
    return wxString();
}

void PreferenceManager::SetPreferences(preferenceMap map)
{
    for (const auto& entry : map)
        entries[entry.first] = entry.second;
}

bool PreferenceManager::parse(const std::string& bytes, preferenceMap& into, size_t* droppedLines)
{
    size_t dropped = 0;
    const wxString text = decodeText(bytes);
    // Only a byte-order mark (4 bytes at most) decodes to nothing; more
    // bytes that do are text in no encoding the reader knows.
    if (text.empty() && bytes.size() > 4)
        return false;
    // Whole lines are cut out at once: a file of one huge line reads quickly.
    const std::wstring& wide = text.ToStdWstring();
    size_t start = 0;
    for (;;) {
        const size_t end = wide.find_first_of(L"\r\n", start);
        storeLine(wxString(wide.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start)), into,
                  dropped);
        if (end == std::wstring::npos)
            break;
        start = end + (wide[end] == L'\r' && end + 1 < wide.size() && wide[end + 1] == L'\n' ? 2 : 1);
    }
    if (droppedLines)
        *droppedLines = dropped;
    return true;
}

std::string PreferenceManager::format(const preferenceMap& map)
{
    std::string out;
    for (const auto& entry : map) {
        const wxString line = entry.first + "=" + entry.second;
        // A line break would turn the rest of the value into a line of its
        // own, so a file name could plant a setting: such a value is left out.
        if (line.find_first_of("\r\n") != wxString::npos) {
            wxLogMessage("%s", "\tpreference " + entry.first + " holds a line break and is not written");
            continue;
        }
        out += line.utf8_str().data();
        out += "\r\n";
    }
    return out;
}

bool PreferenceManager::Load()
{
    return readFile(file, entries);
}

bool PreferenceManager::readFile(const wxString& path, preferenceMap& into, size_t* droppedLines)
{
    if (droppedLines)
        *droppedLines = 0;
    if (!wxFileName::FileExists(path))
        return true;
    std::string bytes;
    if (!readFileBytes(path, bytes)) {
        wxLogError("%s", "cannot read " + path);
        return false;
    }
    if (!parse(bytes, into, droppedLines)) {
        wxLogError("%s", "cannot decode " + path);
        return false;
    }
    return true;
}

bool PreferenceManager::Save()
{
    wxString error;
    if (safeWriteFile(file, format(entries), &error))
        return true;
    wxLogError("%s", error);
    return false;
}

wxString setting(const wxString& key)
{
    return mainPrefs ? mainPrefs->GetPref(key) : wxString();
}

wxString text(const wxString& key)
{
    return languagePrefs ? languagePrefs->GetPref(key) : wxString();
}

wxString textOrKey(const wxString& key)
{
    return languagePrefs ? languagePrefs->GetPref(key) : key;
}

void changeSetting(const wxString& key, const wxString& value)
{
    if (mainPrefs)
        mainPrefs->ChangePref(key, value);
}
