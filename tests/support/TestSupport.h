// Shared helpers of the test programs.
#pragma once

#include <functional>
#include <string>
#include <wx/string.h>

namespace mireltest {

// Deadlines of the steps that take seconds in a normal build are this many
// times longer in a sanitizer build, which runs several times slower.
#ifdef MIREL_SANITIZED_TESTS
constexpr int slowBuildFactor = 8;
#else
constexpr int slowBuildFactor = 1;
#endif

// Makes every toolkit assertion fail the running test instead of opening a
// dialog that would hang an unattended run.
void installAssertHandler();

// A fresh folder below the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const wxString& path() const { return path_; }
    wxString file(const wxString& name) const;

private:
    wxString path_;
};

// Runs the GUI event loop until the condition holds or the time is up (by
// default a deadline that a loaded machine meets too);
// returns whether the condition held.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 15000);

// Whether the test display has a window manager (with-display.sh starts one
// unless MIREL_TEST_WM is set empty).
bool underWindowManager();

// Runs the GUI event loop for about the given time.
void pumpFor(int ms);

// What a shell command prints on its standard output ("" when it cannot run).
std::string commandOutput(const std::string& command);

// Reads or writes a whole file as bytes.
std::string readBytes(const wxString& path);
bool writeBytes(const wxString& path, const std::string& bytes);

// A text as UTF-8 bytes, for comparisons that print readably.
std::string utf8(const wxString& text);

// Sets a file's times back by the given seconds; false when it cannot.
bool ageFile(const wxString& path, int seconds);
// A process id that no process has now: a child that has ended.
int endedProcessId();

// The lines of a program's standard error that tell of a toolkit fault: a
// drawing failure (after which GTK leaves the window grey), a widget given
// less room than its minimum, or a critical message of any domain (GTK, GDK,
// GLib, GStreamer, or none). "" when there are none.
std::string toolkitFaultLines(const std::string& standardError);

}  // namespace mireltest
