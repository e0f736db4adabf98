/*
 * Finds out what a media file holds by checks that run from cheap to costly: the file system
 * first, then GStreamer's set-up, then the discoverer and its stream lists. The first check that
 * fails fills in error and problem and returns, so playable turns true only at the very end. One
 * such run can be started ahead on a worker thread; its path and future sit in a single slot
 * behind a mutex until a probe of the same path takes them. A probe of another path leaves the
 * slot alone and reads its file on the calling thread.
 */
#include "playback/MediaProbe.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <chrono>
#include <future>
#include <limits>
#include <memory>
#include <mutex>

namespace {

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const
    {
        if (p)
            Free(p);
    }
};
// The deleter's template parameter wants a function taking the exact pointer type, while
// g_object_unref takes a gpointer; these two wrappers bridge that.
void unrefObject(GstDiscoverer* p) { g_object_unref(p); }
void unrefInfo(GstDiscovererInfo* p) { g_object_unref(p); }
using DiscovererPtr = std::unique_ptr<GstDiscoverer, Freer<GstDiscoverer, unrefObject>>;
using InfoPtr = std::unique_ptr<GstDiscovererInfo, Freer<GstDiscovererInfo, unrefInfo>>;

// An unknown time becomes 0, and a length beyond about 24.8 days is held at the int32 maximum
// instead of turning negative. The rest is rounded down: 1,999,999 ns gives 1 ms.
int32_t toMs(GstClockTime ns)
{
    if (!GST_CLOCK_TIME_IS_VALID(ns))
        return 0;
    const guint64 ms = ns / GST_MSECOND;
    return ms > static_cast<guint64>(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(ms);
}

// The file's own faults, which the discoverer would only call "not found".
wxString fileProblem(const wxString& path, MediaProblem& problem)
{
    if (path.empty()) {
        problem = MediaProblem::noFile;
        return "no file given";
    }
    if (!wxFileName::FileExists(path)) {
        const bool folder = wxFileName::DirExists(path);
        problem = folder ? MediaProblem::folder : MediaProblem::noFile;
        return folder ? "it is a folder, not a file" : "the file does not exist";
    }
    if (!wxFileName::IsFileReadable(path)) {
        problem = MediaProblem::unreadable;
        return "the file cannot be read (no permission)";
    }
    // A size that cannot be read comes back as wxInvalidSize, not 0, so such a file goes on to the
    // discoverer.
    if (wxFileName::GetSize(path) == 0) {
        problem = MediaProblem::empty;
        return "the file is empty";
    }
    return wxString();
}

MediaProblem problemOf(GstDiscovererResult result)
{
    switch (result) {
    case GST_DISCOVERER_MISSING_PLUGINS: return MediaProblem::noDecoder;
    case GST_DISCOVERER_TIMEOUT: return MediaProblem::tooSlow;
    default: return MediaProblem::notMedia;
    }
}

wxString resultText(GstDiscovererResult result, const GError* error)
{
    switch (result) {
    case GST_DISCOVERER_MISSING_PLUGINS:
        return "no decoder is installed for this format (a codec is missing)";
    case GST_DISCOVERER_TIMEOUT:
        return "reading the file took too long";
    case GST_DISCOVERER_URI_INVALID:
        return "the path cannot be read as a file name";
    default:
        break;
    }
    wxString text = "it is not a playable media file";
    // A failure can come without a GError, so GStreamer's own message is added only when there is
    // one.
    if (error && error->message)
        text << " (" << wxString::FromUTF8(error->message) << ")";
    return text;
}

// Both lists belong to the caller, and freeing them also releases the stream infos inside, so
// width and height are copied out before that. Still images are passed over, and the first moving
// picture ends the search.
void readStreams(GstDiscovererInfo* info, MediaProbe& probe)
{
    GList* audio = gst_discoverer_info_get_audio_streams(info);
    probe.hasAudio = audio != nullptr;
    gst_discoverer_stream_info_list_free(audio);

    GList* video = gst_discoverer_info_get_video_streams(info);
    for (GList* item = video; item; item = item->next) {
        auto* stream = static_cast<GstDiscovererVideoInfo*>(item->data);
        if (gst_discoverer_video_info_is_image(stream))
            continue;
        probe.hasVideo = true;
        probe.videoWidth = static_cast<int>(gst_discoverer_video_info_get_width(stream));
        probe.videoHeight = static_cast<int>(gst_discoverer_video_info_get_height(stream));
        break;
    }
    gst_discoverer_stream_info_list_free(video);
}

MediaProbe probeNow(const wxString& path, int timeoutMs);

// The probe started ahead and the path it reads. A probe that is never taken
// is waited for when the program ends.
std::mutex aheadLock;
wxString aheadPath;
std::future<MediaProbe> ahead;

}  // namespace

void probeMediaAhead(const wxString& path, int timeoutMs)
{
    std::lock_guard<std::mutex> lock(aheadLock);
    if (ahead.valid())
        return;
    aheadPath = path;
    // The async policy forces a thread of its own; the default one could put the work off until
    // get() and gain nothing. The path is copied into the call, so the caller's string may go.
    ahead = std::async(std::launch::async, probeNow, path, timeoutMs);
}

bool probeAheadRunning(const wxString& path)
{
    std::lock_guard<std::mutex> lock(aheadLock);
    // A zero wait only polls. valid() has to be tested first, because waiting on an empty future
    // is undefined.
    return ahead.valid() && aheadPath == path &&
           ahead.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// The future is moved out under the lock but waited for outside it, so the other two functions are
// not held up meanwhile. The move empties the slot: a second probe of the same path reads the file
// anew. A result taken from the slot was read with the time-out given at its start, not with
// timeoutMs.
MediaProbe probeMedia(const wxString& path, int timeoutMs)
{
    std::future<MediaProbe> taken;
    {
        std::lock_guard<std::mutex> lock(aheadLock);
        if (ahead.valid() && aheadPath == path)
            taken = std::move(ahead);
    }
    return taken.valid() ? taken.get() : probeNow(path, timeoutMs);
}

namespace {

MediaProbe probeNow(const wxString& path, int timeoutMs)
{
    MediaProbe probe;
    probe.error = fileProblem(path, probe.problem);
    if (!probe.error.empty())
        return probe;

    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        probe.error = "GStreamer cannot start";
        probe.problem = MediaProblem::notMedia;
        g_clear_error(&error);
        return probe;
    }
    const wxString absolute = wxFileName(path).GetAbsolutePath();
    // The URI is newly allocated and has to be freed on both ways out below, with or without a
    // discoverer.
    gchar* uri = gst_filename_to_uri(absolute.utf8_str().data(), &error);
    if (!uri) {
        probe.error = resultText(GST_DISCOVERER_URI_INVALID, error);
        probe.problem = MediaProblem::notMedia;
        g_clear_error(&error);
        return probe;
    }

    // 5000 ms become 5,000,000,000 ns, more than 32 bits hold, hence the cast before the
    // multiplication.
    DiscovererPtr discoverer(gst_discoverer_new(static_cast<GstClockTime>(timeoutMs) * GST_MSECOND, &error));
    if (!discoverer) {
        probe.error = "GStreamer's discoverer is missing";
        probe.problem = MediaProblem::noDecoder;
        g_clear_error(&error);
        g_free(uri);
        return probe;
    }
    InfoPtr info(gst_discoverer_discover_uri(discoverer.get(), uri, &error));
    g_free(uri);

    // No info at all counts as a plain error and ends as notMedia.
    const GstDiscovererResult result = info ? gst_discoverer_info_get_result(info.get())
                                            : GST_DISCOVERER_ERROR;
    if (result != GST_DISCOVERER_OK) {
        probe.error = resultText(result, error);
        probe.problem = problemOf(result);
        g_clear_error(&error);
        return probe;
    }
    g_clear_error(&error);

    readStreams(info.get(), probe);
    // The discoverer is also content with a lone still picture, which leaves both flags false and
    // is refused here.
    if (!probe.hasAudio && !probe.hasVideo) {
        probe.error = "it holds neither sound nor a moving picture";
        probe.problem = MediaProblem::notMedia;
        return probe;
    }
    // An unknown length gives 0 and does not stop the file from being playable.
    probe.duration = toMs(gst_discoverer_info_get_duration(info.get()));
    probe.playable = true;
    return probe;
}

}  // namespace
