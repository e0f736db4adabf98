#include "playback/WaveformLoaderThread.h"

#include "app/Ids.h"
#include "app/Message.h"
#include "app/MessageNames.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace {

wxString libraryFolderOverride;

void appendValues(void* context, const int32_t* values, size_t count)
{
    auto* target = static_cast<std::vector<int32_t>*>(context);
    target->insert(target->end(), values, values + count);
}

template <typename Function>
Function bind(const wxDynamicLibrary& library, const char* name)
{
    // HasSymbol first: a missing export is expected and must not be logged
    // as an error.
    if (!library.HasSymbol(name))
        return nullptr;
    return reinterpret_cast<Function>(library.GetSymbol(name));
}

}  // namespace

void WaveformLoaderThread::setLibraryFolder(const wxString& folder)
{
    libraryFolderOverride = folder.Clone();
}

WaveformLoaderThread::WaveformLoaderThread(wxEvtHandler* view, const wxString& mediaPath,
                                           bool useCache)
    : wxThread(wxTHREAD_JOINABLE), view(view), mediaPath(mediaPath.Clone()), useCache(useCache)
{
    if (mainPrefs)
        cacheFolder = setting(keys::CACHE_PATH).Clone();
    wxString folder = libraryFolderOverride;
    if (folder.empty())
        folder = wxPathOnly(wxStandardPaths::Get().GetExecutablePath());
    libraryPath = folder + wxFileName::GetPathSeparator() + wxDynamicLibrary::CanonicalizeName("peakra");
}

WaveformLoaderThread::~WaveformLoaderThread()
{
    // Deleting a running thread object races with the thread's own last
    // steps; the owner stops it first.
    wxASSERT_MSG(!started || joined, "a waveform loader is deleted before it was stopped");
    stop();
    end();
}

bool WaveformLoaderThread::start()
{
    // No SetPriority: it changes nothing here. The body lowers its own
    // priority instead.
    if (Create() != wxTHREAD_NO_ERROR)
        return false;
    if (Run() != wxTHREAD_NO_ERROR) {
        wxLogMessage("Fehler beim Starten des WaveformLoader-Threads!");
        return false;
    }
    started = true;
    return true;
}

int WaveformLoaderThread::getState()
{
    std::lock_guard<std::mutex> lock(handleLock);
    if (!handle || !boundGetState)
        return 0;
    return std::clamp<int32_t>(boundGetState(handle), 0, 100);
}

void WaveformLoaderThread::stop()
{
    void* taken = nullptr;
    PeakraKillHandle kill = nullptr;
    {
        std::lock_guard<std::mutex> lock(handleLock);
        stopFlag = true;
        taken = handle;
        handle = nullptr;
        kill = boundKillHandle;
    }
    // Ending the handle makes a running loadFile return at once.
    if (taken && kill)
        kill(taken);
    join();
}

void WaveformLoaderThread::join()
{
    if (started && !joined) {
        Wait();
        joined = true;
    }
}

void WaveformLoaderThread::getWaveform(std::vector<int32_t>& channel1,
                                       std::vector<int32_t>& channel2, int& maximum) const
{
    channel1.insert(channel1.end(), peaks.channel1.begin(), peaks.channel1.end());
    channel2.insert(channel2.end(), peaks.channel2.begin(), peaks.channel2.end());
    maximum = peaks.maximum;
}

void WaveformLoaderThread::end()
{
    // Only a library without makeHandle is still attached: the others stay
    // loaded for the rest of the process.
    if (library.IsLoaded())
        library.Unload();
    void* left = nullptr;
    {
        std::lock_guard<std::mutex> lock(handleLock);
        left = handle;
        handle = nullptr;
    }
    if (left && boundKillHandle)
        boundKillHandle(left);
    peaks = WaveformPeaks();
}

void WaveformLoaderThread::lowerOwnPriority()
{
    // Linux keeps the nice value per thread, and the decoder's threads,
    // started from this one, inherit it: typing and playback keep their
    // share of the processor while a long recording is decoded.
    // A program started with a higher nice value keeps it.
    const id_t self = static_cast<id_t>(::gettid());
    if (::getpriority(PRIO_PROCESS, self) >= loaderNiceness)
        return;
    if (::setpriority(PRIO_PROCESS, self, loaderNiceness) != 0)
        wxLogMessage("the waveform loader keeps its priority");
}

wxThread::ExitCode WaveformLoaderThread::Entry()
{
    lowerOwnPriority();
    try {
        if (stopFlag)
            return nullptr;
        if (!readCache(mediaPath)) {
            if (!decode())
                return nullptr;
            if (!stopFlag && errorCode == 0 && !peaks.channel1.empty())
                writeCache(mediaPath);
        }
        std::lock_guard<std::mutex> lock(handleLock);
        if (stopFlag)
            return nullptr;
        finished = true;
        postMessage(view, ID_WAVEFORM_LOADED, errorCode != 0 ? msg::kNoWaveform : msg::kWaveformLoaded);
    } catch (...) {
        wxLogMessage("WAVEFORM-EXCEPTION OCCURED");
    }
    return nullptr;
}

bool WaveformLoaderThread::decode()
{
    if (!library.Load(libraryPath, wxDL_NOW)) {
        askForLibraryErrorBox();
        return true;
    }
    const auto makeHandle = bind<PeakraMakeHandle>(library, "makeHandle");
    const auto loadFile = bind<PeakraLoadFile>(library, "loadFile");
    const auto getWavedata = bind<PeakraGetWavedata>(library, "getWavedata");
    const auto getState = bind<PeakraGetState>(library, "getState");
    const auto killHandle = bind<PeakraKillHandle>(library, "killHandle");
    if (!makeHandle)
        return true;
    // The library stays loaded until the process ends: handles of it may
    // still be ending when this loader is gone.
    library.Detach();

    void* made = makeHandle();
    if (!made)
        return true;
    {
        std::unique_lock<std::mutex> lock(handleLock);
        if (stopFlag) {
            lock.unlock();
            if (killHandle)
                killHandle(made);
            return false;
        }
        handle = made;
        boundGetState = getState;
        boundKillHandle = killHandle;
    }

    bool loaded = false;
    if (loadFile && !stopFlag) {
        const int32_t result = loadFile(made, mediaPath.utf8_str().data());
        loaded = true;
        if (result != 0) {
            wxLogMessage("WAVEFORM_LOADING_ERROR: %d", result);
            errorCode = result;
        }
    } else if (!loadFile) {
        wxLogMessage("%s", wxString::FromUTF8("LOADFILE nicht möglich"));
    }

    {
        std::lock_guard<std::mutex> lock(handleLock);
        if (!handle)
            return false;  // stop has taken and ended it
        handle = nullptr;
    }
    if (!stopFlag && loaded) {
        if (getWavedata) {
            PeakraSink one{&peaks.channel1, appendValues};
            PeakraSink two{&peaks.channel2, appendValues};
            getWavedata(made, &one, &two, &peaks.maximum);
        } else {
            wxLogMessage("no getWavedata-Method");
        }
    }
    if (killHandle)
        killHandle(made);
    return true;
}

void WaveformLoaderThread::askForLibraryErrorBox()
{
    // Shown by the GUI thread; this thread does not wait for it.
    if (wxTheApp)
        wxTheApp->CallAfter([] {
            wxMessageBox("ERROR WHILE LOADING LIB", "", wxOK | wxCENTRE | wxSTAY_ON_TOP, nullptr);
        });
}

bool WaveformLoaderThread::readCache(const wxString& path)
{
    wxLogMessage("read Cache for %s", path);
    // Taken before a decode, so that a file replaced meanwhile does not get
    // the old file's peaks in its cache.
    haveSource = waveformSourceOf(path, source);
    if (!haveSource || cacheFolder.empty() || !useCache)
        return false;
    readFromCache = readWaveformCache(waveformCachePath(cacheFolder, path), source, peaks);
    return readFromCache;
}

void WaveformLoaderThread::writeCache(const wxString& path)
{
    wxLogMessage("write Cache for %s", path);
    if (!haveSource || cacheFolder.empty())
        return;
    writeWaveformCache(waveformCachePath(cacheFolder, path), source, peaks);
}
