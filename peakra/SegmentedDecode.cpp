#include "peakra/SegmentedDecode.h"

#include "peakra/peakra.h"
#include "peakra/trace.h"

#include <algorithm>
#include <chrono>

using Outcome = DecodePipeline::Outcome;

SegmentedDecode::SegmentedDecode(const char* uri, StopSwitch& stop, std::atomic<int64_t>& framesDone)
    : uri_(uri), outer_(stop), stop_(stop), framesDone_(framesDone)
{
}

SegmentedDecode::~SegmentedDecode()
{
    stop_.own().stop();
    join();
}

SegmentedDecode::Result SegmentedDecode::run(std::unique_ptr<DecodePipeline> first,
                                             const SegmentPlan& plan)
{
    plan_ = plan;
    facts_ = first->facts();
    segments_.resize(plan.starts.size());
    segments_[0].pipeline = std::move(first);
    PEAKRA_TRACE("decoding in %zu segments (seeks cost %.2f of a decode per frame)", segments_.size(),
                 facts_.seekCost);
    std::vector<size_t> all;
    for (size_t i = 0; i < segments_.size(); ++i)
        all.push_back(i);
    bool started = true;
    for (size_t i = 1; i < segments_.size() && started; ++i)
        started = start(i, 0);
    Result result = Result::OnePass;
    if (started) {
        DecodePipeline& head = *segments_[0].pipeline;
        head.keepStretch(stretchOf(0, 0));
        finished(0, head.play());
        result = watch(all);
    }
    // Whatever the verdict, no pipeline outlives it.
    if (result != Result::Done)
        stop_.own().stop();
    join();
    if (result == Result::Done)
        result = placeAndClose();
    if (result != Result::Done)
        return outer_.stopped() ? Result::Stopped : result;
    // The blocks are closed: their sums go before the values are joined,
    // and each segment's values as soon as they are copied.
    size_t values1 = 0, values2 = 0;
    for (Segment& segment : segments_) {
        segment.pipeline.reset();
        values1 += segment.channel1.size();
        values2 += segment.channel2.size();
    }
    channel1_.reserve(values1);
    channel2_.reserve(values2);
    for (Segment& segment : segments_) {
        channel1_.insert(channel1_.end(), segment.channel1.begin(), segment.channel1.end());
        channel2_.insert(channel2_.end(), segment.channel2.begin(), segment.channel2.end());
        maximum_ = std::max(maximum_, segment.maximum);
        std::vector<int32_t>().swap(segment.channel1);
        std::vector<int32_t>().swap(segment.channel2);
    }
    return Result::Done;
}

DecodePipeline::Stretch SegmentedDecode::stretchOf(size_t index, int64_t expectedShift) const
{
    DecodePipeline::Stretch stretch;
    stretch.start = plan_.starts[index];
    stretch.end = index + 1 < plan_.starts.size() ? plan_.starts[index + 1] : -1;
    stretch.expectedShift = expectedShift;
    stretch.tolerance = plan_.tolerance;
    stretch.window = plan_.window;
    stretch.framesPerBlock = std::max(1, facts_.format.rate / 20);
    return stretch;
}

bool SegmentedDecode::start(size_t index, int64_t expectedShift)
{
    Segment& segment = segments_[index];
    segment.pipeline = std::make_unique<DecodePipeline>(&framesDone_);
    segment.pipeline->onHeadComplete([this] { wake(); });
    segment.finished = false;
    try {
        segment.thread = std::thread(&SegmentedDecode::decodeSegment, this, index, expectedShift);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void SegmentedDecode::decodeSegment(size_t index, int64_t expectedShift)
{
    DecodePipeline& pipeline = *segments_[index].pipeline;
    Outcome outcome = pipeline.build(uri_, stop_.own());
    // The first segment counts from the file's start, as a single pass does.
    if (outcome == Outcome::Done && index == 0)
        pipeline.keepStretch(stretchOf(0, 0));
    else if (outcome == Outcome::Done)
        outcome = pipeline.preroll();
    if (outcome == Outcome::Done && index > 0)
        outcome = pipeline.seekToStretch(stretchOf(index, expectedShift), plan_.warmup, facts_);
    if (outcome == Outcome::Done)
        outcome = pipeline.play();
    finished(index, outcome);
}

void SegmentedDecode::finished(size_t index, Outcome outcome)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        segments_[index].finished = true;
        segments_[index].outcome = outcome;
    }
    changed_.notify_all();
}

void SegmentedDecode::wake()
{
    { std::lock_guard<std::mutex> guard(lock_); }
    changed_.notify_all();
}

// Waits until the segments running have ended, or ends them all as soon as
// the verdict is clear: windows that agree nowhere, a stretch that could not
// be decoded as planned, an error, or the stop.
SegmentedDecode::Result SegmentedDecode::watch(const std::vector<size_t>& running)
{
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        const Result result = verdict(running);
        if (result != Result::Done)
            return result;
        if (std::all_of(running.begin(), running.end(), [this](size_t i) { return segments_[i].finished; }))
            return Result::Done;
        changed_.wait_for(guard, std::chrono::milliseconds(50));
    }
}

// Done while nothing has gone wrong so far; called under the lock.
SegmentedDecode::Result SegmentedDecode::verdict(const std::vector<size_t>& running)
{
    if (outer_.stopped())
        return Result::Stopped;
    for (size_t i : running) {
        const Segment& segment = segments_[i];
        if (!segment.finished)
            continue;
        DecodePipeline& pipeline = *segment.pipeline;
        switch (segment.outcome) {
        case Outcome::Done:
            break;
        case Outcome::Failed:
            // An error while settling before the segment may come of the
            // seek; one within it fails the whole load, as it would in a
            // single pass.
            if (i > 0 && !pipeline.reachedRange())
                return Result::OnePass;
            errorCode_ = pipeline.errorCode();
            PEAKRA_TRACE("segment %zu failed", i);
            return Result::Failed;
        case Outcome::Stopped:
            return outer_.stopped() ? Result::Stopped : Result::OnePass;
        case Outcome::NoAudio:
        case Outcome::Short:
            PEAKRA_TRACE("segment %zu could not be decoded as planned", i);
            return Result::OnePass;
        }
        if (pipeline.format() != facts_.format)
            return Result::OnePass;
    }
    // Seams whose windows are both in: they must agree somewhere.
    for (size_t i = 1; i < segments_.size(); ++i) {
        const Segment& before = segments_[i - 1];
        const Segment& after = segments_[i];
        if (!before.finished || !(after.finished || after.pipeline->headComplete()))
            continue;
        int64_t shift = 0;
        if (!before.pipeline->tailComplete() || !after.pipeline->headComplete() ||
            matchSeam(before.pipeline->tail(), after.pipeline->head(), facts_.format.blockAlign,
                      plan_.searchRange, shift, facts_.format.bitsPerSample) == SeamMatch::Nowhere) {
            PEAKRA_TRACE("segment %zu does not meet its neighbour: one pass", i);
            return Result::OnePass;
        }
    }
    return Result::Done;
}

// Places every segment, closes their blocks and decodes again what could
// not be closed where it was decoded.
SegmentedDecode::Result SegmentedDecode::placeAndClose()
{
    for (;;) {
        std::vector<size_t> unsure;
        if (!placeSegments(unsure))
            return Result::OnePass;
        if (unsure.empty())
            break;
        // Each run of segments that cannot be placed goes into the segment
        // before it, which is decoded once more on to their end: its decoder
        // counts their frames on from where that segment is known to lie.
        // Its new tail then meets the next segment: the places are found anew.
        const Result result = decodeAgain(joinUnplaced(unsure));
        if (result != Result::Done)
            return result;
    }
    std::vector<size_t> again;
    if (!closeBlocks(again))
        return Result::OnePass;
    if (again.empty())
        return Result::Done;
    const Result result = decodeAgain(again);
    if (result != Result::Done)
        return result;
    for (size_t i : again) {
        Segment& segment = segments_[i];
        const ShiftableBlocks* blocks = segment.pipeline->blocks();
        if (!blocks || !blocks->finish(segment.shift, segment.channel1, segment.channel2, segment.maximum))
            return Result::OnePass;
    }
    return Result::Done;
}

// Each segment's shift: its left neighbour's plus where their windows
// agree. Segments whose windows agree at several shifts are listed: where
// they lie is not known for sure.
bool SegmentedDecode::placeSegments(std::vector<size_t>& unsure)
{
    for (size_t i = 1; i < segments_.size(); ++i) {
        int64_t shift = 0;
        switch (matchSeam(segments_[i - 1].pipeline->tail(), segments_[i].pipeline->head(),
                          facts_.format.blockAlign, plan_.searchRange, shift, facts_.format.bitsPerSample)) {
        case SeamMatch::Nowhere:
            return false;
        case SeamMatch::Ambiguous:
            PEAKRA_TRACE("segment %zu cannot be placed for sure", i);
            unsure.push_back(i);
            break;
        case SeamMatch::Once:
            break;
        }
        segments_[i].shift = segments_[i - 1].shift + shift;
        if (segments_[i].shift != 0)
            PEAKRA_TRACE("segment %zu landed %lld frames off", i, static_cast<long long>(segments_[i].shift));
    }
    return true;
}

// Joins each listed segment to the one before it (in ascending order); the
// segments that now end later, to be decoded again, in their new numbers.
std::vector<size_t> SegmentedDecode::joinUnplaced(const std::vector<size_t>& unsure)
{
    std::vector<size_t> longer;
    for (size_t k = unsure.size(); k-- > 0;) {
        const size_t i = unsure[k];
        segments_.erase(segments_.begin() + long(i));
        plan_.starts.erase(plan_.starts.begin() + long(i));
    }
    for (size_t k = 0; k < unsure.size(); ++k) {
        // Segment unsure[k] went into the one that was k segments before,
        // counting those already gone.
        const size_t into = unsure[k] - 1 - k;
        if (longer.empty() || longer.back() != into)
            longer.push_back(into);
    }
    return longer;
}

// Closes every segment's blocks at its place, side by side as they were
// decoded; those too far off to close are listed to be decoded again.
bool SegmentedDecode::closeBlocks(std::vector<size_t>& again)
{
    std::vector<char> closed(segments_.size(), 0);
    auto close = [this, &closed](size_t i) {
        Segment& segment = segments_[i];
        const ShiftableBlocks* blocks = segment.pipeline->blocks();
        closed[i] = blocks && blocks->finish(segment.shift, segment.channel1, segment.channel2, segment.maximum);
    };
    std::vector<std::thread> workers;
    for (size_t i = 1; i < segments_.size(); ++i) {
        try {
            workers.emplace_back(close, i);
        } catch (const std::system_error&) {
            close(i);
        }
    }
    close(0);
    for (std::thread& worker : workers)
        worker.join();
    for (size_t i = 0; i < segments_.size(); ++i) {
        if (!segments_[i].pipeline->blocks())
            return false;
        if (!closed[i]) {
            if (i == 0)
                return false;
            again.push_back(i);
        }
    }
    return true;
}

// Decodes the listed segments once more, now expecting their shift; the
// seek must land where it did before.
SegmentedDecode::Result SegmentedDecode::decodeAgain(const std::vector<size_t>& again)
{
    std::vector<std::vector<uint8_t>> heads;
    bool started = true;
    for (size_t i : again) {
        PEAKRA_TRACE("segment %zu decoded again at its place", i);
        heads.push_back(segments_[i].pipeline->head());
        if (started)
            started = start(i, segments_[i].shift);
    }
    Result result = started ? watch(again) : Result::OnePass;
    if (result != Result::Done)
        stop_.own().stop();
    join();
    if (result != Result::Done)
        return result;
    for (size_t k = 0; k < again.size(); ++k) {
        if (segments_[again[k]].pipeline->head() != heads[k])
            return Result::OnePass;
    }
    return Result::Done;
}

void SegmentedDecode::join()
{
    for (Segment& segment : segments_) {
        if (segment.thread.joinable())
            segment.thread.join();
    }
}
