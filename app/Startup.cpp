#include "app/Startup.h"

#include "app/PlainUtil.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace {

const int kDefaultWidth = 1000;
const int kDefaultHeight = 500;
const int kMinUsableWidth = 200;
const int kMinUsableHeight = 150;

}  // namespace

wxString userConfigFolder()
{
    const wxString xdg = wxGetenv("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.StartsWith("/"))
        return xdg;
    return wxGetHomeDir() + "/.config";
}

wxString fixPreferenceFolder(const wxString& programFolder)
{
    const wxString base = userConfigFolder();
    if (!wxFileName::DirExists(base))
        wxFileName::Mkdir(base, 0700, wxPATH_MKDIR_FULL);  // a fresh account may lack it
    return checkAndCreateDir(base, programFolder, "Mirel");
}

WindowSize storedWindowSize(PreferenceManager& prefs)
{
    const int width = readSetting(prefs, keys::WINDOW_WIDTH);
    const int height = readSetting(prefs, keys::WINDOW_HEIGHT);
    return WindowSize{width < kMinUsableWidth ? kDefaultWidth : width,
                      height < kMinUsableHeight ? kDefaultHeight : height};
}
