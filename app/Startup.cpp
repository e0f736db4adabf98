#include "app/Startup.h"

#include "app/PlainUtil.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

const int kDefaultWidth = 1000;
const int kDefaultHeight = 500;
const int kMinUsableWidth = 200;
const int kMinUsableHeight = 150;

// Whether any entry read is one of the store's own settings (its defaults
// are in place before the file is read).
bool holdsASettingOf(const PreferenceManager& store, const preferenceMap& read)
{
    for (const auto& entry : read)
        if (store.has(entry.first))
            return true;
    return false;
}

// The first ".bad" name beside the file that is free, so that an earlier
// file kept aside stays too; empty when there is none.
wxString freeBadName(const wxString& file)
{
    for (int n = 1; n < 100; ++n) {
        const wxString name = file + (n == 1 ? wxString(".bad") : wxString::Format(".bad%d", n));
        if (!wxFileName::Exists(name))
            return name;
    }
    return wxString();
}

// The file as found stays beside it before its next write leaves out the
// lines that are no settings.
void keepCopyAside(const wxString& file, size_t dropped)
{
    const wxString aside = freeBadName(file);
    if (aside.empty() || !wxCopyFile(file, aside, false)) {
        wxLogMessage("%s", file + wxString::Format(": %zu line(s) that are no settings dropped; the file as found could not be kept aside", dropped));
        return;
    }
    wxLogMessage("%s", file + wxString::Format(": %zu line(s) that are no settings dropped; the file as found kept as ", dropped) + aside);
}

}  // namespace

namespace {

// The variable's folder when it is an absolute path, else the one below home.
wxString baseFolder(const char* variable, const char* belowHome)
{
    const wxString xdg = wxGetenv(variable);
    if (!xdg.empty() && xdg.StartsWith("/"))
        return xdg;
    return wxGetHomeDir() + belowHome;
}

wxString fixMirelFolder(const wxString& base, const wxString& fallback)
{
    if (!wxFileName::DirExists(base))
        wxFileName::Mkdir(base, 0700, wxPATH_MKDIR_FULL);  // a fresh account may lack it
    return checkAndCreateDir(base, fallback, "Mirel");
}

}  // namespace

wxString userConfigFolder()
{
    return baseFolder("XDG_CONFIG_HOME", "/.config");
}

wxString userCacheFolder()
{
    return baseFolder("XDG_CACHE_HOME", "/.cache");
}

wxString userStateFolder()
{
    return baseFolder("XDG_STATE_HOME", "/.local/state");
}

wxString fixPreferenceFolder(const wxString& programFolder)
{
    return fixMirelFolder(userConfigFolder(), programFolder);
}

wxString fixCacheFolder(const wxString& fallback)
{
    return fixMirelFolder(userCacheFolder(), fallback);
}

wxString fixStateFolder(const wxString& fallback)
{
    return fixMirelFolder(userStateFolder(), fallback);
}

WindowSize storedWindowSize(PreferenceManager& prefs)
{
    const int width = readSetting(prefs, keys::WINDOW_WIDTH);
    const int height = readSetting(prefs, keys::WINDOW_HEIGHT);
    return WindowSize{width < kMinUsableWidth ? kDefaultWidth : width,
                      height < kMinUsableHeight ? kDefaultHeight : height};
}

PreferenceFileRead loadPreferenceFile(PreferenceManager& store)
{
    const wxString file = store.GetFile();
    preferenceMap read;
    size_t dropped = 0;
    if (!PreferenceManager::readFile(file, read, &dropped)) {
        wxLogMessage("%s", file + " cannot be read: the defaults stand for this run and the file is left as it is");
        return PreferenceFileRead::Unreadable;
    }
    if ((read.empty() && dropped == 0) || holdsASettingOf(store, read)) {
        if (dropped > 0)
            keepCopyAside(file, dropped);
        store.SetPreferences(read);
        return PreferenceFileRead::Read;
    }
    const wxString aside = freeBadName(file);
    if (aside.empty() || !wxRenameFile(file, aside, false)) {
        wxLogMessage("%s", file + " holds no setting and cannot be kept aside: the defaults stand for this run and the file is left as it is");
        return PreferenceFileRead::Unreadable;
    }
    wxLogMessage("%s", file + " holds no setting: kept aside as " + aside + ", the defaults stand");
    return PreferenceFileRead::KeptAside;
}

long CoalescedWrite::changed(long nowMs)
{
    if (!pending) {
        pending = true;
        firstChangeMs = nowMs;
    }
    const long latest = firstChangeMs + kLongestMs - nowMs;
    return std::max(0L, std::min(kQuietMs, latest));
}
