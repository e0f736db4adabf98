// One GStreamer pipeline over a media file's first audio stream:
// uridecodebin (audio only) -> audioconvert -> appsink, reduced to peaks
// buffer by buffer as it arrives. It decodes the whole file, or, for a
// decode in segments, one stretch of it: the frames from `first` to `end`
// counted as a single pass over the file counts them.
#pragma once

#include "peakra/PeakReducer.h"
#include "peakra/ShiftableBlocks.h"
#include "peakra/StopSwitch.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _GstElement GstElement;
typedef struct _GstPad GstPad;
typedef struct _GstAppSink GstAppSink;
typedef struct _GstBin GstBin;
typedef struct _GstMessage GstMessage;
typedef struct _GstPadProbeInfo GstPadProbeInfo;

struct StreamFormat {
    int channels = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    int rate = 0;
    bool operator==(const StreamFormat& o) const
    {
        return channels == o.channels && bitsPerSample == o.bitsPerSample &&
               blockAlign == o.blockAlign && rate == o.rate;
    }
    bool operator!=(const StreamFormat& o) const { return !(*this == o); }
};

// What a prerolled pipeline knows of its stream.
struct StreamFacts {
    bool known = false;
    StreamFormat format;
    int64_t durationNs = -1;  // -1: unknown
    bool seekable = false;
    int64_t firstFrame = 0;  // time stamp of the first sample, in frames
    // Where the stream's first segment ends it, in nanoseconds (-1: at its
    // last sample).
    int64_t segmentStopNs = -1;
    // What an accurate seek costs per frame of its position, as a share of
    // decoding a frame (0: next to nothing).
    double seekCost = 0;
    // The stream is MPEG audio that its parser reads as bare bytes, with
    // no time stamps from a container (a raw MP3 file, say).
    bool mpegAudio = false;
    // True time over time stamp. MP3's parser stamps each frame with the
    // last frame's stamp plus a frame's duration cut to whole nanoseconds,
    // so at 44.1 kHz its stamps fall behind by some 6 frames an hour; a
    // seeked segment that counted from them would land ever further off.
    double stampScale = 1;
};

class DecodePipeline : public StopSwitch::Member {
public:
    enum class Outcome {
        Done,     // decoded to the end of the file or of its stretch
        Failed,   // an error: see errorCode
        NoAudio,  // the file has no audio stream
        Stopped,  // the switch was thrown
        Short     // the stretch could not be decoded as asked (see a single pass)
    };

    // Frames fed to the reducer are added to framesDone, if given.
    explicit DecodePipeline(std::atomic<int64_t>* framesDone = nullptr);
    ~DecodePipeline();
    DecodePipeline(const DecodePipeline&) = delete;
    DecodePipeline& operator=(const DecodePipeline&) = delete;

    // Builds the pipeline and joins the switch until the pipeline is shut.
    // Failed (PEAKRA_ERROR_PIPELINE), or Stopped when the switch was
    // already thrown (then nothing runs).
    Outcome build(const char* uri, StopSwitch& stop);
    // Pauses until the first audio buffer waits at the sink. Done also when
    // that takes too long or the stream cannot preroll (facts unknown then).
    Outcome preroll();
    const StreamFacts& facts() const { return facts_; }

    // Decodes one stretch of the file for a decode in segments: the file's
    // frames start to end (end -1: to the end of the file) go into blocks
    // that close once the stretch's shift is known, and the frames within
    // `window` of start and of end, in the decoder's own numbering, are kept
    // as they are for matching the neighbours. Unseeked, the decoder counts
    // from the file's first frame.
    struct Stretch {
        int64_t start = 0;
        int64_t end = -1;
        int64_t expectedShift = 0;
        int tolerance = 0;
        int64_t window = 0;
        int framesPerBlock = 1;
    };
    void keepStretch(const Stretch& stretch);
    // The same after an accurate seek to `warmup` frames before the first
    // frame needed, counting the frames from the time stamps less the
    // single pass's first frame; a stretch open to the end ends where the
    // single pass ends. Short: the seek was refused or did not settle.
    Outcome seekToStretch(const Stretch& stretch, int64_t warmup, const StreamFacts& single);

    // Plays until the end, an error, or a stop; then the pipeline is shut.
    Outcome play();
    // The load's result for Failed and NoAudio.
    int32_t errorCode() const { return errorCode_; }
    // Whether decoding reached the stretch before it ended.
    bool reachedRange() const { return reachedRange_; }

    // Progress of a whole-file decode: position over duration, 0 to 100.
    int32_t percent();
    void stop() override;

    // What a whole-file decode gave.
    std::vector<int32_t>& channel1() { return channel1_; }
    std::vector<int32_t>& channel2() { return channel2_; }
    int32_t maximum() const { return reducer_.maximum(); }
    const StreamFormat& format() const { return format_; }

    // What a stretch gave: its blocks (null if no audio came), and the raw
    // frames of its windows at start (head) and at end (tail).
    const ShiftableBlocks* blocks() const { return blocks_.get(); }
    const std::vector<uint8_t>& head() const { return head_; }
    const std::vector<uint8_t>& tail() const { return tail_; }
    bool headComplete() const { return headComplete_; }
    bool tailComplete() const { return tailComplete_; }
    // Called on a streaming thread once the head is complete.
    void onHeadComplete(std::function<void()> callback) { onHead_ = std::move(callback); }

private:
    Outcome waitFor(int messageTypes, int64_t timeoutNs, GstMessage** found);
    Outcome failedStart();
    void readFacts();
    void close();
    void tapAudio(GstPad* pad);
    void discardStream(GstPad* pad);
    int onSample(GstAppSink* sink);
    bool takeFormat(const void* caps);
    void skipLeading(const uint8_t*& data, size_t& size);
    void startStretch();
    void feedStretch(const uint8_t* bytes, size_t size);
    void capture(std::vector<uint8_t>& into, int64_t from, int64_t bufferStart,
                 const uint8_t* bytes, int64_t frames);

    void watchSegments(GstPad* pad);
    static void onElementAdded(GstBin* bin, GstBin* child, GstElement* element, void* self);
    static int onSegment(GstPad* pad, GstPadProbeInfo* info, void* self);
    static int onMpg123Input(GstPad* pad, GstPadProbeInfo* info, void* self);
    static int onMpegParserInput(GstPad* pad, GstPadProbeInfo* info, void* self);
    static int onMpegParserCaps(GstPad* pad, GstPadProbeInfo* info, void* self);
    static void onPadAdded(GstElement* decoder, GstPad* pad, void* self);
    static void onNoMorePads(GstElement* decoder, void* self);
    static int onNewSample(GstAppSink* sink, void* self);

    std::mutex binLock_;  // guards bin_ against percent() while it closes
    GstElement* bin_ = nullptr;
    GstElement* converter_ = nullptr;
    GstElement* sink_ = nullptr;
    GstPad* converterInput_ = nullptr;  // the converter's, which the bin holds
    StopSwitch* switch_ = nullptr;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> audioTapped_{false};
    std::atomic<double> seekCost_{0};
    std::atomic<bool> mpegAudio_{false};
    std::atomic<double> parserStampScale_{1};
    double stampScale_ = 1;  // a seeked stretch's, from the single pass
    // The stop of the first segment that reached the converter, and the
    // stop that every segment gets while holdStop_ is set.
    std::atomic<bool> stopSeen_{false};
    std::atomic<int64_t> firstStop_{-1};
    std::atomic<bool> holdStop_{false};
    std::atomic<int64_t> heldStop_{-1};
    // Decoded frames at the stream's start that the decoder was not asked to
    // clip and that are dropped here instead.
    std::atomic<int64_t> leadingSkip_{0};
    std::atomic<int64_t>* framesDone_;
    StreamFacts facts_;
    int32_t errorCode_ = 0;

    // Written on the streaming thread while the pipeline plays, read after.
    PeakReducer reducer_;
    std::vector<int32_t> channel1_;
    std::vector<int32_t> channel2_;
    StreamFormat format_;
    const void* sampleCaps_ = nullptr;
    bool ranged_ = false;
    bool seeked_ = false;
    bool counting_ = false;  // the first buffer's position is known
    Stretch stretch_;
    int64_t baseFrame_ = 0;
    int64_t stopAt_ = -1;   // the decoder's frame after the last one needed
    int64_t position_ = 0;  // the decoder's frame at the start of the next buffer
    std::unique_ptr<ShiftableBlocks> blocks_;
    std::atomic<bool> reachedRange_{false};
    std::atomic<bool> rangeDone_{false};
    std::atomic<bool> unusable_{false};
    std::vector<uint8_t> head_;
    std::vector<uint8_t> tail_;
    std::atomic<bool> headComplete_{false};
    std::atomic<bool> tailComplete_{false};
    std::function<void()> onHead_;
};
