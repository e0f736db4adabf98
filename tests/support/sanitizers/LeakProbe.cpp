// Leaks of our own on purpose, for the sanitizer run to catch: memory from
// GLib's allocator that we lose, and a GStreamer element we never unref.
// Run without an argument, the probe leaks nothing of its own but sets
// GStreamer up and plays a short pipeline, as the program does: what the
// system libraries keep for the whole run must not count as a leak.
#include <glib.h>
#include <gst/gst.h>

#include <cstdio>
#include <cstring>

namespace {

// Where the pointers go: out of reach of the leak checker once cleared.
void* volatile lastAllocation = nullptr;

__attribute__((noinline)) void leakThroughGMalloc()
{
    lastAllocation = g_malloc(100);
    lastAllocation = nullptr;
}

__attribute__((noinline)) void leakThroughForgottenUnref()
{
    GstElement* element = gst_element_factory_make("fakesink", nullptr);
    lastAllocation = gst_object_ref_sink(element);
    lastAllocation = nullptr;  // no gst_object_unref
}

// A pipeline run to its end and released, streaming threads and all.
bool playShortPipeline()
{
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch("audiotestsrc num-buffers=20 ! audioconvert ! fakesink", &error);
    if (!pipeline) {
        std::fprintf(stderr, "no pipeline: %s\n", error ? error->message : "");
        g_clear_error(&error);
        return false;
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                                 GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ended = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end)
        gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ended;
}

}  // namespace

int main(int argc, char** argv)
{
    gst_init(&argc, &argv);
    if (!playShortPipeline())
        return 2;
    const char* leak = argc > 1 ? argv[1] : "";
    if (std::strcmp(leak, "g_malloc") == 0)
        leakThroughGMalloc();
    else if (std::strcmp(leak, "unref") == 0)
        leakThroughForgottenUnref();
    else if (*leak)
        return 2;
    return 0;
}
