// A pipeline that cannot start and says nothing about why: loadFile must
// give up after a while rather than wait for a word that never comes. The
// test registers, in this process, a source for file URIs whose names end
// in ".stuck" that refuses to pause and posts no message.
#include "LogFaults.h"
#include "PeakraLoader.h"

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace peakratest;

namespace {

struct StuckSource {
    GstElement element;
};

struct StuckSourceClass {
    GstElementClass parent;
};

GType stuckSourceType();

GstStateChangeReturn stuckChangeState(GstElement* element, GstStateChange transition)
{
    if (transition == GST_STATE_CHANGE_READY_TO_PAUSED)
        return GST_STATE_CHANGE_FAILURE;  // silently
    auto* parent = GST_ELEMENT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(element)));
    return parent->change_state(element, transition);
}

GstURIType stuckUriType(GType)
{
    return GST_URI_SRC;
}

const gchar* const* stuckProtocols(GType)
{
    static const gchar* const protocols[] = {"file", nullptr};
    return protocols;
}

gchar* stuckGetUri(GstURIHandler*)
{
    return g_strdup("file:///stuck");
}

gboolean stuckSetUri(GstURIHandler*, const gchar* uri, GError** error)
{
    if (g_str_has_suffix(uri, ".stuck"))
        return TRUE;
    g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_UNSUPPORTED_PROTOCOL, "not stuck");
    return FALSE;  // every other file goes to the usual source
}

void stuckUriInit(gpointer iface, gpointer)
{
    auto* handler = static_cast<GstURIHandlerInterface*>(iface);
    handler->get_type = stuckUriType;
    handler->get_protocols = stuckProtocols;
    handler->get_uri = stuckGetUri;
    handler->set_uri = stuckSetUri;
}

void stuckClassInit(gpointer klass, gpointer)
{
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    element->change_state = stuckChangeState;
    gst_element_class_set_static_metadata(element, "Stuck source", "Source/File",
                                          "Never starts, never says why", "Mirel tests");
}

GType stuckSourceType()
{
    static GType type = [] {
        const GTypeInfo info = {sizeof(StuckSourceClass), nullptr, nullptr, stuckClassInit, nullptr,
                                nullptr, sizeof(StuckSource), 0, nullptr, nullptr};
        const GType t = g_type_register_static(GST_TYPE_ELEMENT, "PeakraTestStuckSource", &info, GTypeFlags(0));
        const GInterfaceInfo uri = {stuckUriInit, nullptr, nullptr};
        g_type_add_interface_static(t, GST_TYPE_URI_HANDLER, &uri);
        return t;
    }();
    return type;
}

TEST_F(PeakraLibrary, APipelineThatCannotStartGivesUp)
{
    ASSERT_TRUE(gst_init_check(nullptr, nullptr, nullptr));
    ASSERT_TRUE(gst_element_register(nullptr, "peakrateststucksrc", GST_RANK_PRIMARY + 100, stuckSourceType()));
    const wxString file = dir.file("never.stuck");
    ASSERT_TRUE(mireltest::writeBytes(file, std::string(4096, 'x')));

    // What the decoding bin says of a source that will not start.
    const ExpectedLogMessage refused("add element stream");
    void* handle = peakra.makeHandle();
    BackgroundLoad load(peakra, handle, file);
    const auto start = std::chrono::steady_clock::now();
    while (!load.done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool gaveUp = load.done();
    peakra.killHandle(handle);  // frees a load still waiting, should it be
    load.join();
    EXPECT_TRUE(gaveUp) << "loadFile still waited after ten seconds";
    EXPECT_EQ(load.result(), gaveUp ? PEAKRA_ERROR_CANNOT_PLAY : PEAKRA_OK);
}

}  // namespace
