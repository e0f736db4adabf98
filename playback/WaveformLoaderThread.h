// Obtains the peaks of one media file for the waveform view without blocking
// the GUI thread: from the file's waveform cache when it is valid, otherwise
// by running the waveform library libpeakra.so (loaded by name from the
// program's folder) on this thread and writing the cache for the next time.
// It ends by queueing one message on the view, "Waveform loaded" or
// "no Waveform" under ID_WAVEFORM_LOADED, unless it was stopped first.
//
// The library handle is shared with the GUI thread (progress, stop) under one
// lock; whichever side takes the handle out of its field ends it with
// killHandle, outside the lock, so each handle is ended exactly once.
#pragma once

#include "peakra/peakra.h"
#include "playback/WaveformCache.h"

#include <wx/dynlib.h>
#include <wx/event.h>
#include <wx/thread.h>

#include <atomic>
#include <mutex>
#include <vector>

class WaveformLoaderThread : public wxThread {
public:
    // On the GUI thread: reads the cache folder (CACHE_PATH) now.
    // Without useCache the file is decoded and its cache written afresh.
    WaveformLoaderThread(wxEvtHandler* view, const wxString& mediaPath, bool useCache = true);
    // Stops and joins the thread as stop does, then releases everything.
    ~WaveformLoaderThread() override;

    // Create and Run, as the view starts a loader;
    // false when the thread could not be created or started.
    bool start();

    // Loading progress in percent (0 to 100); 0 while no decode runs.
    int getState();
    // Aborts a running decode, makes sure that no end message follows and
    // waits for the thread to end. Safe in any state.
    void stop();
    // After the end message: appends the values to the sequences.
    void getWaveform(std::vector<int32_t>& channel1, std::vector<int32_t>& channel2,
                     int& maximum) const;
    // Releases the library (when still attached) and the values.
    void end();

    // Set before the end message is queued.
    bool isFinished() const { return finished; }
    // The decode failed: the end message says "no Waveform".
    bool failed() const { return errorCode != 0; }
    // The library's own reason (PEAKRA_ERROR_NO_AUDIO: the file has no sound).
    int32_t error() const { return errorCode; }
    // The values came from the cache file, not from a decode.
    bool fromCache() const { return readFromCache; }

    // The folder libpeakra.so is loaded from; empty (the default) means the
    // running program's folder. Tests point it elsewhere.
    static void setLibraryFolder(const wxString& folder);

    // The nice value the thread and the threads it starts run at. Not the
    // lowest (19): a new load waits for the old thread to end, and at 19 a
    // busy machine left it without the processor for seconds.
    static constexpr int loaderNiceness = 10;

protected:
    ExitCode Entry() override;

private:
    bool readCache(const wxString& path);
    void writeCache(const wxString& path);
    // Binds the library and decodes; false when the thread must end without
    // a message because it was stopped.
    bool decode();
    void askForLibraryErrorBox();
    void lowerOwnPriority();
    void join();

    std::atomic<bool> stopFlag{false};
    wxEvtHandler* view;
    wxDynamicLibrary library;
    WaveformPeaks peaks;
    wxString mediaPath;
    wxString libraryPath;
    void* handle = nullptr;
    PeakraGetState boundGetState = nullptr;
    PeakraKillHandle boundKillHandle = nullptr;
    int32_t errorCode = 0;
    std::atomic<bool> finished{false};
    wxString cacheFolder;
    std::mutex handleLock;
    bool started = false;
    bool joined = false;
    const bool useCache;
    bool readFromCache = false;
    WaveformSource source;
    bool haveSource = false;
};
