#include "peakra/waveformLoaderHandle.h"

#include "peakra/ReadAhead.h"
#include "peakra/WavHeader.h"
#include "peakra/trace.h"

#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kBlocksPerSecond = 20;
// Reads big enough to cost few calls, small enough that the reduction finds
// them still in the processor's cache.
constexpr size_t kReadSize = 512 * 1024;
constexpr size_t kHeaderReadSize = 64 * 1024;
const char* const kAbortMessage = "peakra-abort";
const char* const kNoAudioMessage = "peakra-no-audio";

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

}  // namespace

// Everything load made, released on every path out of it.
struct waveformLoaderHandle::Pipeline {
    GstElement* bin = nullptr;
    ~Pipeline()
    {
        if (bin) {
            gst_element_set_state(bin, GST_STATE_NULL);
            gst_object_unref(bin);
        }
    }
};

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
    if (loadStarted_.exchange(true))
        return PEAKRA_ERROR_ARGUMENT;
    reducer_.setTargets(&channel1_, &channel2_);
    reducer_.setBlocksPerSecond(kBlocksPerSecond);
    int32_t direct = PEAKRA_OK;
    if (reducePcmWav(utf8Path, direct))
        return direct;

    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        PEAKRA_TRACE("gst_init_check: %s", error ? error->message : "");
        g_clear_error(&error);
        return PEAKRA_ERROR_INIT;
    }
    gchar* uri = gst_filename_to_uri(utf8Path, &error);
    if (!uri) {
        PEAKRA_TRACE("no URI: %s", error ? error->message : "");
        g_clear_error(&error);
        return PEAKRA_ERROR_CANNOT_PLAY;
    }
    Pipeline pipeline;
    int32_t result = buildPipeline(uri, pipeline);
    g_free(uri);
    if (result != PEAKRA_OK)
        return result;

    if (!publish(pipeline.bin))
        return PEAKRA_OK;  // killed while the pipeline was being built
    result = run(pipeline.bin);
    // Stopping joins the streaming threads: nothing appends after this.
    gst_element_set_state(pipeline.bin, GST_STATE_NULL);
    withdraw();
    maximum_ = reducer_.maximum();
    if (aborted_)
        return PEAKRA_OK;
    if (result != PEAKRA_OK) {
        // Never hand out part of a waveform as if it were whole.
        clear();
        maximum_ = 0;
    }
    return result;
}

int32_t waveformLoaderHandle::buildPipeline(const char* uri, Pipeline& pipeline)
{
    pipeline.bin = gst_pipeline_new("peakra");
    GstElement* decoder = gst_element_factory_make("uridecodebin", nullptr);
    GstElement* converter = gst_element_factory_make("audioconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!pipeline.bin || !decoder || !converter || !sink) {
        PEAKRA_TRACE("missing GStreamer element");
        for (GstElement* element : {decoder, converter, sink}) {
            if (element)
                gst_object_unref(gst_object_ref_sink(element));
        }
        return PEAKRA_ERROR_PIPELINE;
    }
    gst_bin_add_many(GST_BIN(pipeline.bin), decoder, converter, sink, nullptr);

    // Only audio is decoded; other streams are not even exposed.
    GstCaps* audio = gst_caps_from_string("audio/x-raw");
    g_object_set(decoder, "uri", uri, "caps", audio, "expose-all-streams", FALSE, nullptr);
    gst_caps_unref(audio);
    g_signal_connect(decoder, "pad-added", G_CALLBACK(onPadAdded), this);
    g_signal_connect(decoder, "no-more-pads", G_CALLBACK(onNoMorePads), this);
    g_signal_connect(decoder, "autoplug-sort", G_CALLBACK(preferFastDecoders), nullptr);

    // Plain truncation: dither noise would move the means of quiet blocks.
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

    if (!gst_element_link(converter, sink))
        return PEAKRA_ERROR_PIPELINE;
    converter_ = converter;
    bin_ = pipeline.bin;
    return PEAKRA_OK;
}

bool waveformLoaderHandle::reducePcmWav(const char* utf8Path, int32_t& result)
{
    std::FILE* file = std::fopen(utf8Path, "rb");
    if (!file)
        return false;  // the pipeline reports why
    struct stat status {};
    std::vector<uint8_t> buffer(kHeaderReadSize);
    WavHeader header;
    const bool plainPcm =
        fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) &&
        parsePcmWavHeader(buffer.data(), std::fread(buffer.data(), 1, buffer.size(), file),
                          uint64_t(status.st_size), header) &&
        fseeko(file, off_t(header.dataOffset), SEEK_SET) == 0;
    if (!plainPcm) {
        std::fclose(file);
        return false;
    }
    PEAKRA_TRACE("WAVEFORMATEX");
    setFormat(header.channels, header.bitsPerSample, header.blockAlign, header.samplesPerSecond);
    bytesTotal_ = header.dataSize;
    readingDirect_ = true;
    bool failed = false;
    {
        ReadAhead reader(file, header.dataSize, kReadSize);
        const uint8_t* chunk = nullptr;
        size_t size = 0;
        while (!aborted_ && reader.next(chunk, size)) {
            feed(chunk, size);
            bytesDone_ += size;
        }
        failed = reader.failed();
    }
    readingDirect_ = false;
    std::fclose(file);
    PEAKRA_TRACE("PLAYBACK COMPLETED");
    maximum_ = reducer_.maximum();
    result = PEAKRA_OK;
    if (failed && !aborted_) {
        PEAKRA_TRACE("read error");
        clear();
        maximum_ = 0;
        result = PEAKRA_ERROR_CANNOT_PLAY;
    }
    return true;
}

void waveformLoaderHandle::setFormat(int channels, int bitsPerSample, int blockAlign,
                                     int samplesPerSecond)
{
    PEAKRA_TRACE("Kanäle: %d", channels);
    PEAKRA_TRACE("SamplesPerSec: %d", samplesPerSecond);
    PEAKRA_TRACE("BlockAlign: %d", blockAlign);
    PEAKRA_TRACE("Bits per Sample: %d", bitsPerSample);
    reducer_.init(channels, bitsPerSample, blockAlign, samplesPerSecond);
}

void waveformLoaderHandle::feed(const uint8_t* bytes, size_t size)
{
    const bool first = reducer_.framesPerBlock() == 0;
    reducer_.feed(bytes, size);
    if (first)
        PEAKRA_TRACE("SamplesPerSample: %d", reducer_.framesPerBlock());
}

bool waveformLoaderHandle::publish(GstElement* pipeline)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (aborted_)
        return false;
    pipeline_ = pipeline;
    return true;
}

void waveformLoaderHandle::withdraw()
{
    std::lock_guard<std::mutex> guard(lock_);
    pipeline_ = nullptr;
}

int32_t waveformLoaderHandle::run(GstElement* pipeline)
{
    PEAKRA_TRACE("Run");
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The error on the bus tells why; a missing file fails here already.
        PEAKRA_TRACE("CANT RUN");
    } else {
        PEAKRA_TRACE("SUCEEDED");
    }
    GstBus* bus = gst_element_get_bus(pipeline);
    const auto wanted = GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION);
    int32_t result = PEAKRA_OK;
    for (bool waiting = true; waiting && !aborted_;) {
        // The time-out only guards the abort flag; kill also posts a message.
        GstMessage* message = gst_bus_timed_pop_filtered(bus, 50 * GST_MSECOND, wanted);
        if (!message)
            continue;
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
            result = audioTapped_ ? PEAKRA_OK : PEAKRA_ERROR_NO_AUDIO;
            waiting = false;
            break;
        case GST_MESSAGE_ERROR: {
            GError* error = nullptr;
            gchar* detail = nullptr;
            gst_message_parse_error(message, &error, &detail);
            PEAKRA_TRACE("ERROR: %s (%s)", error->message, detail ? detail : "");
            result = audioTapped_ ? PEAKRA_ERROR_CANNOT_PLAY : classifyEarlyError(error);
            g_clear_error(&error);
            g_free(detail);
            waiting = false;
            break;
        }
        default:
            if (isApplication(message, kNoAudioMessage)) {
                PEAKRA_TRACE("no audio stream");
                result = PEAKRA_ERROR_NO_AUDIO;
                waiting = false;
            }
            break;  // kAbortMessage: the loop sees the flag
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    PEAKRA_TRACE("PLAYBACK COMPLETED");
    return result;
}

void waveformLoaderHandle::onPadAdded(GstElement*, GstPad* pad, void* self)
{
    auto* handle = static_cast<waveformLoaderHandle*>(self);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const GstStructure* structure = caps ? gst_caps_get_structure(caps, 0) : nullptr;
    const bool audio = structure && g_str_has_prefix(gst_structure_get_name(structure), "audio/");
    if (caps)
        gst_caps_unref(caps);
    if (audio && !handle->audioTapped_.exchange(true))
        handle->tapAudio(pad);
    else
        handle->discardStream(pad);
}

void waveformLoaderHandle::tapAudio(GstPad* pad)
{
    GstPad* input = gst_element_get_static_pad(converter_, "sink");
    if (gst_pad_link(pad, input) != GST_PAD_LINK_OK)
        PEAKRA_TRACE("cannot link the audio stream");
    gst_object_unref(input);
}

void waveformLoaderHandle::discardStream(GstPad* pad)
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

void waveformLoaderHandle::onNoMorePads(GstElement*, void* self)
{
    auto* handle = static_cast<waveformLoaderHandle*>(self);
    if (!handle->audioTapped_)
        postApplication(handle->bin_, kNoAudioMessage);
}

int waveformLoaderHandle::onNewSample(GstAppSink* sink, void* self)
{
    return static_cast<waveformLoaderHandle*>(self)->onSample(sink);
}

int waveformLoaderHandle::onSample(GstAppSink* sink)
{
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    if (aborted_) {
        gst_sample_unref(sample);
        return GST_FLOW_FLUSHING;
    }
    GstCaps* caps = gst_sample_get_caps(sample);
    if (caps && caps != sampleCaps_) {
        GstAudioInfo info;
        if (gst_audio_info_from_caps(&info, caps)) {
            setFormat(GST_AUDIO_INFO_CHANNELS(&info), GST_AUDIO_INFO_WIDTH(&info),
                      GST_AUDIO_INFO_BPF(&info), GST_AUDIO_INFO_RATE(&info));
        }
        sampleCaps_ = caps;
    }
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        feed(map.data, map.size);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

int32_t waveformLoaderHandle::getState()
{
    if (readingDirect_) {
        const uint64_t total = std::max<uint64_t>(bytesTotal_, 1);
        return int32_t(std::min<uint64_t>(100, bytesDone_ * 100 / total));
    }
    GstElement* pipeline = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (pipeline_)
            pipeline = GST_ELEMENT(gst_object_ref(pipeline_));
    }
    if (!pipeline)
        return 0;
    PEAKRA_LOG("STATE ");
    gint64 position = 0;
    gint64 duration = 0;
    int32_t percent = 0;
    if (gst_element_query_position(pipeline, GST_FORMAT_TIME, &position) &&
        gst_element_query_duration(pipeline, GST_FORMAT_TIME, &duration) && duration > 0 &&
        position > 0) {
        const float factor = float(100.0 / double(duration));
        // An estimated duration (VBR files) may fall short of the position.
        percent = int32_t(std::fmin(100.0f, factor * float(position)));
    }
    gst_object_unref(pipeline);
    return percent;
}

void waveformLoaderHandle::kill()
{
    PEAKRA_TRACE("KILL");
    std::lock_guard<std::mutex> guard(lock_);
    aborted_ = true;
    if (pipeline_)
        postApplication(pipeline_, kAbortMessage);
}

void waveformLoaderHandle::getWavedata(const PeakraSink* channel1, const PeakraSink* channel2,
                                       int32_t* maximum) const
{
    PEAKRA_TRACE("Vector-Pointer: %p %p => %p %p", static_cast<const void*>(&channel1_),
                 static_cast<const void*>(&channel2_), static_cast<const void*>(channel1),
                 static_cast<const void*>(channel2));
    if (channel1 && channel1->append && !channel1_.empty())
        channel1->append(channel1->context, channel1_.data(), channel1_.size());
    // Channel 2 never runs longer than channel 1.
    const size_t secondCount = std::min(channel2_.size(), channel1_.size());
    if (channel2 && channel2->append && secondCount > 0)
        channel2->append(channel2->context, channel2_.data(), secondCount);
    if (maximum)
        *maximum = maximum_;
}
