// Starts the built program as a child process on the test's display, with a
// configuration folder of its own, closes its window the way a window manager
// does and checks the log and the preference files it leaves.
#include "app/Defaults.h"
#include "app/PreferenceManager.h"
#include "support/RunningProgram.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/stopwatch.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using mireltest::commandOutput;

using mireltest::TempDir;

// The built program in a folder of its own.
class Program : public mireltest::RunningProgram {
public:
    explicit Program(const TempDir& dir) : RunningProgram(dir, MIREL_PROGRAM) {}
    // Any visible window of the program, 0 when none appears in time.
    unsigned long waitForAnyWindow() { return waitForWindow(""); }
};

// The lines of a preference file, each of which must end with CR LF.
std::set<std::string> prefLines(const std::string& bytes)
{
    std::set<std::string> lines;
    size_t begin = 0;
    while (begin < bytes.size()) {
        const size_t end = bytes.find("\r\n", begin);
        EXPECT_NE(end, std::string::npos) << "last line without CR LF";
        if (end == std::string::npos)
            break;
        const std::string line = bytes.substr(begin, end - begin);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone line break in " << line;
        EXPECT_NE(line.find('='), std::string::npos) << line;
        lines.insert(line);
        begin = end + 2;
    }
    return lines;
}

std::set<std::string> keysOf(const std::set<std::string>& lines)
{
    std::set<std::string> keys;
    for (const std::string& line : lines)
        keys.insert(line.substr(0, line.find('=')));
    return keys;
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The keys of the settings' defaults, the preference folder among them:
// what a run that changes nothing leaves in "prefs.pref".
std::set<std::string> defaultSettingKeys(const wxString& prefFolder)
{
    PreferenceManager store("unused");
    store.Add("PREFERENCE_PATH", prefFolder);
    store.Add("CACHE_PATH", "computed");
    addSettingDefaults(store, "/program");
    std::set<std::string> keys;
    for (const auto& entry : store.all())
        keys.insert(std::string(entry.first.utf8_str()));
    return keys;
}

const std::set<std::string> kDefaultBindings = {
    "PLAY_HOTKEY=348", "PLAYPAUSE_HOTKEY=343", "REWIND_HOTKEY=342", "FORWARD_HOTKEY=344",
    "TIMESTAMP_HOTKEY=347", "TIMESTAMP_AREA_HOTKEY=346", "STOP_HOTKEY=341",
    "AUTOTEXTKEY_0=ALT+48", "AUTOTEXTKEY_1=ALT+49", "AUTOTEXTKEY_2=ALT+50", "AUTOTEXTKEY_3=ALT+51",
    "AUTOTEXTKEY_4=ALT+52", "AUTOTEXTKEY_5=ALT+53", "AUTOTEXTKEY_6=ALT+54", "AUTOTEXTKEY_7=ALT+55",
    "AUTOTEXTKEY_8=ALT+56", "AUTOTEXTKEY_9=ALT+57",
    "SAVE_KEY=CTRL+83", "SAVEAS_KEY=CTRL+SHIFT+83", "LOAD_KEY=CTRL+79", "NEW_KEY=CTRL+78",
    "FONTBIGGER_KEY=CTRL+43", "FONTSMALLER_KEY=CTRL+45", "BOLD_KEY=CTRL+66", "ITALIC_KEY=CTRL+73",
    "UNDERLINE_KEY=CTRL+85", "VOLUME_PLUS_KEY=ALT+315", "VOLUME_MINUS_KEY=ALT+317",
    "RATE_PLUS_KEY=ALT+316", "RATE_MINUS_KEY=ALT+314",
};

TEST(Startup, FirstStartWritesBothFilesAndSecondStartLoadsThem)
{
    TempDir dir;
    Program program(dir);
    const std::string prefFolder = program.path("cfg") + "/Mirel";
    // The language is chosen already, so no chooser waits for an answer.
    ASSERT_TRUE(mireltest::writeBytes(prefFolder + "/prefs.pref", "LANGUAGE=en\r\n"));

    program.startAndClose();

    const std::string log = mireltest::readBytes(program.path("state/Mirel/log.txt"));
    EXPECT_TRUE(wxRegEx("^[0-9]{2}:[0-9]{2}:[0-9]{2}: ------------Mirel started-----------------\n")
                    .Matches(wxString::FromUTF8(log)))
        << log;
    const char* exitLines[] = {": => OnExit()\n", ": \tdelete Images\n", ": \tsave Hotkeys\n",
                               ": \tsave Prefs\n", ": \tdelete Prefs\n", ": OnExit() - DONE\n"};
    size_t at = log.find(": => MAINFRAME::ONQUIT()");
    EXPECT_NE(at, std::string::npos) << log;
    for (const char* line : exitLines) {
        at = log.find(line, at);
        EXPECT_NE(at, std::string::npos) << "missing or out of order: " << line << log;
    }

    EXPECT_EQ(prefLines(mireltest::readBytes(prefFolder + "/hotkeys.pref")), kDefaultBindings);
    const std::set<std::string> prefs = prefLines(mireltest::readBytes(prefFolder + "/prefs.pref"));
    EXPECT_EQ(keysOf(prefs), defaultSettingKeys(prefFolder));
    EXPECT_EQ(prefs.size(), keysOf(prefs).size()) << "a key written twice";
    for (const std::string& line :
         {"PREFERENCE_PATH=" + prefFolder, "CACHE_PATH=" + program.path("cache") + "/Mirel",
          "AUTOSAVE_DIR=" + prefFolder + "/autosave", std::string("LANGUAGE=en"),
          std::string("WINDOW_WIDTH=1000"), std::string("WINDOW_HEIGHT=500"), std::string("PROXY="),
          std::string("TIMESTAMP_FORMAT=#HH:MM:SS-m#"), std::string("SPEAKER01_TEXT=Person 1: ")})
        EXPECT_EQ(prefs.count(line), 1u) << line;
    EXPECT_TRUE(wxFileName::DirExists(prefFolder + "/autosave"));
    EXPECT_TRUE(wxFileName::DirExists(prefFolder + "/presets"));

    // Second start: a changed binding, a foreign preference folder, an
    // unusable window width, a proxy and a media file on the command line.
    ASSERT_TRUE(mireltest::writeBytes(prefFolder + "/hotkeys.pref", "STOP_HOTKEY=CTRL+80\r\n"));
    std::string edited = mireltest::readBytes(prefFolder + "/prefs.pref");
    edited += "PREFERENCE_PATH=/somewhere/else\r\nWINDOW_WIDTH=abc\r\nAUTOSAVE_DIR=/removed/folder\r\n";
    ASSERT_TRUE(mireltest::writeBytes(prefFolder + "/prefs.pref", edited));

    // Closed once the player has turned the file down (the load follows the
    // window's first paint).
    // A message says why; it is closed as its close box would.
    program.startAndClose({"-p", "proxy.example:3128", "/tmp/some media.wav"}, [&](unsigned long window) {
        wxStopWatch watch;
        while (mireltest::readBytes(program.path("state/Mirel/log.txt")).find("Cannot play /tmp/some media.wav") ==
                   std::string::npos &&
               watch.Time() < 20000)
            wxMilliSleep(50);
        unsigned long message = 0;
        const std::string search = "xdotool search --all --onlyvisible --pid " + std::to_string(program.pid()) + " --name '.*'";
        for (wxStopWatch shown; !message && shown.Time() < 20000; wxMilliSleep(100)) {
            std::istringstream windows(mireltest::commandOutput(search));
            for (unsigned long id = 0; windows >> id;)
                if (id != window)
                    message = id;
        }
        ASSERT_NE(message, 0u) << "no message about the file that cannot play";
        program.closeWindow(message);
    });

    const std::string log2 = mireltest::readBytes(program.path("state/Mirel/log.txt"));
    EXPECT_EQ(count(log2, ": ------------Mirel started-----------------\n"), 2);
    EXPECT_NE(log2.find(": proxy on the command line: proxy.example:3128\n"), std::string::npos) << log2;

    std::set<std::string> bindings = kDefaultBindings;
    bindings.erase("STOP_HOTKEY=341");
    bindings.insert("STOP_HOTKEY=CTRL+80");
    EXPECT_EQ(prefLines(mireltest::readBytes(prefFolder + "/hotkeys.pref")), bindings);
    const std::set<std::string> prefs2 = prefLines(mireltest::readBytes(prefFolder + "/prefs.pref"));
    EXPECT_EQ(keysOf(prefs2), defaultSettingKeys(prefFolder));
    for (const std::string& line : {"PREFERENCE_PATH=" + prefFolder, std::string("PROXY=proxy.example:3128"),
                                    std::string("WINDOW_WIDTH=1000"), std::string("LANGUAGE=en"),
                                    "AUTOSAVE_DIR=" + prefFolder + "/autosave"})
        EXPECT_EQ(prefs2.count(line), 1u) << line;
    // The command-line file could not play: it is not among the recent media.
    EXPECT_EQ(prefs2.count("LAST_MEDIA_1=/tmp/some media.wav"), 0u);
}

// The log goes to the user's state folder, never beside the program or
// among the settings; where it cannot be opened, to standard error.
TEST(Startup, LogGoesToTheStateFolderOrToStandardError)
{
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "log file not openable" : "state folder usable");
        TempDir dir;
        Program program(dir);
        const std::string prefFolder = program.path("cfg") + "/Mirel";
        ASSERT_TRUE(mireltest::writeBytes(prefFolder + "/prefs.pref", "LANGUAGE=en\r\n"));
        const std::string logFile = program.path("state") + "/Mirel/log.txt";
        // A folder in the place of the log file: it cannot be opened (tests
        // may run as root, for whom no permission is denied).
        if (blocked) {
            ASSERT_TRUE(wxFileName::Mkdir(logFile, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        }

        program.startAndClose();

        const std::string log = blocked ? program.standardError() : mireltest::readBytes(logFile);
        EXPECT_EQ(count(log, ": ------------Mirel started-----------------\n"), 1) << log;
        EXPECT_EQ(count(log, ": OnExit() - DONE\n"), 1) << log;
        EXPECT_FALSE(wxFileName::Exists(program.path("bin/log.txt")));
        EXPECT_FALSE(wxFileName::Exists(prefFolder + "/log.txt"));
    }
}

// Both preference files hold the bytes, which give the program no setting:
// it runs on the defaults, LANGUAGE=NONE among them, so the chooser asks;
// closing it goes on in English, and then the window is closed.
void runOnTheDefaults(Program& program, const wxString& prefFolder, const std::string& bytes)
{
    ASSERT_TRUE(mireltest::writeBytes(prefFolder + "/prefs.pref", bytes));
    ASSERT_TRUE(mireltest::writeBytes(prefFolder + "/hotkeys.pref", bytes));
    ASSERT_TRUE(program.start());
    const unsigned long chooser = program.waitForAnyWindow();
    ASSERT_NE(chooser, 0u) << "the language chooser did not appear";
    program.closeWindow(chooser);
    const unsigned long window = program.waitForWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";
    program.closeWindow(window);
    EXPECT_EQ(program.waitForExit(), 0);
}

// Preference files that exist but cannot be read (bytes in no encoding the
// reader knows): the program runs on the defaults and leaves both files as
// they were at exit, so the settings in them are not lost to the defaults.
TEST(Startup, UnreadablePreferenceFilesAreLeftAsTheyWere)
{
    TempDir dir;
    Program program(dir);
    const wxString prefFolder = wxString::FromUTF8(program.path("cfg")) + "/Mirel";
    const std::string undecodable("\xFF\xFE\x00\xD8L\0=\0x\0\r\0\n\0", 14);
    runOnTheDefaults(program, prefFolder, undecodable);

    EXPECT_EQ(mireltest::readBytes(prefFolder + "/prefs.pref"), undecodable);
    EXPECT_EQ(mireltest::readBytes(prefFolder + "/hotkeys.pref"), undecodable);
    const std::string log = mireltest::readBytes(program.path("state/Mirel/log.txt"));
    EXPECT_NE(log.find(": OnExit() - DONE\n"), std::string::npos) << log;
}

// Counts the preference files the program writes: each safe write renames a
// complete new file onto the name. (The temporary file's creation is watched
// too: the kernel merges a queued event with an equal one that follows it.)
class FileWrites {
public:
    explicit FileWrites(const std::string& folder) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(fd, 0);
        EXPECT_GE(inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    }
    ~FileWrites() { close(fd); }
    // The writes of the named file since the last call.
    int of(const std::string& name)
    {
        alignas(inotify_event) char buffer[16384];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && (event->mask & IN_MOVED_TO))
                    ++writes[event->name];
                at += sizeof(inotify_event) + event->len;
            }
        }
        const int count = writes[name];
        writes[name] = 0;
        return count;
    }

private:
    int fd;
    std::map<std::string, int> writes;
};

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 30000)
{
    for (wxStopWatch watch;; wxMilliSleep(50)) {
        if (condition())
            return true;
        if (watch.Time() >= timeoutMs)
            return false;
    }
}

// Alt+Down, the default key of "volume down", pressed in the window the
// given number of times, 200 ms apart (a run of changes, far quicker than the
// pause after which they are written); each press stores a volume 5 lower.
void pressVolumeDown(unsigned long window, int times)
{
    commandOutput("xdotool windowfocus " + std::to_string(window) + " mousemove --window " + std::to_string(window) +
                  " 400 250");
    std::string keys;
    for (int i = 0; i < times; ++i)
        keys += " alt+Down";
    commandOutput("xdotool key --delay 200" + keys);
}

bool holdsLine(const std::string& file, const std::string& line)
{
    return prefLines(mireltest::readBytes(file)).count(line) == 1;
}

// A setting changed while the program runs is written a moment later, so a
// kill does not take it; a quick run of changes is written once or a few
// times, not once per change.
TEST(Startup, ChangedSettingsAreWrittenSoonAndOutliveAKill)
{
    TempDir dir;
    Program program(dir);
    const std::string prefFolder = program.path("cfg") + "/Mirel";
    const std::string prefs = prefFolder + "/prefs.pref";
    ASSERT_TRUE(mireltest::writeBytes(prefs, "LANGUAGE=en\r\n"));
    FileWrites writes(prefFolder);

    ASSERT_TRUE(program.start());
    const unsigned long window = program.waitForWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";
    writes.of("hotkeys.pref");
    // One change, written once the program has handled it.
    pressVolumeDown(window, 1);
    ASSERT_TRUE(waitFor([&] { return holdsLine(prefs, "PLAYER_VOL=95"); })) << mireltest::readBytes(prefs);
    writes.of("prefs.pref");
    // Then a run of nine.
    pressVolumeDown(window, 9);
    ASSERT_TRUE(waitFor([&] { return holdsLine(prefs, "PLAYER_VOL=50"); })) << mireltest::readBytes(prefs);
    const int burstWrites = writes.of("prefs.pref");
    EXPECT_GE(burstWrites, 1);
    EXPECT_LE(burstWrites, 3) << "nine changes in a quick run written " << burstWrites << " times";
    EXPECT_EQ(writes.of("hotkeys.pref"), 0) << "no binding changed";
    ASSERT_EQ(kill(program.pid(), SIGKILL), 0);
    EXPECT_EQ(program.waitForExit(), 128);

    // The next start has the volume of before the kill: one step down from it.
    ASSERT_TRUE(program.start());
    const unsigned long again = program.waitForWindow();
    ASSERT_NE(again, 0u) << "the main window did not appear";
    pressVolumeDown(again, 1);
    EXPECT_TRUE(waitFor([&] { return holdsLine(prefs, "PLAYER_VOL=45"); })) << mireltest::readBytes(prefs);
    program.closeWindow(again);
    EXPECT_EQ(program.waitForExit(), 0);
}

// Under a file-size limit (ulimit -f) that the next save crosses, the save
// fails with its error and the program goes on to its normal end; the file
// it could not replace stays as it was.
TEST(Startup, AFileSizeLimitFailsTheSaveNotTheProgram)
{
    TempDir dir;
    Program program(dir);
    const std::string prefFolder = program.path("cfg") + "/Mirel";
    const std::string prefs = prefFolder + "/prefs.pref";
    const std::string old = "LANGUAGE=en\r\nNOTES=" + std::string(300000, 'n') + "\r\n";
    ASSERT_TRUE(mireltest::writeBytes(prefs, old));

    ASSERT_TRUE(program.start());
    const unsigned long window = program.waitForWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";
    rlimit limit{100000, RLIM_INFINITY};
    ASSERT_EQ(prlimit(program.pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    pressVolumeDown(window, 1);
    const std::string log = program.path("state/Mirel/log.txt");
    const std::string failed = "cannot write " + prefs + ": File too large";
    EXPECT_TRUE(waitFor([&] { return mireltest::readBytes(log).find(failed) != std::string::npos; }))
        << mireltest::readBytes(log);
    program.closeWindow(window);
    EXPECT_EQ(program.waitForExit(), 0) << "ended by the limit";
    EXPECT_EQ(mireltest::readBytes(prefs), old);
    EXPECT_NE(mireltest::readBytes(log).find(": OnExit() - DONE\n"), std::string::npos);
    wxArrayString left;
    wxDir::GetAllFiles(wxString::FromUTF8(prefFolder), &left, "*.tmp*", wxDIR_FILES);
    EXPECT_TRUE(left.empty()) << left[0];
}

// A preference file of random bytes holds none of the program's settings:
// it is kept aside as it was, the program runs on the defaults and writes
// files of its own, with no junk in them.
TEST(Startup, PreferenceFilesOfRandomBytesAreKeptAside)
{
    TempDir dir;
    Program program(dir);
    const wxString prefFolder = wxString::FromUTF8(program.path("cfg")) + "/Mirel";
    std::mt19937 random(628);
    std::string noise(20000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    runOnTheDefaults(program, prefFolder, noise);

    EXPECT_EQ(mireltest::readBytes(prefFolder + "/prefs.pref.bad"), noise);
    EXPECT_EQ(mireltest::readBytes(prefFolder + "/hotkeys.pref.bad"), noise);
    EXPECT_EQ(keysOf(prefLines(mireltest::readBytes(prefFolder + "/prefs.pref"))),
              defaultSettingKeys(prefFolder));
    EXPECT_EQ(prefLines(mireltest::readBytes(prefFolder + "/hotkeys.pref")), kDefaultBindings);
}

}  // namespace

// The first start asks for the language before the main window: a click on
// "Français" stores "fr", and the next start goes straight to the main window.
TEST(Startup, FirstStartAsksForTheLanguageAndStoresTheChoice)
{
    TempDir dir;
    Program program(dir);
    ASSERT_TRUE(program.start());
    const unsigned long chooser = program.waitForAnyWindow();
    ASSERT_NE(chooser, 0u) << "the language chooser did not appear";
    const std::string geometry = commandOutput("xdotool getwindowgeometry --shell " + std::to_string(chooser));
    int x = 0, y = 0, width = 0, height = 0;
    for (const wxString& line : wxStringTokenize(geometry, "\n")) {
        long value = 0;
        line.AfterFirst('=').ToLong(&value);
        if (line.StartsWith("X=")) x = value;
        if (line.StartsWith("Y=")) y = value;
        if (line.StartsWith("WIDTH=")) width = value;
        if (line.StartsWith("HEIGHT=")) height = value;
    }
    ASSERT_EQ(width, 440);
    // "Français" is the last button: 144 px from the left edge to 20 px
    // before the right one, 21 px high, 20 px above the bottom edge.
    commandOutput("xdotool mousemove --sync " + std::to_string(x + 280) + " " + std::to_string(y + height - 30) + " click 1");
    const unsigned long window = program.waitForWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear after the choice";
    program.closeWindow(window);
    EXPECT_EQ(program.waitForExit(), 0);
    const std::string prefs = mireltest::readBytes(program.path("cfg") + "/Mirel/prefs.pref");
    EXPECT_EQ(prefLines(prefs).count("LANGUAGE=fr"), 1u);

    program.startAndClose();  // the main window comes without a question
}
