#include "app/PreferenceManager.h"

#include "app/SafeFile.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

PreferenceManager* mainPrefs = nullptr;
PreferenceManager* hotKeyPrefs = nullptr;
PreferenceManager* languagePrefs = nullptr;

namespace {

bool startsWith(const std::string& bytes, const char* mark, size_t n)
{
    return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0;
}

// Decodes a preference file: a byte-order mark picks the encoding, else
// UTF-8; bytes that are no valid UTF-8 are read as Latin-1, so a file edited
// with another encoding keeps its settings instead of reading as empty.
wxString decode(const std::string& bytes)
{
    struct Mark { const char* bytes; size_t size; wxFontEncoding encoding; };
    static const Mark marks[] = {
        {"\x00\x00\xFE\xFF", 4, wxFONTENCODING_UTF32BE},
        {"\xFF\xFE\x00\x00", 4, wxFONTENCODING_UTF32LE},
        {"\xEF\xBB\xBF", 3, wxFONTENCODING_UTF8},
        {"\xFE\xFF", 2, wxFONTENCODING_UTF16BE},
        {"\xFF\xFE", 2, wxFONTENCODING_UTF16LE},
    };
    for (const Mark& mark : marks) {
        if (!startsWith(bytes, mark.bytes, mark.size))
            continue;
        wxCSConv conv(mark.encoding);
        const std::string body = bytes.substr(mark.size);
        return wxString(body.data(), conv, body.size());
    }
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

void storeLine(const wxString& line, preferenceMap& into)
{
    const int eq = line.Find('=');
    const wxString key = eq == wxNOT_FOUND ? line : line.Left(eq);
    if (key.empty())
        return;
    into[key] = eq == wxNOT_FOUND ? wxString() : line.Mid(eq + 1);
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
    entries[key] = value;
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

void PreferenceManager::parse(const std::string& bytes, preferenceMap& into)
{
    const wxString text = decode(bytes);
    wxString line;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.length() && text[i + 1] == '\n')
                ++i;
            storeLine(line, into);
            line.clear();
        } else {
            line += c;
        }
    }
    storeLine(line, into);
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
    if (!wxFileName::FileExists(file))
        return true;
    wxFile in(file);
    if (!in.IsOpened())
        return false;
    const wxFileOffset size = in.Length();
    std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0 && in.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        wxLogError("%s", "cannot read " + file);
        return false;
    }
    parse(bytes, entries);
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
