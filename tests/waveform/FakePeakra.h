// A stand-in for libpeakra.so with the same exports, built in several
// folders (optionally without one of its exports), for the loader thread's
// tests: it scripts what loadFile does and counts every call per handle.
#pragma once

#include <atomic>
#include <cstdint>

struct FakePeakraControl {
    // Script, set by the test before a load.
    std::atomic<bool> blockUntilKilled{false};  // loadFile waits for killHandle
    std::atomic<int> result{0};                 // what loadFile returns
    std::atomic<int> pairs{50};                 // pairs per channel from getWavedata
    std::atomic<int> peak{40};                  // every pair is (peak, -peak / 2)
    std::atomic<bool> stereo{false};
    std::atomic<int> state{37};                 // what getState answers
    std::atomic<int> wavedataDelayMs{0};        // getWavedata takes this long
    std::atomic<int> loadDelayMs{0};            // loadFile takes this long unless killed

    // Counts.
    std::atomic<int> handlesMade{0};
    std::atomic<int> loadCalls{0};
    std::atomic<int> loadsRunning{0};
    std::atomic<int> wavedataCalls{0};
    std::atomic<int> kills{0};
    // Calls on a handle after its killHandle, and second kills: both faults.
    std::atomic<int> misuse{0};
    // Kills that came while loadFile ran on the handle: aborts by a stop.
    std::atomic<int> killsDuringLoad{0};
    // The nice values of the thread that ran the last loadFile and of a
    // thread started from it (as a decoder starts its own).
    std::atomic<int> loadNice{-100};
    std::atomic<int> startedThreadNice{-100};

    void reset()
    {
        blockUntilKilled = false;
        result = 0;
        pairs = 50;
        peak = 40;
        stereo = false;
        state = 37;
        wavedataDelayMs = 0;
        loadDelayMs = 0;
        handlesMade = loadCalls = loadsRunning = wavedataCalls = kills = misuse = 0;
        killsDuringLoad = 0;
        loadNice = startedThreadNice = -100;
    }
};

// The one export beyond the five: the library's control block.
extern "C" FakePeakraControl* fakePeakraControl();
typedef FakePeakraControl* (*FakePeakraControlFunction)();
