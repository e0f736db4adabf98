#include "app/main.h"

#include "app/Defaults.h"
#include "app/LanguageTexts.h"
#include "app/PreferenceManager.h"
#include "app/PreferenceWriter.h"
#include "app/SettingKeys.h"
#include "app/Startup.h"
#include "app/UpdateDlg.h"
#include "app/Util.h"
#include "app/images.h"
#include "app/languageDlg.h"
#include "editor/FileHandlers.h"
#include "editor/TextPanel.h"
#include "mainwindow/CommandTable.h"
#include "playback/MediaProbe.h"
#include "playback/PooledThreads.h"
#include "playback/WaveformCache.h"

#include <wx/cmdline.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include <cstdio>

namespace {

const wxCmdLineEntryDesc cmdLineDesc[] = {
    {wxCMD_LINE_OPTION, "p", "proxy", "HTTP proxy for the update check, as host:port",
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "input file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
    wxCMD_LINE_DESC_END,
};

struct CommandLine {
    wxString proxy;
    wxString file;
};

wxString programFolder()
{
    return wxPathOnly(wxStandardPaths::Get().GetExecutablePath());
}

// The log stays open for the life of the process. It lives in the user's
// state folder; where that cannot be made or written, the log goes to
// standard error.
void openLog()
{
    const wxString folder = fixStateFolder(wxString());
    FILE* file = folder.empty() ? nullptr : wxFopen(folder + "/log.txt", "a+");
    wxLog::SetTimestamp("%X");
    delete wxLog::SetActiveTarget(new wxLogStderr(file));  // no file: standard error
    wxLogMessage("------------Mirel started-----------------");
}

CommandLine parseCommandLine(int argc, wxChar** argv)
{
    wxCmdLineParser parser(cmdLineDesc, argc, argv);
    parser.Parse(true);  // the parser reports errors with its usage text; start-up goes on
    CommandLine args;
    if (parser.Found("p", &args.proxy)) {
        // The form is host:port; user credentials are neither logged nor stored.
        if (args.proxy.Contains("@")) {
            wxLogMessage("proxy on the command line ignored: expected host:port");
            args.proxy.clear();
        } else {
            wxLogMessage("%s", "proxy on the command line: " + args.proxy);
        }
    }
    if (parser.GetParamCount() > 0)
        args.file = parser.GetParam(0);
    return args;
}

// Steps given in full by other parts of the program.

void freeImageStore()
{
    delete images;
    images = nullptr;
}

void chooseLanguageAtFirstStart()
{
    chooseLanguageIfUnset(*mainPrefs, languagePrefs->GetPref("CHOOSE LANGUAGE"));
}

void layInInterfaceTexts()
{
    applyInterfaceTexts(*languagePrefs, setting(keys::LANGUAGE));
}

UpdateDlg* updateDialog = nullptr;  // lives until the main window stands

void closeUpdateDialog();

// True when start-up goes on; false when a downloaded installer was started
// and runs, which ends the program without writing the preference files.
bool runUpdateCheck()
{
    // Without an update server nothing is asked, and no window is made for it.
    if (setting(keys::UPDATE_SERVER).empty())
        return true;
    updateDialog = new UpdateDlg("");
    if (!runUpdateStep(*updateDialog, programFolder()))
        return true;
    closeUpdateDialog();
    return false;
}

void closeUpdateDialog()
{
    if (updateDialog)
        updateDialog->Destroy();
    updateDialog = nullptr;
}

// Steps of the start-up.

struct Folders {
    wxString preferences;
    wxString caches;  // the preference folder when the cache folder cannot be made
};

Folders createSettingsStore()
{
    mainPrefs = new PreferenceManager("prefs.pref");
    Folders folders;
    folders.preferences = fixPreferenceFolder(programFolder());
    folders.caches = fixCacheFolder(folders.preferences);
    mainPrefs->Add(keys::PREFERENCE_PATH.key, folders.preferences);
    mainPrefs->Add(keys::CACHE_PATH.key, folders.caches);
    mainPrefs->SetFile(folders.preferences + "/prefs.pref");
    return folders;
}

// Whether each preference file is written, soon after a change and at exit:
// not when it exists but could not be read, so that the user's settings in
// it are not replaced by the defaults that stand in for them during this run.
bool saveKeyBindingsAtExit = true;
bool saveSettingsAtExit = true;

// Writes the files soon after the settings change; made once both are read.
PreferenceWriter* preferenceWriter = nullptr;

// Loads the file over the store's defaults; false when it cannot be read.
bool loadOverDefaults(PreferenceManager& store)
{
    return loadPreferenceFile(store) != PreferenceFileRead::Unreadable;
}

void writeSoonAfterChanges()
{
    preferenceWriter = new PreferenceWriter;
    if (saveKeyBindingsAtExit)
        preferenceWriter->watch(*hotKeyPrefs);
    if (saveSettingsAtExit)
        preferenceWriter->watch(*mainPrefs);
}

void stopWritingAfterChanges()
{
    delete preferenceWriter;
    preferenceWriter = nullptr;
}

void saveUnlessUnread(PreferenceManager* store, bool save)
{
    if (!store)
        return;
    if (save)
        store->Save();
    else
        wxLogMessage("%s", "\t" + store->GetFile() + " left as it was");
}

void createKeyBindingStore(const wxString& prefFolder)
{
    hotKeyPrefs = new PreferenceManager(prefFolder + "/hotkeys.pref");
    addKeyBindingDefaults(*hotKeyPrefs);
    saveKeyBindingsAtExit = loadOverDefaults(*hotKeyPrefs);
}

void loadSettings(const Folders& folders)
{
    addSettingDefaults(*mainPrefs, programFolder());
    saveSettingsAtExit = loadOverDefaults(*mainPrefs);
    // The folders are always the ones computed at this start: a stored value
    // would steer presets, caches and downloads to a folder of its choosing.
    changeSetting(keys::PREFERENCE_PATH, folders.preferences);
    changeSetting(keys::CACHE_PATH, folders.caches);
}

void ensureAutosaveFolder()
{
    if (!wxFileName::DirExists(setting(keys::AUTOSAVE_DIR)))
        changeSetting(keys::AUTOSAVE_DIR, checkAndCreateDir(setting(keys::PREFERENCE_PATH), programFolder(), "autosave"));
}

void storeProxy(const wxString& proxy)
{
    if (!proxy.empty())
        changeSetting(keys::PROXY, proxy);
}

void ensurePresetsFolder()
{
    checkAndCreateDir(setting(keys::PREFERENCE_PATH), programFolder(), "presets");
}

// The command-line file goes to the main window once the window has painted
// itself and the file's probe, started at the beginning of the start-up, has
// finished: the window never stands blank while GStreamer reads the file,
// and the GUI thread never waits for the probe.
class CommandLineLoad : public wxTimer {
public:
    CommandLineLoad(MainFrame* frame, const wxString& path) : frame(frame), path(path) {}

    void startAfterFirstPaint()
    {
        frame->getEditor()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            event.Skip();
            if (!painted) {
                painted = true;
                Start(20);
            }
        });
    }

    void Notify() override
    {
        if (probeAheadRunning(path))
            return;
        Stop();
        if (frame && !frame->IsBeingDeleted())
            frame->openCommandLineMedia(path);
    }

private:
    wxWeakRef<MainFrame> frame;  // null once the window is gone
    const wxString path;
    bool painted = false;
};

CommandLineLoad* commandLineLoad = nullptr;

}  // namespace

int filterBoundKey(wxEvent& event, MainFrame* frame)
{
    if (event.GetEventType() != wxEVT_KEY_DOWN || !frame || !hotKeyPrefs)
        return -1;
    // Keys typed into a modal dialog stay there: Ctrl+O in the name field of
    // a dialog must not open a second dialog inside the first.
    // The event's object may be any kind of object: only dynamic_cast
    // checks before it converts.
    auto* target = dynamic_cast<wxWindow*>(event.GetEventObject());
    auto* dialog = target ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(target)) : nullptr;
    if (dialog && dialog->IsModal())
        return -1;
    auto& key = static_cast<wxKeyEvent&>(event);
    // Matched here, once: the window runs what matched.
    const std::vector<const BoundKey*> bound = matchBoundKeys(keyPressOf(key));
    if (bound.empty())
        return -1;
    frame->onKeyDown(key, bound);
    return 1;
}

bool MirelApp::OnInit()
{
    startImageStore();
    openLog();
    keepPooledThreadsUntilExit();
    installFileHandlers();
    const CommandLine args = parseCommandLine(argc, argv);
    if (!args.file.empty())
        probeMediaAhead(args.file);
    const Folders folders = createSettingsStore();
    createKeyBindingStore(folders.preferences);
    loadSettings(folders);
    tidyWaveformCaches(folders.preferences, folders.caches);
    writeSoonAfterChanges();
    ensureAutosaveFolder();
    storeProxy(args.proxy);
    ensurePresetsFolder();
    languagePrefs = new PreferenceManager("lang");
    chooseLanguageAtFirstStart();
    layInInterfaceTexts();
    const WindowSize size = storedWindowSize(*mainPrefs);
    if (!runUpdateCheck()) {
        awaitImageStore();
        stopWritingAfterChanges();
        return false;
    }

    frame = new MainFrame("Mirel", wxPoint(50, 50), wxSize(size.width, size.height));
    frame->Show(true);
    SetTopWindow(frame);
    if (!args.file.empty()) {
        commandLineLoad = new CommandLineLoad(frame.get(), args.file);
        commandLineLoad->startAfterFirstPaint();
    }
    frame->Layout();
    closeUpdateDialog();
    return true;
}

int MirelApp::OnExit()
{
    wxLogMessage("=> OnExit()");
    delete commandLineLoad;
    commandLineLoad = nullptr;
    wxApp::OnExit();
    wxLogMessage("\tdelete Images");
    freeImageStore();
    stopWritingAfterChanges();  // both files are written here in any case
    wxLogMessage("\tsave Hotkeys");
    saveUnlessUnread(hotKeyPrefs, saveKeyBindingsAtExit);
    wxLogMessage("\tsave Prefs");
    saveUnlessUnread(mainPrefs, saveSettingsAtExit);
    wxLogMessage("\tdelete Prefs");
    delete languagePrefs;
    languagePrefs = nullptr;
    delete hotKeyPrefs;
    hotKeyPrefs = nullptr;
    delete mainPrefs;
    mainPrefs = nullptr;
    wxLogMessage("OnExit() - DONE");
    return 0;
}

int MirelApp::FilterEvent(wxEvent& event)
{
    handleQueuedBeforeInput(event);
    if (frame && frame->holdsInput(event))
        return Event_Processed;
    return filterBoundKey(event, frame.get());
}

void handleQueuedBeforeInput(wxEvent& event)
{
    // The toolkit handles queued events only once no input waits. On a busy
    // machine the keys typed right after a recent file was picked went into
    // the text it was to replace, which then asked to be saved.
    const wxEventType type = event.GetEventType();
    const bool press = type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN || type == wxEVT_MIDDLE_DOWN ||
                       type == wxEVT_RIGHT_DOWN;
    if (press && wxTheApp && wxTheApp->HasPendingEvents())
        wxTheApp->ProcessPendingEvents();
}
