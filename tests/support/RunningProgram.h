// The built program run as a child process on the test's display, from a
// folder of its own, with a home, a configuration, a cache and a state
// folder (where its log is) of its own. Its standard error goes to a
// file of the folder; a toolkit fault there (a drawing failure, a critical
// message) fails the test when the object goes.
#pragma once

#include "TestSupport.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace mireltest {

// The sanitizers' settings of this process (ASAN_*, UBSAN_*, LSAN_*), as
// "NAME=value" entries: a child started with an environment of its own gets
// them too, so that a sanitizer build reports the child's faults the same way.
std::vector<std::string> sanitizerEnvironment();

class RunningProgram {
public:
    // Copies the program into the folder's "bin"; makes "home" and
    // "cfg/Mirel" (the preference folder).
    RunningProgram(const TempDir& dir, const wxString& program);
    // Starts the program with the given command (an installed program, say,
    // run as another user through setpriv) and makes the same folders.
    RunningProgram(const TempDir& dir, std::vector<std::string> command);
    // Ends the program if it still runs.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // A file copied into the program's folder (a library it loads from there).
    void putBeside(const wxString& file);
    // An environment variable for the next start, in place of any value it had.
    void setEnv(const std::string& name, const std::string& value);

    bool start(std::vector<std::string> args = {});
    // The visible window of the program whose title matches the regular
    // expression (xdotool's), 0 when none appears in time. The default time
    // is generous: a loaded machine (or a sanitizer build) starts slowly.
    // The main window is titled "Mirel" until a recording loads, then with
    // its times and name before "Mirel v<version>": a recording named on the
    // command line can retitle it before it is first found.
    unsigned long waitForWindow(const std::string& title = "^Mirel$| Mirel v[0-9]", int timeoutMs = 30000);
    // Asks the window to close, as a window manager's close button does.
    static void closeWindow(unsigned long window);
    // The exit status, or -1 when the program has not ended in time.
    int waitForExit(int timeoutMs = 30000);
    // Starts, waits for the window, lets something happen, closes and waits.
    void startAndClose(std::vector<std::string> args = {},
                       const std::function<void(unsigned long)>& whileShown = {});

    // What the program has written to its standard error so far.
    std::string standardError() const;

    // A path below the test's folder, in UTF-8.
    std::string path(const char* name) const;
    pid_t pid() const { return pid_; }

private:
    void makeFolders();

    const TempDir& dir_;
    std::vector<std::string> command_;
    std::vector<std::string> env_;
    pid_t pid_ = 0;
};

}  // namespace mireltest
