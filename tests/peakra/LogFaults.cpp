// A warning or critical message in GLib's log fails the running test, in
// whatever domain it comes (GStreamer, GStreamer-Audio, GLib-GObject, ...):
// the library runs inside the program, so what it provokes lands on the
// program's standard error.
#include "LogFaults.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

std::atomic<const char*> expected {nullptr};

// GStreamer's own races that no caller provokes or can avoid: on a busy
// machine decodebin's new source pad can get the demuxer's caps before the
// stream-start it stores for it; the data that follows is unaffected (the
// test's values still hold).
bool gstreamersOwnRace(const std::string& domain, const std::string& message)
{
    return domain == "GStreamer" &&
           message.find("Sticky event misordering, got 'caps' before 'stream-start'") != std::string::npos;
}

GLogWriterOutput failOnFaults(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        std::string domain, message;
        for (gsize i = 0; i < count; ++i) {
            if (fields[i].length >= 0)
                continue;  // not a text
            if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
                domain = static_cast<const char*>(fields[i].value);
            else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
                message = static_cast<const char*>(fields[i].value);
        }
        const char* kind = (level & G_LOG_LEVEL_WARNING) ? "-WARNING **: " : "-CRITICAL **: ";
        const char* allowed = expected;
        if ((!allowed || message.find(allowed) == std::string::npos) && !gstreamersOwnRace(domain, message))
            ADD_FAILURE() << "on standard error: " << domain << kind << message;
    }
    return g_log_writer_default(level, fields, count, data);
}

// Before any test, and before GStreamer is set up.
const bool installed = [] {
    g_log_set_writer_func(failOnFaults, nullptr, nullptr);
    return true;
}();

}  // namespace

namespace peakratest {

ExpectedLogMessage::ExpectedLogMessage(const char* text)
{
    expected = text;
}

ExpectedLogMessage::~ExpectedLogMessage()
{
    expected = nullptr;
}

}  // namespace peakratest
