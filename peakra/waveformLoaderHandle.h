// The object behind a peakra handle: decodes one media file's first audio
// stream and keeps its peaks per channel. Plain PCM WAV files are read and
// reduced straight from disk; every other file is decoded with GStreamer,
// a long one in segments side by side when its seeks are sample-exact.
#pragma once

#include "peakra/StopSwitch.h"
#include "peakra/peakra.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class DecodePipeline;

class waveformLoaderHandle {
public:
    waveformLoaderHandle();
    ~waveformLoaderHandle();
    waveformLoaderHandle(const waveformLoaderHandle&) = delete;
    waveformLoaderHandle& operator=(const waveformLoaderHandle&) = delete;

    // Decodes the file; 0 or a PEAKRA_ERROR_* code. One load per handle; a
    // second one is refused.
    int32_t load(const char* utf8Path);
    // Progress of a running load in percent, 0 to 100.
    int32_t getState();
    // Ends a running load promptly (it then returns 0); safe from any thread.
    void kill();
    void clear();
    void getWavedata(const PeakraSink* channel1, const PeakraSink* channel2, int32_t* maximum) const;

private:
    enum class Progress { Idle, Counting, Asking };

    bool reducePcmWav(const char* utf8Path, int32_t& result);
    static int64_t estimatedDurationNs(const char* utf8Path);
    int32_t decode(const char* utf8Path, const char* uri);
    int32_t decodeWhole(std::unique_ptr<DecodePipeline> pipeline);
    void keep(std::vector<int32_t>& channel1, std::vector<int32_t>& channel2, int32_t maximum);
    void countProgress(int64_t total);
    void askProgress(DecodePipeline* pipeline);
    void restartProgress();

    std::vector<int32_t> channel1_;
    std::vector<int32_t> channel2_;
    int32_t maximum_ = 0;

    StopSwitch stop_;
    std::atomic<bool> loadStarted_{false};

    // Progress: counted (frames or bytes done of a total) or asked of the
    // one pipeline decoding the whole file; a pass that starts over after
    // a failed decode in segments fills the rest from where the first left.
    std::atomic<Progress> progress_{Progress::Idle};
    std::atomic<int64_t> done_{0};
    std::atomic<int64_t> total_{0};
    std::atomic<int32_t> base_{0};
    std::mutex lock_;
    DecodePipeline* whole_ = nullptr;  // guarded by lock_
};
