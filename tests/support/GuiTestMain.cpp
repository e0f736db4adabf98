// Entry of the test programs with real windows: a plain application object is
// started on the display given by with-display.sh, and the tests run inside it.
// Started any other way (by hand, from a shell on the user's own desktop), the
// program starts itself again under with-display.sh: its tests move the
// pointer and take the keyboard focus, which must not happen on a display
// someone is using.
#include "TestSupport.h"
#include "editor/FileHandlers.h"
#include "playback/PooledThreads.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/log.h>

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override
    {
        // Log messages go to standard error: the toolkit's default target
        // would show them in message boxes that nobody closes.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        // As the program does at its start: the transcript file handlers
        // are global and shared by every editor of the process.
        installFileHandlers();
        return true;
    }
    int OnRun() override
    {
        mireltest::installAssertHandler();
        result = RUN_ALL_TESTS();
        return result;
    }
    int OnExit() override
    {
        // The toolkit still offers what a test copied, and what a mouse
        // selection in a rich-text control put into the primary selection:
        // give both up, so that nothing of them is left over when the process
        // ends (the clipboard's own clean-up at exit frees only the first).
        for (bool primary : {false, true}) {
            wxTheClipboard->UsePrimarySelection(primary);
            if (wxTheClipboard->Open()) {
                wxTheClipboard->Clear();
                wxTheClipboard->Close();
            }
        }
        wxTheClipboard->UsePrimarySelection(false);
        return wxApp::OnExit();
    }
    int result = 1;
};

// Every message of GTK, GDK and GLib passes here on its way to standard error;
// a drawing failure or a critical one fails the running test, so that a window
// left grey by the toolkit cannot pass unseen.
GLogWriterOutput failOnToolkitFault(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    const char* domain = "";
    const char* message = "";
    for (gsize i = 0; i < count; ++i) {
        if (fields[i].length >= 0)
            continue;  // not a text
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
            domain = static_cast<const char*>(fields[i].value);
        else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
            message = static_cast<const char*>(fields[i].value);
    }
    const char* levelName = (level & G_LOG_LEVEL_CRITICAL) ? "CRITICAL" : (level & G_LOG_LEVEL_WARNING) ? "WARNING" : "";
    const std::string line = std::string(domain) + "-" + levelName + " **: " + message;
    const std::string fault = mireltest::toolkitFaultLines(line);
    if (!fault.empty())
        ADD_FAILURE() << "toolkit fault on standard error: " << fault;
    return g_log_writer_default(level, fields, count, data);
}

// True when with-display.sh started this process on its own server.
bool onOwnDisplay()
{
    const char* own = std::getenv("MIREL_TEST_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    return own && display && *own && std::strcmp(own, display) == 0;
}

// Replaces this process by itself under with-display.sh; returns only when
// that cannot be done.
void restartUnderOwnDisplay(const std::vector<char*>& argv)
{
    // This program by its full path, whatever the working folder.
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "%s: cannot find its own path\n", argv[0]);
        return;
    }
    self[length] = '\0';
    std::vector<char*> args{const_cast<char*>(MIREL_WITH_DISPLAY), self};
    args.insert(args.end(), argv.begin() + 1, argv.end());
    args.push_back(nullptr);
    execv(MIREL_WITH_DISPLAY, args.data());
    std::fprintf(stderr,
                 "%s: this GUI test opens windows and moves the pointer, so it runs only on a "
                 "virtual X server of its own; starting it under %s failed (%s). Run it as\n"
                 "  %s %s\n",
                 argv[0], MIREL_WITH_DISPLAY, std::strerror(errno), MIREL_WITH_DISPLAY, argv[0]);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<char*> arguments(argv, argv + argc);  // before gtest takes its flags
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!onOwnDisplay()) {
        restartUnderOwnDisplay(arguments);
        return 2;
    }
    setenv("GDK_BACKEND", "x11", 1);
    keepPooledThreadsUntilExit();  // as the program does
    g_log_set_writer_func(failOnToolkitFault, nullptr, nullptr);
    wxApp::SetInstance(new TestApp);
    return wxEntry(argc, argv);
}
