/*
 * Binds the shared library's functions at run time and gives the tests helpers to run loads and
 * observe them. Peakra::load() must succeed before any of the function pointers is called, which
 * the fixture's SetUp() ensures. extract() goes through a handle's whole life on one thread, while
 * BackgroundLoad runs loadFile() on its own thread so that a test can poll or kill the same handle
 * meanwhile. Other helpers read the process's open descriptors and read counter from /proc.
 */
#include "PeakraLoader.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace peakratest {

wxString libraryPath()
{
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    return folder + "/" + wxDynamicLibrary::CanonicalizeName("peakra");
}

bool Peakra::load()
{
    // wxDL_NOW resolves the library's symbols while loading, so an unresolved one fails here and
    // not in the middle of a test.
    if (!library.Load(libraryPath(), wxDL_NOW))
        return false;
    makeHandle = reinterpret_cast<PeakraMakeHandle>(library.GetSymbol("makeHandle"));
    loadFile = reinterpret_cast<PeakraLoadFile>(library.GetSymbol("loadFile"));
    getState = reinterpret_cast<PeakraGetState>(library.GetSymbol("getState"));
    getWavedata = reinterpret_cast<PeakraGetWavedata>(library.GetSymbol("getWavedata"));
    killHandle = reinterpret_cast<PeakraKillHandle>(library.GetSymbol("killHandle"));
    return makeHandle && loadFile && getState && getWavedata && killHandle;
}

// The context is the target vector. Values go after those already there, so several calls build up
// one list in order.
void appendTo(void* context, const int32_t* values, size_t count)
{
    auto* target = static_cast<std::vector<int32_t>*>(context);
    target->insert(target->end(), values, values + count);
}

std::string quoted(const wxString& path)
{
    // The path must not contain a single quote, which would end the quoting early.
    return "'" + std::string(path.utf8_str().data()) + "'";
}

bool shell(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

ThreadsSetting::ThreadsSetting(const char* threads)
{
    if (*threads)
        setenv("PEAKRA_THREADS", threads, 1);
    else
        unsetenv("PEAKRA_THREADS");
}

// Clears the variable and does not restore an earlier value, so settings must not be nested.
ThreadsSetting::~ThreadsSetting()
{
    unsetenv("PEAKRA_THREADS");
}

int descriptorsOpenOn(const wxString& path)
{
    char wanted[PATH_MAX];
    // The links in /proc/self/fd name resolved paths, so the wanted path is resolved too before
    // comparing.
    if (!realpath(path.utf8_str().data(), wanted))
        return 0;
    int count = 0;
    DIR* fds = opendir("/proc/self/fd");
    if (!fds)
        return 0;
    while (dirent* entry = readdir(fds)) {
        char target[PATH_MAX];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // readlink() adds no terminator, so the length it returns bounds the text.
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && std::string(target, size_t(length)) == wanted)
            ++count;
    }
    closedir(fds);
    return count;
}

// rchar counts the bytes of read calls for the whole process, cached data included, so only the
// difference between two calls tells something. Gives -1 if the counter is not found.
int64_t bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return -1;
}

BackgroundLoad::BackgroundLoad(const Peakra& peakra, void* handle, const wxString& file)
    : peakra_(peakra), handle_(handle)
{
    // The thread owns a copy of the path, as the caller's string may be gone before the load opens
    // it.
    thread_ = std::thread([this, path = std::string(file.utf8_str().data())] {
        result_ = peakra_.loadFile(handle_, path.c_str());
        returned_ = std::chrono::steady_clock::now();
        // Set last, so the result and the time are already stored once the load counts as done.
        done_ = true;
    });
}

void BackgroundLoad::join()
{
    // Allows repeated calls: progress() joins too, and a second join of the same thread would
    // throw.
    if (thread_.joinable())
        thread_.join();
}

std::vector<int32_t> BackgroundLoad::progress(std::chrono::microseconds interval)
{
    std::vector<int32_t> seen;
    while (!done_) {
        seen.push_back(peakra_.getState(handle_));
        std::this_thread::sleep_for(interval);
    }
    join();
    // The state drops back to 0 when the load ends, which a last poll may catch before done_ is
    // set. Such trailing zeros would look like progress going back.
    while (!seen.empty() && seen.back() == 0)
        seen.pop_back();
    return seen;
}

void expectSteadyProgress(const std::vector<int32_t>& seen)
{
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress went back";
    EXPECT_GE(seen.front(), 0);
    EXPECT_LE(seen.back(), 100);
    // More than three polls strictly between 10 and 90 show that the progress moves gradually and
    // does not jump from start to end.
    const auto between = std::count_if(seen.begin(), seen.end(), [](int32_t p) { return p > 10 && p < 90; });
    EXPECT_GT(between, 3);
}

void PeakraLibrary::SetUp()
{
    // A fatal failure here keeps the test body from running, where it would call null function
    // pointers.
    ASSERT_TRUE(peakra.load()) << libraryPath();
}

Peaks PeakraLibrary::extract(const wxString& file)
{
    Peaks peaks;
    void* handle = peakra.makeHandle();
    EXPECT_NE(handle, nullptr);
    peaks.result = peakra.loadFile(handle, file.utf8_str().data());
    PeakraSink first {&peaks.channel1, appendTo}, second {&peaks.channel2, appendTo};
    // Expected to succeed even after a refused load; the lists then simply stay empty.
    EXPECT_EQ(peakra.getWavedata(handle, &first, &second, &peaks.maximum), 0);
    peakra.killHandle(handle);
    return peaks;
}

}  // namespace peakratest
