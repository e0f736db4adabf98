/*
 * Helpers for the test programs: pumping the event loop, temporary folders, files, shell commands
 * and spotting toolkit faults. pumpUntil is the core of all waiting here, and pumpFor is a
 * pumpUntil whose condition is elapsed time. toolkitFaultLines works on plain text, so it serves
 * both a child's collected output and single messages caught inside the test process.
 */
#include "TestSupport.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mireltest {

namespace {

void failOnAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg)
{
    // Reported at the toolkit's own file and line. The failure is not fatal, so the test carries
    // on after the assertion.
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion in " << func.utf8_str().data() << ": "
        << cond.utf8_str().data() << " " << msg.utf8_str().data();
}

}  // namespace

void installAssertHandler()
{
    wxSetAssertHandler(failOnAssert);
}

TempDir::TempDir()
{
    wxString base = wxFileName::GetTempDir() + "/mirel-test-XXXXXX";
    std::string tmpl(base.utf8_str().data());
    // mkdtemp replaces the XXXXXX in place, so it needs a writable copy.
    char* made = mkdtemp(tmpl.data());
    if (made)
        path_ = wxString::FromUTF8(made);
    EXPECT_FALSE(path_.empty()) << "could not make a temporary folder";
}

TempDir::~TempDir()
{
    // Empty when the folder could not be made; there is then nothing to remove.
    if (!path_.empty())
        wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
}

wxString TempDir::file(const wxString& name) const
{
    return path_ + "/" + name;
}

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    wxStopWatch watch;
    // The condition comes before the clock, so one that already holds succeeds even with a timeout
    // of 0.
    while (!condition()) {
        if (watch.Time() > timeoutMs)
            return false;
        // With true, a call made while the application is already yielding is ignored instead of
        // raising an assertion.
        if (wxTheApp)
            wxTheApp->Yield(true);
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop)
            while (loop->Pending())
                loop->Dispatch();
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        // Keeps the wait from using a whole processor; the condition is looked at again about
        // every 5 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool underWindowManager()
{
    const char* wm = std::getenv("MIREL_TEST_WM");
    return wm && *wm;
}

void pumpFor(int ms)
{
    wxStopWatch watch;
    // The extra second keeps the timeout behind the condition: for 200 ms the condition holds at
    // 200, the timeout only after 1200.
    pumpUntil([&] { return watch.Time() >= ms; }, ms + 1000);
}

std::string commandOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        out.append(chunk, got);
    ::pclose(pipe);
    return out;
}

std::string readBytes(const wxString& path)
{
    std::ifstream in(path.utf8_str().data(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool writeBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_str().data(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

bool ageFile(const wxString& path, int seconds)
{
    timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    // Access and modification time both move back: with 3600 the file looks an hour old.
    times[1] = times[0];
    return ::utimes(path.fn_str(), times) == 0;
}

int endedProcessId()
{
    // The child leaves by _exit, which skips the exit handlers and stream buffers it inherited
    // from the test. Waiting for it removes its process entry, which would otherwise keep the id
    // in use.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

std::string toolkitFaultLines(const std::string& standardError)
{
    std::string faults;
    std::istringstream lines(standardError);
    auto has = [](const std::string& line, const char* part) { return line.find(part) != std::string::npos; };
    for (std::string line; std::getline(lines, line);) {
        // A critical of any domain, or of none ("** (mirel:12): CRITICAL").
        const bool critical = has(line, "CRITICAL **");
        // Unlike a critical, a warning counts only together with one of the texts below:
        // "Gtk-WARNING **: drawing failure" is kept, while a "Gtk-WARNING **" about a theme is
        // dropped.
        const bool warning = has(line, "-WARNING **");
        const bool drawingFailure = warning && has(line, "drawing failure");
        // A widget given less room than it needs draws cut or not at all.
        const bool tooSmall = warning && (has(line, "Negative content") || has(line, "attempt to allocate")
                                          || has(line, "Allocating size"));
        if (critical || drawingFailure || tooSmall)
            faults += line + "\n";
    }
    return faults;
}

}  // namespace mireltest
