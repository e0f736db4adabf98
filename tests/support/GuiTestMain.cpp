// Entry of the test programs with real windows: a plain application object is
// started on the display given by with-display.sh, and the tests run inside it.
// Started any other way (by hand, from a shell on the user's own desktop), the
// program starts itself again under with-display.sh: its tests move the
// pointer and take the keyboard focus, which must not happen on a display
// someone is using.
#include "TestSupport.h"
#include "editor/FileHandlers.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>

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
    int result = 1;
};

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
    wxApp::SetInstance(new TestApp);
    return wxEntry(argc, argv);
}
