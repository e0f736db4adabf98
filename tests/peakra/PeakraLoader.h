// The built libpeakra.so, loaded by name from the program's folder and bound
// by name as the program does, with helpers for media made by the tests.
#pragma once

#include "peakra/peakra.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dynlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace peakratest {

wxString libraryPath();

struct Peakra {
    wxDynamicLibrary library;
    PeakraMakeHandle makeHandle = nullptr;
    PeakraLoadFile loadFile = nullptr;
    PeakraGetState getState = nullptr;
    PeakraGetWavedata getWavedata = nullptr;
    PeakraKillHandle killHandle = nullptr;

    bool load();
};

// A PeakraSink's append: into a std::vector<int32_t>.
void appendTo(void* context, const int32_t* values, size_t count);

struct Peaks {
    int32_t result = -1;
    std::vector<int32_t> channel1;
    std::vector<int32_t> channel2;
    int32_t maximum = -1;
};

std::string quoted(const wxString& path);
// Runs a shell command quietly; true when it succeeded.
bool shell(const std::string& command);

// Sets PEAKRA_THREADS for as long as it lives (unset: "").
class ThreadsSetting {
public:
    explicit ThreadsSetting(const char* threads);
    ~ThreadsSetting();
};

// How many of this process's file descriptors are open on the file.
int descriptorsOpenOn(const wxString& path);
// Bytes this process has read through read calls so far.
int64_t bytesReadSoFar();

// loadFile on a thread of its own, watched from the test's thread.
class BackgroundLoad {
public:
    BackgroundLoad(const Peakra& peakra, void* handle, const wxString& file);
    ~BackgroundLoad() { join(); }
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

    bool done() const { return done_; }
    void join();
    // After join: what loadFile gave, and when it returned.
    int32_t result() const { return result_; }
    std::chrono::steady_clock::time_point returned() const { return returned_; }

    // Polls getState until the load is done; the values seen, less the
    // polls after the end, which read 0 again.
    std::vector<int32_t> progress(std::chrono::microseconds interval);

private:
    const Peakra& peakra_;
    void* handle_;
    std::atomic<bool> done_ {false};
    int32_t result_ = -1;
    std::chrono::steady_clock::time_point returned_;
    std::thread thread_;
};

// Progress seen while loading: 0 to 100, never going back, and several
// values between the ends.
void expectSteadyProgress(const std::vector<int32_t>& seen);

class PeakraLibrary : public testing::Test {
protected:
    void SetUp() override;
    // Like the program, keep the library loaded once it was: GStreamer's
    // plugins cannot be unloaded cleanly.
    void TearDown() override { peakra.library.Detach(); }

    // makeHandle, loadFile, getWavedata and killHandle, in that order.
    Peaks extract(const wxString& file);

    Peakra peakra;
    mireltest::TempDir dir;
};

}  // namespace peakratest
