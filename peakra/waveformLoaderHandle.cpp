/*
 * Loads one file's peaks, either by reducing a PCM WAV file straight from its descriptor or
 * through a pipeline that is prerolled for its facts and then split into segments or played whole.
 * A successful decode ends in keep(), which takes over the peaks that getWavedata() later hands
 * out. The stop switch goes along each path, so kill() can end a load from another thread, while
 * getState() reads atomics and, under lock_, the pipeline being asked. The peaks have no lock, so
 * read them only once load() has returned.
 */
#include "peakra/waveformLoaderHandle.h"

#include "peakra/Cores.h"
#include "peakra/DecodePipeline.h"
#include "peakra/MpegAudioLength.h"
#include "peakra/PcmFileReduction.h"
#include "peakra/SegmentedDecode.h"
#include "peakra/WavHeader.h"
#include "peakra/trace.h"

#include <gst/gst.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr int kBlocksPerSecond = 20;
constexpr size_t kHeaderReadSize = 64 * 1024;
// Reading a WAV file is bound by memory: beyond this many threads it gets no
// faster, and every thread more is one more to end on an abort.
constexpr int kMaxReadThreads = 4;

using Outcome = DecodePipeline::Outcome;

// A stopped decode counts as success, since an abort is no error to the caller. Short has no code
// of its own here and ends as "cannot play".
int32_t resultOf(Outcome outcome, const DecodePipeline& pipeline)
{
    switch (outcome) {
    case Outcome::Done:
    case Outcome::Stopped:
        return PEAKRA_OK;
    case Outcome::Failed:
    case Outcome::NoAudio:
        return pipeline.errorCode();
    case Outcome::Short:
        break;
    }
    return PEAKRA_ERROR_CANNOT_PLAY;
}

}  // namespace

waveformLoaderHandle::waveformLoaderHandle()
{
    PEAKRA_TRACE("CONSTRUCT *");
}

waveformLoaderHandle::~waveformLoaderHandle()
{
    PEAKRA_TRACE("DESTRUCT *");
    clear();
}

void waveformLoaderHandle::clear()
{
    channel1_.clear();
    channel2_.clear();
}

int32_t waveformLoaderHandle::load(const char* utf8Path)
{
    PEAKRA_TRACE("LOAD");
    // Setting and testing in one step lets just one of two simultaneous callers through.
    if (loadStarted_.exchange(true))
        return PEAKRA_ERROR_ARGUMENT;
    int32_t result = PEAKRA_OK;
    // True means the file was dealt with here, even if reading it failed, so the pipeline gets no
    // second try; false leaves result untouched.
    if (!reducePcmWav(utf8Path, result)) {
        GError* error = nullptr;
        gchar* uri = gst_filename_to_uri(utf8Path, &error);
        if (uri) {
            result = decode(utf8Path, uri);
            g_free(uri);
        } else {
            PEAKRA_TRACE("no URI: %s", error ? error->message : "");
            g_clear_error(&error);
            result = PEAKRA_ERROR_CANNOT_PLAY;
        }
    }
    progress_ = Progress::Idle;
    // An abort outranks whatever error the interrupted decode came back with.
    if (stop_.stopped())
        return PEAKRA_OK;
    if (result != PEAKRA_OK) {
        // Never hand out part of a waveform as if it were whole.
        clear();
        maximum_ = 0;
    }
    return result;
}

void waveformLoaderHandle::keep(std::vector<int32_t>& channel1, std::vector<int32_t>& channel2,
                                int32_t maximum)
{
    // Swapping takes the peaks over without copying them; the source is left with the former
    // contents.
    channel1_.swap(channel1);
    channel2_.swap(channel2);
    maximum_ = maximum;
}

bool waveformLoaderHandle::reducePcmWav(const char* utf8Path, int32_t& result)
{
    const int fd = open(utf8Path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;  // the pipeline reports why
    struct stat status {};
    std::vector<uint8_t> header(kHeaderReadSize);
    WavHeader wav;
    // Only a regular file has a size that can bound the data chunk, so other kinds are turned down
    // before reading.
    const ssize_t got = fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                            ? pread(fd, header.data(), header.size(), 0)
                            : -1;
    if (got <= 0 || !parsePcmWavHeader(header.data(), size_t(got), uint64_t(status.st_size), wav)) {
        close(fd);
        return false;
    }
    traceFormat(wav.channels, wav.samplesPerSecond, wav.blockAlign, wav.bitsPerSample);
    // The total is in bytes here. This comes before run(), because it resets the counter that the
    // reduction was given.
    countProgress(int64_t(wav.dataSize));
    PcmFileReduction reduction(fd, wav, kBlocksPerSecond, done_);
    const bool read = reduction.run(std::min(usableThreads(), kMaxReadThreads), stop_);
    close(fd);
    PEAKRA_TRACE("PLAYBACK COMPLETED");
    result = PEAKRA_OK;
    if (read) {
        keep(reduction.channel1(), reduction.channel2(), reduction.maximum());
    } else {
        PEAKRA_TRACE("read error");
        result = PEAKRA_ERROR_CANNOT_PLAY;
    }
    return true;
}

// The length of a raw MPEG audio file without a header that tells it, from
// its size where its bit rate is constant; -1 where it cannot be known so.
int64_t waveformLoaderHandle::estimatedDurationNs(const char* utf8Path)
{
    const int fd = open(utf8Path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {};
    int64_t duration = -1;
    const ReadAt read = [fd](uint8_t* to, size_t size, uint64_t at) {
        return long(pread(fd, to, size, off_t(at)));
    };
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !constantBitRateDurationNs(read, uint64_t(status.st_size), duration))
        duration = -1;
    close(fd);
    PEAKRA_TRACE("length from the constant bit rate: %lld ms", static_cast<long long>(duration / 1000000));
    return duration;
}

int32_t waveformLoaderHandle::decode(const char* utf8Path, const char* uri)
{
    auto first = std::make_unique<DecodePipeline>(&done_);
    Outcome outcome = first->build(uri, stop_);
    if (outcome != Outcome::Done)
        return resultOf(outcome, *first);
    // From here getState() may call into this pipeline, so each way out must withdraw the pointer
    // before the object goes away.
    askProgress(first.get());
    outcome = first->preroll();
    if (outcome != Outcome::Done) {
        askProgress(nullptr);
        return resultOf(outcome, *first);
    }
    StreamFacts facts = first->facts();
    const int threads = usableThreads();
    // The length is only wanted to cut segments by, which one thread does not.
    if (threads > 1 && facts.known && facts.seekable && facts.durationNs <= 0 && facts.mpegAudio)
        facts.durationNs = estimatedDurationNs(utf8Path);
    SegmentPlan plan;
    if (facts.known && facts.seekable && facts.durationNs > 0) {
        // Ten seconds at 44100 Hz with firstFrame 0 make 441000 frames, cut into blocks of 44100 /
        // 20 = 2205. The lower limit of 1 keeps the block size above zero for rates under 20.
        const int64_t frames =
            int64_t(gst_util_uint64_scale_round(guint64(facts.durationNs), guint64(facts.format.rate),
                                                GST_SECOND)) - facts.firstFrame;
        plan = planSegments(frames, facts.format.rate, std::max(1, facts.format.rate / kBlocksPerSecond),
                            threads, facts.seekCost);
        if (plan.segmented()) {
            // The pipeline is about to be handed over to the segments, so progress lets go of it
            // and counts frames instead.
            askProgress(nullptr);
            countProgress(frames);
        }
    }
    if (!plan.segmented())
        return decodeWhole(std::move(first));

    SegmentedDecode segments(uri, stop_, done_);
    switch (segments.run(std::move(first), plan)) {
    case SegmentedDecode::Result::Done:
        keep(segments.channel1(), segments.channel2(), segments.maximum());
        return PEAKRA_OK;
    case SegmentedDecode::Result::Failed:
        return segments.errorCode();
    case SegmentedDecode::Result::Stopped:
        return PEAKRA_OK;
    case SegmentedDecode::Result::OnePass:
        break;
    }
    // The first pipeline was moved into the segments, so a single pass needs a new one. The
    // progress reached must be saved before decodeWhole() switches to asking.
    restartProgress();
    auto whole = std::make_unique<DecodePipeline>(&done_);
    outcome = whole->build(uri, stop_);
    if (outcome != Outcome::Done)
        return resultOf(outcome, *whole);
    return decodeWhole(std::move(whole));
}

int32_t waveformLoaderHandle::decodeWhole(std::unique_ptr<DecodePipeline> pipeline)
{
    askProgress(pipeline.get());
    const Outcome outcome = pipeline->play();
    // Taking lock_ waits out a percent() call in progress, so the pipeline can then be destroyed
    // on return.
    askProgress(nullptr);
    if (outcome == Outcome::Done)
        keep(pipeline->channel1(), pipeline->channel2(), pipeline->maximum());
    return resultOf(outcome, *pipeline);
}

void waveformLoaderHandle::countProgress(int64_t total)
{
    done_ = 0;
    total_ = total;
    // Set last, so a poll that sees Counting finds the new total and a reset counter.
    progress_ = Progress::Counting;
}

void waveformLoaderHandle::askProgress(DecodePipeline* pipeline)
{
    std::lock_guard<std::mutex> guard(lock_);
    whole_ = pipeline;
    // A null pointer leaves the mode as it is; a poll while Asking then gets base_ alone.
    if (pipeline)
        progress_ = Progress::Asking;
}

void waveformLoaderHandle::restartProgress()
{
    // Progress is still Counting at this point, so this takes the share the segments had reached.
    base_ = getState();
}

int32_t waveformLoaderHandle::getState()
{
    switch (progress_.load()) {
    case Progress::Idle:
        break;
    case Progress::Counting: {
        const int64_t total = total_;
        // The total is read once and checked, which rules out a division by zero; 3000 of 12000
        // gives 25.
        if (total > 0)
            return int32_t(std::min<int64_t>(100, std::max<int64_t>(0, done_) * 100 / total));
        break;
    }
    case Progress::Asking: {
        int32_t percent = 0;
        {
            // Held across the call, so the pipeline cannot be withdrawn and destroyed while it
            // answers.
            std::lock_guard<std::mutex> guard(lock_);
            if (whole_)
                percent = whole_->percent();
        }
        const int32_t base = base_;
        // The new pass fills only what is left: from a base of 40, a pipeline at 50 percent shows
        // 40 + 60 * 50 / 100 = 70.
        return base + (100 - base) * percent / 100;
    }
    }
    return 0;
}

void waveformLoaderHandle::kill()
{
    PEAKRA_TRACE("KILL");
    // Returns without waiting for the load to end. The switch stays thrown, so a load started
    // afterwards also returns PEAKRA_OK.
    stop_.stop();
}

void waveformLoaderHandle::getWavedata(const PeakraSink* channel1, const PeakraSink* channel2,
                                       int32_t* maximum) const
{
    PEAKRA_TRACE("Vector-Pointer: %p %p => %p %p", static_cast<const void*>(&channel1_),
                 static_cast<const void*>(&channel2_), static_cast<const void*>(channel1),
                 static_cast<const void*>(channel2));
    // An empty channel is skipped, so a mono file makes no append call for channel 2.
    if (channel1 && channel1->append && !channel1_.empty())
        channel1->append(channel1->context, channel1_.data(), channel1_.size());
    // Channel 2 never runs longer than channel 1.
    const size_t secondCount = std::min(channel2_.size(), channel1_.size());
    if (channel2 && channel2->append && secondCount > 0)
        channel2->append(channel2->context, channel2_.data(), secondCount);
    if (maximum)
        *maximum = maximum_;
}
