// The whole program at start-up: an update is offered, the user says Yes,
// the verified installer starts and the program ends before its main window
// without writing its preference files.
#include "TestHttpServer.h"
#include "UpdateFixtures.h"
#include "support/RunningProgram.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

namespace {

using mireltest::commandOutput;

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Clicks the Yes button of the program's question box (No left, Yes right).
// A click that left the box standing (a window manager still placing it) is
// made again.
bool answerYes(pid_t pid)
{
    bool clicked = false;
    for (wxStopWatch watch; watch.Time() < 10000; wxMilliSleep(100)) {
        const std::string found =
            commandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) + " --name '^Question$'");
        if (found.empty()) {
            if (clicked)
                return true;
            continue;
        }
        const std::string window = found.substr(0, found.find('\n'));
        int width = 0, height = 0;
        const std::string geometry = commandOutput("xdotool getwindowgeometry --shell " + window);
        if (sscanf(geometry.c_str(), "WINDOW=%*d X=%*d Y=%*d WIDTH=%d HEIGHT=%d", &width, &height) != 2)
            return false;
        // Relative to the window: under a window manager the absolute
        // position xdotool gives is off by the frame.
        commandOutput("xdotool mousemove --window " + window + " " + std::to_string(width * 3 / 4) + " " +
            std::to_string(height - 12) + " click 1");
        clicked = true;
        wxMilliSleep(400);
    }
    return clicked;
}

TEST(UpdateStartup, RunningInstallerEndsTheStartBeforeTheMainWindow)
{
    mireltest::TempDir dir;
    SigningKey key;
    TestHttpServer server([&](const std::string& target) {
        if (target.rfind("/?v=", 0) == 0)
            return HttpReply{"200 OK", "NEW VERSION: 5300\n"};
        return HttpReply{"200 OK", key.sign(fakeInstallerBytes())};
    });
    wxFileName::Mkdir(dir.file("bin"));
    wxCopyFile(MIREL_PROGRAM, dir.file("bin/mirel"));
    wxFileName(dir.file("bin/mirel")).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    wxFileName::Mkdir(dir.file("cfg/Mirel"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string prefs = "LANGUAGE=en\r\nUPDATE_SERVER=" + server.address() +
                              "\r\nUPDATE_PUBLIC_KEY=" + utf8(key.publicHex()) + "\r\n";
    ASSERT_TRUE(mireltest::writeBytes(dir.file("cfg/Mirel/prefs.pref"), prefs));

    std::vector<std::string> env = {
        "HOME=" + utf8(dir.path()), "XDG_CONFIG_HOME=" + utf8(dir.file("cfg")), "LANG=C.UTF-8",
        "NO_AT_BRIDGE=1", std::string("DISPLAY=") + getenv("DISPLAY"),
        "MIREL_FAKE_INSTALLER_OUT=" + utf8(dir.file("arguments.txt")),
    };
    for (const std::string& variable : mireltest::sanitizerEnvironment())
        env.push_back(variable);
    std::string program = utf8(dir.file("bin/mirel"));
    std::vector<char*> argv = {program.data(), nullptr}, envp;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);

    const bool answered = answerYes(pid);
    int status = -1;
    for (wxStopWatch watch; watch.Time() < 15000 && waitpid(pid, &status, WNOHANG) != pid;)
        wxMilliSleep(50);
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(answered) << "the question did not appear";
    EXPECT_TRUE(WIFEXITED(status)) << "the program did not end";
    // The program tells the server the version its build defines.
    EXPECT_EQ(server.targets(), (std::vector<std::string>{std::string("/?v=") + MIREL_VERSION, "/?u=5300"}));

    ASSERT_TRUE(wxFileExists(dir.file("arguments.txt.pid")));
    kill(std::stoi(mireltest::readBytes(dir.file("arguments.txt.pid"))), SIGTERM);
    EXPECT_EQ(mireltest::readBytes(dir.file("arguments.txt")),
              "/S\n/Update\n/D=" + utf8(dir.file("bin")) + "/\n");
    EXPECT_TRUE(wxFileExists(dir.file("cfg/Mirel/update/MirelUpdate.exe")));
    EXPECT_EQ(mireltest::readBytes(dir.file("cfg/Mirel/prefs.pref")), prefs);
    EXPECT_FALSE(wxFileExists(dir.file("cfg/Mirel/hotkeys.pref")));
    const std::string log = mireltest::readBytes(dir.file(".local/state/Mirel/log.txt"));
    EXPECT_NE(log.find("NEW VERSION AVAILABLE"), std::string::npos) << log;
    EXPECT_EQ(log.rfind("UPDATE-CHECK PASSED\n"), log.size() - 20) << log;
    EXPECT_EQ(log.find("OnExit"), std::string::npos) << log;
}

// An update server that answers a byte a second would hold the start-up
// for minutes: the check's deadline lets the main window come in time.
TEST(UpdateStartup, TricklingServerDelaysTheWindowOnlyUntilTheDeadline)
{
    mireltest::TempDir dir;
    TestHttpServer server([](const std::string&) {
        HttpReply reply{"200 OK", "You have the newest version"};
        reply.headByteMs = 1000;
        return reply;
    });
    mireltest::RunningProgram program(dir, MIREL_PROGRAM);
    ASSERT_TRUE(mireltest::writeBytes(dir.file("cfg/Mirel/prefs.pref"),
                                      "LANGUAGE=en\r\nUPDATE_SERVER=" + server.address() + "\r\n"));
    wxStopWatch watch;
    program.startAndClose();
    EXPECT_FALSE(server.targets().empty()) << "the check was made";
    EXPECT_LT(watch.Time(), 28000);
}

}  // namespace
