/*
 * Runs a program as a child process with a fixed environment, finds its window with xdotool and
 * closes it with a message sent over Xlib. A constructor prepares the folders, command and
 * environment; start spawns from them, so setEnv affects only later starts. The process id links
 * the steps: waitForWindow searches by it, waitForExit clears it once the child is collected, and
 * the destructor kills whatever it still names. The destructor then checks the collected standard
 * error for toolkit faults.
 */
#include "RunningProgram.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mireltest {

namespace {

// GStreamer's plugin registry of the tests' own user: a fresh one would
// make GStreamer scan every plugin again at each start, seconds on a busy
// machine.
std::string gstreamerRegistry()
{
    // Passed on as it stands when set. Otherwise the path is built from the cache folder: with no
    // XDG_CACHE_HOME and HOME=/home/t it is /home/t/.cache/gstreamer-1.0/registry.x86_64.bin.
    if (const char* registry = getenv("GST_REGISTRY_1_0"))
        return registry;
    const char* cache = getenv("XDG_CACHE_HOME");
    const char* home = getenv("HOME");
    const std::string folder = cache && *cache ? std::string(cache) : std::string(home ? home : "/tmp") + "/.cache";
    return folder + "/gstreamer-1.0/registry.x86_64.bin";
}

}  // namespace

std::vector<std::string> sanitizerEnvironment()
{
    std::vector<std::string> passed;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        for (const char* prefix : {"ASAN_", "UBSAN_", "LSAN_"})
            if (variable.rfind(prefix, 0) == 0)
                passed.push_back(variable);
    }
    return passed;
}

RunningProgram::RunningProgram(const TempDir& dir, const wxString& program) : dir_(dir)
{
    wxFileName::Mkdir(dir.file("bin"));
    wxCopyFile(program, dir.file("bin/mirel"));
    wxFileName(dir.file("bin/mirel")).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    // A path with its folder, since posix_spawn does not search PATH for the program.
    command_ = {path("bin/mirel")};
    makeFolders();
}

RunningProgram::RunningProgram(const TempDir& dir, std::vector<std::string> command)
    : dir_(dir), command_(std::move(command))
{
    makeFolders();
}

void RunningProgram::makeFolders()
{
    wxFileName::Mkdir(dir_.file("home"));
    wxFileName::Mkdir(dir_.file("cfg/Mirel"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The child gets this list instead of the test's environment, so a variable it needs must be
    // added here or with setEnv. DISPLAY must be set in the test process, as a string cannot be
    // built from a null pointer.
    env_ = {
        "HOME=" + path("home"), "XDG_CONFIG_HOME=" + path("cfg"), "LANG=C.UTF-8", "NO_AT_BRIDGE=1",
        std::string("DISPLAY=") + getenv("DISPLAY"),
        "XDG_CACHE_HOME=" + path("cache"), "XDG_STATE_HOME=" + path("state"),
        "GST_REGISTRY_1_0=" + gstreamerRegistry(),
    };
    for (const std::string& variable : sanitizerEnvironment())
        env_.push_back(variable);
}

RunningProgram::~RunningProgram()
{
    // Zero before a start and after waitForExit has collected the child, so an id the system may
    // have given to another process is not killed.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // Read after the child has gone, so that its last lines are included.
    const std::string errors = standardError();
    std::fputs(errors.c_str(), stderr);  // for the test's log
    const std::string faults = toolkitFaultLines(errors);
    EXPECT_EQ(faults, "") << "the program reported toolkit faults on standard error";
}

void RunningProgram::putBeside(const wxString& file)
{
    wxCopyFile(file, dir_.file("bin/" + wxFileName(file).GetFullName()));
}

void RunningProgram::setEnv(const std::string& name, const std::string& value)
{
    const std::string prefix = name + "=";
    // The prefix includes the equals sign: setting HOME removes "HOME=/a" but keeps "HOMEPAGE=b".
    env_.erase(std::remove_if(env_.begin(), env_.end(),
                              [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; }),
               env_.end());
    env_.push_back(prefix + value);
}

bool RunningProgram::start(std::vector<std::string> args)
{
    std::vector<std::string> env = env_;
    args.insert(args.begin(), command_.begin(), command_.end());
    // These arrays point into the strings of args and env, so neither vector may change before the
    // spawn. Both arrays end with a null pointer, as exec requires.
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // Appended to, so that the lines of every start of the test are kept.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as its descriptor 2; the test's own standard error stays where it was.
    posix_spawn_file_actions_addopen(&actions, 2, path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const bool started = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

std::string RunningProgram::standardError() const
{
    return readBytes(dir_.file("stderr.txt"));
}

unsigned long RunningProgram::waitForWindow(const std::string& title, int timeoutMs)
{
    // With --all a window must match both the process and the title; without it, xdotool accepts
    // either one.
    const std::string search =
        "xdotool search --all --onlyvisible --pid " + std::to_string(pid_) + " --name '" + title + "'";
    // Looked for at least once, also with no time to wait.
    for (wxStopWatch watch;; wxMilliSleep(100)) {
        const std::string out = commandOutput(search);
        // One id is printed per line and stoul stops at the first line break, so
        // "4194307\n4194312" gives 4194307.
        if (!out.empty())
            return std::stoul(out);
        if (watch.Time() >= timeoutMs)
            return 0;
    }
}

void RunningProgram::closeWindow(unsigned long window)
{
    // A connection of its own, closed again below, so this works without a toolkit running in the
    // test.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The window's program receives this as a request and can still ask or clean up before it
    // ends, unlike with a kill.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

int RunningProgram::waitForExit(int timeoutMs)
{
    for (wxStopWatch watch; watch.Time() < timeoutMs; wxMilliSleep(20)) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, which leads to another round.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            // A child ended by a signal gives 128, whichever signal it was, so a crash does not
            // look like exit status 0.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
    }
    return -1;
}

void RunningProgram::startAndClose(std::vector<std::string> args, const std::function<void(unsigned long)>& whileShown)
{
    // A failed ASSERT returns from this function only: the caller goes on, and a child still
    // running is left to the destructor.
    ASSERT_TRUE(start(args));
    const unsigned long window = waitForWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";
    if (whileShown)
        whileShown(window);
    closeWindow(window);
    EXPECT_EQ(waitForExit(), 0);
}

std::string RunningProgram::path(const char* name) const
{
    return std::string(dir_.file(name).utf8_str());
}

}  // namespace mireltest
