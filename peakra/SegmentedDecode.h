// Decodes a long file in segments side by side, one pipeline and one thread
// each, and joins their blocks in order. The first segment decodes from the
// start without a seek; every later one seeks a little before its start.
// A seek may land a few frames off where its time stamps say (WMA's some
// 20; MP3's parser stamps fall behind true time, which the pipeline makes
// up for), so neighbours both decode a window of frames around their seam,
// and where the windows agree byte for byte fixes each segment's exact
// place; then its blocks are closed there.
// A segment that landed further off than its blocks can absorb is decoded
// once more knowing its place. Windows that agree at several places (a seam
// in digital silence) cannot place a segment for sure: the segment before
// it then decodes on through it. Windows that agree nowhere mean the format's
// decodes after a seek are not the single pass's: the caller decodes the
// file in one pass instead.
#pragma once

#include "peakra/DecodePipeline.h"
#include "peakra/SegmentPlan.h"
#include "peakra/StopSwitch.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SegmentedDecode {
public:
    enum class Result { Done, Failed, Stopped, OnePass };

    SegmentedDecode(const char* uri, StopSwitch& stop, std::atomic<int64_t>& framesDone);
    ~SegmentedDecode();
    SegmentedDecode(const SegmentedDecode&) = delete;
    SegmentedDecode& operator=(const SegmentedDecode&) = delete;

    // Runs the plan; the first segment on the calling thread, on the
    // pipeline given (prerolled at the file's start).
    Result run(std::unique_ptr<DecodePipeline> first, const SegmentPlan& plan);
    // The load's result when run failed.
    int32_t errorCode() const { return errorCode_; }

    std::vector<int32_t>& channel1() { return channel1_; }
    std::vector<int32_t>& channel2() { return channel2_; }
    int32_t maximum() const { return maximum_; }

private:
    struct Segment {
        std::unique_ptr<DecodePipeline> pipeline;
        std::thread thread;
        bool finished = false;  // guarded by lock_
        DecodePipeline::Outcome outcome = DecodePipeline::Outcome::Done;
        int64_t shift = 0;  // the file's frame less the decoder's
        std::vector<int32_t> channel1;
        std::vector<int32_t> channel2;
        int32_t maximum = 0;
    };

    DecodePipeline::Stretch stretchOf(size_t index, int64_t expectedShift) const;
    bool start(size_t index, int64_t expectedShift);
    void decodeSegment(size_t index, int64_t expectedShift);
    void finished(size_t index, DecodePipeline::Outcome outcome);
    void wake();
    Result watch(const std::vector<size_t>& running);
    Result verdict(const std::vector<size_t>& running);
    Result placeAndClose();
    bool placeSegments(std::vector<size_t>& unsure);
    std::vector<size_t> joinUnplaced(const std::vector<size_t>& unsure);
    bool closeBlocks(std::vector<size_t>& again);
    Result decodeAgain(const std::vector<size_t>& again);
    void join();

    const char* uri_;
    StopSwitch& outer_;
    NestedStopSwitch stop_;
    std::atomic<int64_t>& framesDone_;
    SegmentPlan plan_;
    StreamFacts facts_;
    std::vector<Segment> segments_;
    std::mutex lock_;
    std::condition_variable changed_;
    int32_t errorCode_ = 0;
    std::vector<int32_t> channel1_;
    std::vector<int32_t> channel2_;
    int32_t maximum_ = 0;
};
