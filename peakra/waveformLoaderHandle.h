// The object behind a peakra handle: decodes one media file's first audio
// stream with GStreamer and keeps its peaks per channel.
#pragma once

#include "peakra/PeakReducer.h"
#include "peakra/peakra.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

typedef struct _GstElement GstElement;
typedef struct _GstPad GstPad;
typedef struct _GstAppSink GstAppSink;

class waveformLoaderHandle {
public:
    waveformLoaderHandle();
    ~waveformLoaderHandle();
    waveformLoaderHandle(const waveformLoaderHandle&) = delete;
    waveformLoaderHandle& operator=(const waveformLoaderHandle&) = delete;

    // Builds, runs and releases the pipeline; 0 or a PEAKRA_ERROR_* code.
    // One load per handle; a second one is refused.
    int32_t load(const char* utf8Path);
    // Progress of a running load in percent, 0 to 100.
    int32_t getState();
    // Ends a running load promptly (it then returns 0); safe from any thread.
    void kill();
    void clear();
    void getWavedata(const PeakraSink* channel1, const PeakraSink* channel2, int32_t* maximum) const;

private:
    struct Pipeline;

    bool reducePcmWav(const char* utf8Path, int32_t& result);
    void setFormat(int channels, int bitsPerSample, int blockAlign, int samplesPerSecond);
    int32_t buildPipeline(const char* uri, Pipeline& pipeline);
    int32_t run(GstElement* pipeline);
    bool publish(GstElement* pipeline);
    void withdraw();
    void tapAudio(GstPad* pad);
    void discardStream(GstPad* pad);
    int onSample(GstAppSink* sink);
    void feed(const uint8_t* bytes, size_t size);

    static void onPadAdded(GstElement* decoder, GstPad* pad, void* self);
    static void onNoMorePads(GstElement* decoder, void* self);
    static int onNewSample(GstAppSink* sink, void* self);

    std::vector<int32_t> channel1_;
    std::vector<int32_t> channel2_;
    int32_t maximum_ = 0;

    // The running pipeline, published for getState and kill.
    std::mutex lock_;
    GstElement* pipeline_ = nullptr;

    std::atomic<bool> aborted_{false};
    // Progress of a WAV file read straight from disk.
    std::atomic<bool> readingDirect_{false};
    std::atomic<uint64_t> bytesDone_{0};
    uint64_t bytesTotal_ = 0;
    std::atomic<bool> loadStarted_{false};
    // Set on streaming threads while the pipeline runs.
    std::atomic<bool> audioTapped_{false};
    GstElement* converter_ = nullptr;
    GstElement* bin_ = nullptr;
    const void* sampleCaps_ = nullptr;
    PeakReducer reducer_;
};
