#include "peakra/DecodePipeline.h"

#include "peakra/peakra.h"
#include "peakra/trace.h"

#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const char* const kStopMessage = "peakra-stop";
const char* const kNoAudioMessage = "peakra-no-audio";
const char* const kRangeDoneMessage = "peakra-range-done";

// Bus waits are sliced so the stop flag is seen even if its message is lost.
constexpr GstClockTime kPollSlice = 50 * GST_MSECOND;
// A stream that takes longer to preroll is decoded in one pass, unplanned.
constexpr GstClockTime kPrerollTimeout = 20 * GST_SECOND;
// After a failed state change, the error that says why comes at once.
constexpr GstClockTime kFailureReportTimeout = 2 * GST_SECOND;
constexpr GstClockTime kNoTimeout = GST_CLOCK_TIME_NONE;

// Parsers whose accurate seek reads every frame from the file's start up to
// the target, and what that costs per frame against decoding one (MP3:
// GStreamer's parser against mpg123, measured on 128 kbit/s files).
struct ScanningParser {
    const char* factory;
    double seekCost;
};
const ScanningParser kScanningParsers[] = {{"mpegaudioparse", 0.06}};

// Decoders to try first when several of one rank could decode a stream: the
// libav MP3 decoder ranks with mpg123 and sorts first by name, yet is about
// half as fast.
const char* const kPreferredDecoders[] = {"mpg123audiodec"};

bool isPreferred(GstElementFactory* factory)
{
    const char* name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
    for (const char* preferred : kPreferredDecoders) {
        if (std::strcmp(name, preferred) == 0)
            return true;
    }
    return false;
}

G_GNUC_BEGIN_IGNORE_DEPRECATIONS
GValueArray* preferFastDecoders(GstElement*, GstPad*, GstCaps*, GValueArray* factories, gpointer)
{
    GValueArray* sorted = g_value_array_new(factories->n_values);
    for (int pass = 0; pass < 2; ++pass) {
        for (guint i = 0; i < factories->n_values; ++i) {
            GValue* value = g_value_array_get_nth(factories, i);
            auto* factory = GST_ELEMENT_FACTORY(g_value_get_object(value));
            if (isPreferred(factory) == (pass == 0))
                g_value_array_append(sorted, value);
        }
    }
    return sorted;
}
G_GNUC_END_IGNORE_DEPRECATIONS

void postApplication(GstElement* element, const char* name)
{
    gst_element_post_message(
        element, gst_message_new_application(GST_OBJECT(element), gst_structure_new_empty(name)));
}

bool isApplication(GstMessage* message, const char* name)
{
    const GstStructure* structure = gst_message_get_structure(message);
    return structure && gst_structure_has_name(structure, name);
}

// An error before any audio stream was found: a file that cannot be read
// or whose type is unknown cannot be played; otherwise the file holds no
// stream we could decode to audio.
int32_t classifyEarlyError(const GError* error)
{
    if (error->domain == GST_RESOURCE_ERROR)
        return PEAKRA_ERROR_CANNOT_PLAY;
    if (error->domain == GST_STREAM_ERROR) {
        switch (error->code) {
        case GST_STREAM_ERROR_TYPE_NOT_FOUND:
        case GST_STREAM_ERROR_WRONG_TYPE:
        case GST_STREAM_ERROR_DECODE:
        case GST_STREAM_ERROR_DEMUX:
        case GST_STREAM_ERROR_FORMAT:
        case GST_STREAM_ERROR_DECRYPT:
            return PEAKRA_ERROR_CANNOT_PLAY;
        default:
            return PEAKRA_ERROR_NO_AUDIO;
        }
    }
    if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN)
        return PEAKRA_ERROR_NO_AUDIO;
    return PEAKRA_ERROR_CANNOT_PLAY;
}

// Samples in one frame of an MPEG audio stream of these caps.
int mpegFrameSamples(GstCaps* caps)
{
    const GstStructure* stream = caps && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    int version = 1, layer = 3;
    if (stream) {
        gst_structure_get_int(stream, "mpegaudioversion", &version);
        gst_structure_get_int(stream, "layer", &layer);
    }
    if (layer == 1)
        return 384;
    return layer == 3 && version != 1 ? 576 : 1152;
}

// The time stamp of a frame, where true time is the stamp times stampScale.
GstClockTime framesToTime(int64_t frames, int rate, double stampScale)
{
    const GstClockTime time =
        gst_util_uint64_scale_round(guint64(std::max<int64_t>(0, frames)), GST_SECOND, guint64(rate));
    return GstClockTime(std::llround(double(time) / stampScale));
}

int64_t timeToFrames(GstClockTime stamp, int rate, double stampScale)
{
    return std::llround(double(stamp) * stampScale * double(rate) / double(GST_SECOND));
}

// How the MPEG audio parser's stamps run against true time: each frame's
// stamp is the last one's plus the frame's duration in whole nanoseconds.
double mpegStampScale(GstCaps* caps)
{
    const GstStructure* stream = caps && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    int rate = 0;
    if (!stream || !gst_structure_get_int(stream, "rate", &rate) || rate <= 0)
        return 1;
    const int samples = mpegFrameSamples(caps);
    const guint64 stamped = gst_util_uint64_scale(GST_SECOND, guint64(samples), guint64(rate));
    return stamped > 0 ? double(GST_SECOND) * samples / rate / double(stamped) : 1;
}

}  // namespace

DecodePipeline::DecodePipeline(std::atomic<int64_t>* framesDone) : framesDone_(framesDone)
{
    reducer_.setTargets(&channel1_, &channel2_);
    reducer_.setBlocksPerSecond(20);
}

DecodePipeline::~DecodePipeline()
{
    close();
}

DecodePipeline::Outcome DecodePipeline::build(const char* uri, StopSwitch& stop)
{
    GstElement* bin = gst_pipeline_new("peakra");
    GstElement* decoder = gst_element_factory_make("uridecodebin", nullptr);
    GstElement* converter = gst_element_factory_make("audioconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!bin || !decoder || !converter || !sink) {
        PEAKRA_TRACE("missing GStreamer element");
        for (GstElement* element : {bin, decoder, converter, sink}) {
            if (element)
                gst_object_unref(gst_object_ref_sink(element));
        }
        errorCode_ = PEAKRA_ERROR_PIPELINE;
        return Outcome::Failed;
    }
    bin_ = bin;
    gst_bin_add_many(GST_BIN(bin), decoder, converter, sink, nullptr);

    // Only audio is decoded; other streams are not even exposed.
    GstCaps* audio = gst_caps_from_string("audio/x-raw");
    g_object_set(decoder, "uri", uri, "caps", audio, "expose-all-streams", FALSE, nullptr);
    gst_caps_unref(audio);
    g_signal_connect(decoder, "pad-added", G_CALLBACK(onPadAdded), this);
    g_signal_connect(decoder, "no-more-pads", G_CALLBACK(onNoMorePads), this);
    g_signal_connect(decoder, "autoplug-sort", G_CALLBACK(preferFastDecoders), nullptr);
    g_signal_connect(bin, "deep-element-added", G_CALLBACK(onElementAdded), this);

    // Plain truncation: dither noise would move the means of quiet blocks,
    // and would differ between two decodes of the same samples.
    gst_util_set_object_arg(G_OBJECT(converter), "dithering", "none");
    gst_util_set_object_arg(G_OBJECT(converter), "noise-shaping", "none");
    // 8- and 16-bit stay as they are; every other width and float become
    // 16-bit, interleaved (some decoders put out planar audio).
    GstCaps* pcm = gst_caps_from_string(
        "audio/x-raw, format=(string){ S16LE, U8 }, layout=(string)interleaved");
    g_object_set(sink, "caps", pcm, "sync", FALSE, "emit-signals", FALSE, nullptr);
    gst_caps_unref(pcm);
    GstAppSinkCallbacks callbacks = {};
    callbacks.new_sample = reinterpret_cast<GstFlowReturn (*)(GstAppSink*, gpointer)>(onNewSample);
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    converter_ = converter;
    sink_ = sink;
    converterInput_ = gst_element_get_static_pad(converter, "sink");
    watchSegments(converterInput_);
    gst_object_unref(converterInput_);  // the converter keeps its pad
    if (!gst_element_link(converter, sink)) {
        errorCode_ = PEAKRA_ERROR_PIPELINE;
        return Outcome::Failed;
    }
    if (!stop.join(this))
        return Outcome::Stopped;  // stopped while it was being built
    switch_ = &stop;
    return Outcome::Done;
}

void DecodePipeline::close()
{
    if (!bin_)
        return;
    // Stopping joins the streaming threads: no callback runs after this.
    gst_element_set_state(bin_, GST_STATE_NULL);
    if (switch_)
        switch_->leave(this);
    switch_ = nullptr;
    GstElement* bin = nullptr;
    {
        std::lock_guard<std::mutex> guard(binLock_);
        std::swap(bin, bin_);
    }
    gst_object_unref(bin);
}

void DecodePipeline::stop()
{
    stopped_ = true;
    if (bin_)
        postApplication(bin_, kStopMessage);
}

// Waits for one of the message types (or an error, the stop, or our own
// messages) for at most the time given; the message found is handed on.
DecodePipeline::Outcome DecodePipeline::waitFor(int messageTypes, int64_t timeoutNs, GstMessage** found)
{
    *found = nullptr;
    GstBus* bus = gst_element_get_bus(bin_);
    const auto wanted = GstMessageType(messageTypes | GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION);
    const gint64 deadline = timeoutNs < 0 ? -1 : g_get_monotonic_time() + timeoutNs / 1000;
    Outcome outcome = Outcome::Done;
    for (;;) {
        if (stopped_) {
            outcome = Outcome::Stopped;
            break;
        }
        GstClockTime slice = kPollSlice;
        if (deadline >= 0) {
            const gint64 left = deadline - g_get_monotonic_time();
            if (left <= 0)
                break;  // timed out: Done with no message
            slice = std::min<GstClockTime>(slice, GstClockTime(left) * 1000);
        }
        GstMessage* message = gst_bus_timed_pop_filtered(bus, slice, wanted);
        if (!message)
            continue;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            GError* error = nullptr;
            gchar* detail = nullptr;
            gst_message_parse_error(message, &error, &detail);
            PEAKRA_TRACE("ERROR: %s (%s)", error->message, detail ? detail : "");
            errorCode_ = audioTapped_ ? PEAKRA_ERROR_CANNOT_PLAY : classifyEarlyError(error);
            g_clear_error(&error);
            g_free(detail);
            gst_message_unref(message);
            outcome = Outcome::Failed;
            break;
        }
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_APPLICATION) {
            const bool noAudio = isApplication(message, kNoAudioMessage);
            const bool rangeDone = isApplication(message, kRangeDoneMessage);
            gst_message_unref(message);
            if (noAudio) {
                PEAKRA_TRACE("no audio stream");
                errorCode_ = PEAKRA_ERROR_NO_AUDIO;
                outcome = Outcome::NoAudio;
                break;
            }
            if (rangeDone && (messageTypes & GST_MESSAGE_EOS))
                break;  // the stretch is complete: as good as the end
            continue;   // the stop message: the loop sees the flag
        }
        // Bins post their own ASYNC_DONE; only the pipeline's counts.
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE &&
            GST_MESSAGE_SRC(message) != GST_OBJECT(bin_)) {
            gst_message_unref(message);
            continue;
        }
        *found = message;
        break;
    }
    gst_object_unref(bus);
    return outcome;
}

// A state change that failed: the error that says why is waited for, but
// not for ever.
DecodePipeline::Outcome DecodePipeline::failedStart()
{
    PEAKRA_TRACE("CANT RUN");
    GstMessage* message = nullptr;
    const Outcome outcome = waitFor(0, kFailureReportTimeout, &message);
    if (message)
        gst_message_unref(message);
    if (outcome == Outcome::Done) {
        errorCode_ = PEAKRA_ERROR_CANNOT_PLAY;  // no word on why
        return Outcome::Failed;
    }
    return outcome;
}

DecodePipeline::Outcome DecodePipeline::preroll()
{
    const GstStateChangeReturn change = gst_element_set_state(bin_, GST_STATE_PAUSED);
    if (change == GST_STATE_CHANGE_FAILURE)
        return failedStart();
    if (change == GST_STATE_CHANGE_NO_PREROLL)
        return Outcome::Done;
    GstMessage* message = nullptr;
    const Outcome outcome =
        waitFor(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_EOS, kPrerollTimeout, &message);
    if (outcome != Outcome::Done)
        return outcome;
    if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE)
        readFacts();
    if (message)
        gst_message_unref(message);
    return Outcome::Done;
}

void DecodePipeline::readFacts()
{
    GstPad* pad = gst_element_get_static_pad(sink_, "sink");
    GstCaps* caps = gst_pad_get_current_caps(pad);
    gst_object_unref(pad);
    GstAudioInfo info;
    const bool haveFormat = caps && gst_audio_info_from_caps(&info, caps);
    if (caps)
        gst_caps_unref(caps);
    if (!haveFormat)
        return;
    facts_.format = {GST_AUDIO_INFO_CHANNELS(&info), GST_AUDIO_INFO_WIDTH(&info),
                     GST_AUDIO_INFO_BPF(&info), GST_AUDIO_INFO_RATE(&info)};
    facts_.seekCost = seekCost_;
    facts_.mpegAudio = mpegAudio_;
    // A container's stamps are its own.
    facts_.stampScale = mpegAudio_ ? parserStampScale_.load() : 1;
    facts_.segmentStopNs = firstStop_;
    gint64 duration = -1;
    if (gst_element_query_duration(bin_, GST_FORMAT_TIME, &duration) && duration > 0)
        facts_.durationNs = duration;
    GstQuery* query = gst_query_new_seeking(GST_FORMAT_TIME);
    if (gst_element_query(bin_, query)) {
        gboolean seekable = FALSE;
        gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
        facts_.seekable = seekable;
    }
    gst_query_unref(query);
    // The waiting sample stays in the stream; only its time stamp is read.
    GstSample* sample = gst_app_sink_try_pull_preroll(GST_APP_SINK(sink_), 0);
    GstBuffer* buffer = sample ? gst_sample_get_buffer(sample) : nullptr;
    if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer) || facts_.format.rate <= 0) {
        if (sample)
            gst_sample_unref(sample);
        return;
    }
    facts_.firstFrame = int64_t(gst_util_uint64_scale_round(GST_BUFFER_PTS(buffer),
                                                            guint64(facts_.format.rate), GST_SECOND));
    gst_sample_unref(sample);
    facts_.known = true;
}

void DecodePipeline::keepStretch(const Stretch& stretch)
{
    ranged_ = true;
    stretch_ = stretch;
}

DecodePipeline::Outcome DecodePipeline::seekToStretch(const Stretch& stretch, int64_t warmup,
                                                      const StreamFacts& single)
{
    keepStretch(stretch);
    seeked_ = true;
    const int64_t baseFrame = single.firstFrame;
    const int rate = single.format.rate;
    baseFrame_ = baseFrame;
    stampScale_ = single.stampScale;
    const int64_t firstNeeded =
        std::min(stretch.start - stretch.window, stretch.start - stretch.expectedShift - stretch.tolerance);
    const GstClockTime start = framesToTime(baseFrame + firstNeeded - warmup, rate, stampScale_);
    // A little beyond the last frame wanted: the count, not the stop, ends it.
    const bool open = stretch.end < 0;
    const int64_t lastNeeded = stretch.end + stretch.window + std::abs(stretch.expectedShift) + stretch.tolerance;
    const GstClockTime stop = open ? 0 : framesToTime(baseFrame + lastNeeded + rate / 4, rate, stampScale_);
    // A seek open to the end gets a stream that ends at the duration
    // (Matroska's demuxer does that), and the decoder drops what lies past
    // it; a single pass runs on to its own first segment's end.
    if (open) {
        heldStop_ = single.segmentStopNs;
        holdStop_ = true;
    }
    // The stream's first frames, held at the sink, go with the flush.
    leadingSkip_ = 0;
    if (!gst_element_seek(bin_, 1.0, GST_FORMAT_TIME,
                          GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                          GST_SEEK_TYPE_SET, gint64(start),
                          open ? GST_SEEK_TYPE_NONE : GST_SEEK_TYPE_SET, open ? -1 : gint64(stop))) {
        PEAKRA_TRACE("seek refused");
        return Outcome::Short;
    }
    GstMessage* message = nullptr;
    const Outcome outcome =
        waitFor(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_EOS, kPrerollTimeout, &message);
    const bool settled = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE;
    if (message)
        gst_message_unref(message);
    if (outcome != Outcome::Done)
        return outcome;
    return settled ? Outcome::Done : Outcome::Short;
}

DecodePipeline::Outcome DecodePipeline::play()
{
    PEAKRA_TRACE("Run");
    Outcome outcome;
    if (gst_element_set_state(bin_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        outcome = failedStart();
    } else {
        PEAKRA_TRACE("SUCEEDED");
        GstMessage* message = nullptr;
        outcome = waitFor(GST_MESSAGE_EOS, kNoTimeout, &message);
        if (message)
            gst_message_unref(message);
        if (outcome == Outcome::Done && !audioTapped_) {
            errorCode_ = PEAKRA_ERROR_NO_AUDIO;
            outcome = Outcome::NoAudio;
        }
    }
    close();
    PEAKRA_TRACE("PLAYBACK COMPLETED");
    if (outcome == Outcome::Done && ranged_) {
        // A stretch that ended before its last frame, or whose samples
        // could not be placed, is no part of a whole.
        const bool complete = stretch_.end < 0 ? reachedRange_.load() : rangeDone_.load();
        if (!complete || unusable_ || !blocks_)
            outcome = Outcome::Short;
    }
    return outcome;
}

int32_t DecodePipeline::percent()
{
    GstElement* bin = nullptr;
    {
        std::lock_guard<std::mutex> guard(binLock_);
        if (bin_)
            bin = GST_ELEMENT(gst_object_ref(bin_));
    }
    if (!bin)
        return 0;
    PEAKRA_LOG("STATE ");
    gint64 position = 0;
    gint64 duration = 0;
    int32_t result = 0;
    if (gst_element_query_position(bin, GST_FORMAT_TIME, &position) &&
        gst_element_query_duration(bin, GST_FORMAT_TIME, &duration) && duration > 0 && position > 0) {
        const float factor = float(100.0 / double(duration));
        // An estimated duration (VBR files) may fall short of the position.
        result = int32_t(std::fmin(100.0f, factor * float(position)));
    }
    gst_object_unref(bin);
    return result;
}

void DecodePipeline::onElementAdded(GstBin*, GstBin*, GstElement* element, void* self)
{
    auto* pipeline = static_cast<DecodePipeline*>(self);
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory)
        return;
    const char* name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
    for (const ScanningParser& parser : kScanningParsers) {
        if (std::strcmp(name, parser.factory) == 0)
            pipeline->seekCost_ = parser.seekCost;
    }
    if (std::strcmp(name, "mpegaudioparse") == 0) {
        if (GstPad* input = gst_element_get_static_pad(element, "sink")) {
            gst_pad_add_probe(input, GST_PAD_PROBE_TYPE_BUFFER,
                              reinterpret_cast<GstPadProbeCallback>(onMpegParserInput), pipeline, nullptr);
            gst_object_unref(input);
        }
        if (GstPad* output = gst_element_get_static_pad(element, "src")) {
            gst_pad_add_probe(output, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
                              reinterpret_cast<GstPadProbeCallback>(onMpegParserCaps), pipeline, nullptr);
            gst_object_unref(output);
        }
    }
    if (std::strcmp(name, "mpg123audiodec") == 0) {
        if (GstPad* input = gst_element_get_static_pad(element, "sink")) {
            gst_pad_add_probe(input, GST_PAD_PROBE_TYPE_BUFFER,
                              reinterpret_cast<GstPadProbeCallback>(onMpg123Input), pipeline, nullptr);
            gst_object_unref(input);
        }
    }
    // Audio parsers and decoders drop what lies past their segment's stop.
    const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    if (klass && std::strstr(klass, "Audio") &&
        (std::strstr(klass, "Decoder") || std::strstr(klass, "Parser"))) {
        if (GstPad* input = gst_element_get_static_pad(element, "sink")) {
            pipeline->watchSegments(input);
            gst_object_unref(input);
        }
    }
}

void DecodePipeline::watchSegments(GstPad* pad)
{
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
                      reinterpret_cast<GstPadProbeCallback>(onSegment), this, nullptr);
}

// The parser asks the decoder to clip the encoder delay of a gapless (LAME)
// header from the first frames. MPEG-2 and 2.5 frames hold 576 samples,
// fewer than LAME's delay of 1,105, so the first one is clipped whole, and
// for it mpg123's element asks for an output buffer of no bytes (a
// GStreamer-Audio-CRITICAL, in every pipeline). Such a frame is decoded
// whole and its samples are dropped here.
int DecodePipeline::onMpg123Input(GstPad* pad, GstPadProbeInfo* info, void* self)
{
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstAudioClippingMeta* clip = buffer ? gst_buffer_get_audio_clipping_meta(buffer) : nullptr;
    // The header's own frame, which decodes to nothing, is passed on as it is.
    if (!clip || clip->format != GST_FORMAT_DEFAULT || clip->start == 0 ||
        GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DECODE_ONLY))
        return GST_PAD_PROBE_OK;
    GstCaps* caps = gst_pad_get_current_caps(pad);
    const int frameSamples = mpegFrameSamples(caps);
    if (caps)
        gst_caps_unref(caps);
    if (clip->start < guint64(frameSamples) || clip->end != 0)
        return GST_PAD_PROBE_OK;
    buffer = gst_buffer_make_writable(buffer);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    gst_buffer_remove_meta(buffer, &gst_buffer_get_audio_clipping_meta(buffer)->meta);
    static_cast<DecodePipeline*>(self)->leadingSkip_ += frameSamples;
    return GST_PAD_PROBE_OK;
}

// Bytes without time stamps come from the file itself (or from a tag
// reader before it), not from a container.
int DecodePipeline::onMpegParserInput(GstPad*, GstPadProbeInfo* info, void* self)
{
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    static_cast<DecodePipeline*>(self)->mpegAudio_ = buffer && !GST_BUFFER_PTS_IS_VALID(buffer);
    return GST_PAD_PROBE_REMOVE;
}

int DecodePipeline::onMpegParserCaps(GstPad*, GstPadProbeInfo* info, void* self)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        static_cast<DecodePipeline*>(self)->parserStampScale_ = mpegStampScale(caps);
    }
    return GST_PAD_PROBE_OK;
}

// Notes the stop of the stream's first segment, and sets the stop held.
int DecodePipeline::onSegment(GstPad* pad, GstPadProbeInfo* info, void* self)
{
    auto* pipeline = static_cast<DecodePipeline*>(self);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_SEGMENT)
        return GST_PAD_PROBE_OK;
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    if (segment->format != GST_FORMAT_TIME)
        return GST_PAD_PROBE_OK;
    if (pad == pipeline->converterInput_ && !pipeline->stopSeen_.exchange(true))
        pipeline->firstStop_ = GST_CLOCK_TIME_IS_VALID(segment->stop) ? int64_t(segment->stop) : -1;
    if (!pipeline->holdStop_)
        return GST_PAD_PROBE_OK;
    const int64_t held = pipeline->heldStop_;
    const guint64 stop = held < 0 ? GST_CLOCK_TIME_NONE : guint64(held);
    if (segment->stop == stop || (GST_CLOCK_TIME_IS_VALID(stop) && stop < segment->start))
        return GST_PAD_PROBE_OK;
    GstSegment changed;
    gst_segment_copy_into(segment, &changed);
    changed.stop = stop;
    GstEvent* replacement = gst_event_new_segment(&changed);
    gst_event_set_seqnum(replacement, gst_event_get_seqnum(event));
    gst_event_set_running_time_offset(replacement, gst_event_get_running_time_offset(event));
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = replacement;
    return GST_PAD_PROBE_OK;
}

void DecodePipeline::onPadAdded(GstElement*, GstPad* pad, void* self)
{
    auto* pipeline = static_cast<DecodePipeline*>(self);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const GstStructure* structure = caps ? gst_caps_get_structure(caps, 0) : nullptr;
    const bool audio = structure && g_str_has_prefix(gst_structure_get_name(structure), "audio/");
    if (caps)
        gst_caps_unref(caps);
    if (audio && !pipeline->audioTapped_.exchange(true))
        pipeline->tapAudio(pad);
    else
        pipeline->discardStream(pad);
}

void DecodePipeline::tapAudio(GstPad* pad)
{
    GstPad* input = gst_element_get_static_pad(converter_, "sink");
    if (gst_pad_link(pad, input) != GST_PAD_LINK_OK)
        PEAKRA_TRACE("cannot link the audio stream");
    gst_object_unref(input);
}

void DecodePipeline::discardStream(GstPad* pad)
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (!sink)
        return;
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    gst_bin_add(GST_BIN(bin_), sink);
    gst_element_sync_state_with_parent(sink);
    GstPad* input = gst_element_get_static_pad(sink, "sink");
    gst_pad_link(pad, input);
    gst_object_unref(input);
}

void DecodePipeline::onNoMorePads(GstElement*, void* self)
{
    auto* pipeline = static_cast<DecodePipeline*>(self);
    if (!pipeline->audioTapped_)
        postApplication(pipeline->bin_, kNoAudioMessage);
}

int DecodePipeline::onNewSample(GstAppSink* sink, void* self)
{
    return static_cast<DecodePipeline*>(self)->onSample(sink);
}

// The format of a buffer's caps; a whole-file decode follows a change of
// format, a stretch cannot (its blocks would no longer meet the others').
bool DecodePipeline::takeFormat(const void* caps)
{
    GstAudioInfo info;
    if (!gst_audio_info_from_caps(&info, static_cast<const GstCaps*>(caps)))
        return true;
    const StreamFormat format {GST_AUDIO_INFO_CHANNELS(&info), GST_AUDIO_INFO_WIDTH(&info),
                               GST_AUDIO_INFO_BPF(&info), GST_AUDIO_INFO_RATE(&info)};
    if (ranged_ && format_.rate != 0 && format != format_)
        return false;
    if (format == format_)
        return true;
    traceFormat(format.channels, format.rate, format.blockAlign, format.bitsPerSample);
    format_ = format;
    reducer_.init(format.channels, format.bitsPerSample, format.blockAlign, format.rate);
    return true;
}

int DecodePipeline::onSample(GstAppSink* sink)
{
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    if (stopped_ || rangeDone_ || unusable_) {
        gst_sample_unref(sample);
        return stopped_ ? GST_FLOW_FLUSHING : GST_FLOW_EOS;
    }
    GstCaps* caps = gst_sample_get_caps(sample);
    if (caps && caps != sampleCaps_) {
        sampleCaps_ = caps;
        if (!takeFormat(caps)) {
            PEAKRA_TRACE("format changed within a segment");
            unusable_ = true;
            postApplication(bin_, kRangeDoneMessage);
            gst_sample_unref(sample);
            return GST_FLOW_EOS;
        }
    }
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (ranged_ && !counting_ && buffer) {
        counting_ = true;
        if (seeked_) {
            // Where the seek landed, by its time stamp.
            if (GST_BUFFER_PTS_IS_VALID(buffer) && format_.rate > 0)
                position_ = timeToFrames(GST_BUFFER_PTS(buffer), format_.rate, stampScale_) - baseFrame_;
            else
                unusable_ = true;
        }
        startStretch();
        if (unusable_) {
            PEAKRA_TRACE("a segment's first buffer lies past what it needs");
            postApplication(bin_, kRangeDoneMessage);
            gst_sample_unref(sample);
            return GST_FLOW_EOS;
        }
    }
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const bool first = reducer_.framesPerBlock() == 0;
        const uint8_t* data = map.data;
        size_t size = map.size;
        skipLeading(data, size);
        if (ranged_) {
            feedStretch(data, size);
        } else {
            reducer_.feed(data, size);
            if (framesDone_ && format_.blockAlign > 0)
                *framesDone_ += int64_t(size) / format_.blockAlign;
        }
        if (first && reducer_.framesPerBlock() != 0)
            PEAKRA_TRACE("SamplesPerSample: %d", reducer_.framesPerBlock());
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    if (rangeDone_) {
        postApplication(bin_, kRangeDoneMessage);
        return GST_FLOW_EOS;
    }
    return GST_FLOW_OK;
}

// Passes over the frames at the stream's start that are to be dropped.
void DecodePipeline::skipLeading(const uint8_t*& data, size_t& size)
{
    const int64_t align = format_.blockAlign;
    const int64_t skip = leadingSkip_;
    if (skip <= 0 || align <= 0)
        return;
    const int64_t frames = std::min(skip, int64_t(size) / align);
    leadingSkip_ -= frames;
    data += frames * align;
    size -= size_t(frames * align);
}

// Sets up the stretch's blocks once the format is known.
void DecodePipeline::startStretch()
{
    const Stretch& s = stretch_;
    blocks_ = std::make_unique<ShiftableBlocks>(
        PcmLayout {format_.channels, format_.bitsPerSample, format_.blockAlign}, s.start, s.end,
        s.framesPerBlock, s.expectedShift, s.tolerance);
    const int64_t last = blocks_->lastNeeded();
    stopAt_ = s.end < 0 ? -1 : std::max(s.end + s.window, last);
    // A seek that landed later than the first frame needed would leave a
    // gap (the unseeked first segment has no window before its start).
    const int64_t first = seeked_ ? std::min(s.start - s.window, blocks_->firstNeeded()) : 0;
    if (position_ > first)
        unusable_ = true;
}

// Feeds a buffer to the stretch's blocks and keeps the frames of its
// windows.
void DecodePipeline::feedStretch(const uint8_t* bytes, size_t size)
{
    const int64_t align = format_.blockAlign;
    if (align <= 0)
        return;
    const int64_t frames = int64_t(size) / align;
    const int64_t start = position_;
    position_ = start + frames;
    blocks_->feed(start, bytes, frames);
    const Stretch& s = stretch_;
    if (framesDone_) {
        const int64_t from = std::max(start, s.start - s.expectedShift);
        const int64_t to = s.end < 0 ? position_ : std::min(position_, s.end - s.expectedShift);
        if (to > from)
            *framesDone_ += to - from;
    }
    if (position_ > s.start - s.expectedShift)
        reachedRange_ = true;
    const size_t windowBytes = size_t(2 * s.window * align);
    if (!headComplete_ && seeked_) {
        capture(head_, s.start - s.window, start, bytes, frames);
        if (head_.size() >= windowBytes) {
            headComplete_ = true;
            if (onHead_)
                onHead_();
        }
    }
    if (s.end >= 0 && !tailComplete_) {
        capture(tail_, s.end - s.window, start, bytes, frames);
        tailComplete_ = tail_.size() >= windowBytes;
    }
    if (stopAt_ >= 0 && position_ >= stopAt_)
        rangeDone_ = true;
}

// Appends the buffer's frames that fall in the window from `from` on.
void DecodePipeline::capture(std::vector<uint8_t>& into, int64_t from, int64_t bufferStart,
                             const uint8_t* bytes, int64_t frames)
{
    const int64_t align = format_.blockAlign;
    const int64_t begin = std::max(bufferStart, from + int64_t(into.size()) / align);
    const int64_t end = std::min(bufferStart + frames, from + 2 * stretch_.window);
    if (end > begin)
        into.insert(into.end(), bytes + (begin - bufferStart) * align, bytes + (end - bufferStart) * align);
}
