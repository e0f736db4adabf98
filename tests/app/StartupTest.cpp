// The start-up's folder and window-size rules, without starting the program.
#include "PrefFixture.h"
#include "app/PreferenceManager.h"
#include "app/Startup.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>
#include <map>
#include <random>

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // A null value removes the variable for the test, which is not the same as setting it to an
    // empty string. The old value is copied into old_ before the change, because the pointer from
    // getenv may no longer hold once the environment is altered.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Scoped objects are destroyed in reverse order, so two of them on the same variable would
    // still end at the value found first.
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    // Tells a variable that was set to an empty string from one that was not set; old_ is empty in
    // both cases, yet the first must be set again and the second removed.
    bool had_ = false;
};

TEST(PreferenceFolder, XdgFoldersOrTheirPlacesInHome)
{
    mireltest::TempDir dir;
    const std::string home(dir.file("home").utf8_str());
    // The "home" folder is not made here: this test compares the returned names and needs nothing
    // on disk.
    ScopedEnv homeVar("HOME", home.c_str());
    // Each row ties a variable to the function that reads it and to the place below HOME that
    // stands in for it, so the three folders are held to the same rule.
    const struct {
        const char* variable;
        wxString (*folder)();
        const char* belowHome;
    } bases[] = {
        {"XDG_CONFIG_HOME", userConfigFolder, "/.config"},
        {"XDG_CACHE_HOME", userCacheFolder, "/.cache"},
        {"XDG_STATE_HOME", userStateFolder, "/.local/state"},
    };
    for (const auto& base : bases) {
        {
            // The inner block ends this setting before the unusable values are tried, so each
            // value starts from the environment as found.
            ScopedEnv xdg(base.variable, "/somewhere/base");
            EXPECT_EQ(base.folder(), "/somewhere/base") << base.variable;
        }
        // An empty value and a relative path are both treated as if the variable were not set:
        // with "relative/base" the config folder is still home + "/.config".
        for (const char* unusable : {"", "relative/base"}) {
            ScopedEnv xdg(base.variable, unusable);
            EXPECT_EQ(base.folder(), wxString::FromUTF8(home + base.belowHome)) << base.variable << " " << unusable;
        }
    }
}

TEST(PreferenceFolder, MadeWithAMissingConfigFolder)
{
    mireltest::TempDir dir;
    // HOME exists but nothing below it does, so the calls must make the parents too: the state
    // folder needs .local, then state, then Mirel.
    ASSERT_TRUE(wxFileName::Mkdir(dir.file("home")));
    const std::string home(dir.file("home").utf8_str());
    ScopedEnv homeVar("HOME", home.c_str());
    // Unset rather than left alone, since a value from the environment of whoever runs the tests
    // would lead the calls away from the temporary HOME.
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(fixPreferenceFolder("/program"), dir.file("home/.config/Mirel"));
    EXPECT_TRUE(wxFileName::DirExists(dir.file("home/.config/Mirel")));
    EXPECT_EQ(fixCacheFolder("/fallback"), dir.file("home/.cache/Mirel"));
    EXPECT_TRUE(wxFileName::DirExists(dir.file("home/.cache/Mirel")));
    EXPECT_EQ(fixStateFolder("/fallback"), dir.file("home/.local/state/Mirel"));
    EXPECT_TRUE(wxFileName::DirExists(dir.file("home/.local/state/Mirel")));
}

TEST(PreferenceFolder, ProgramFolderWhenItCannotBeMade)
{
    mireltest::TempDir dir;
    // A regular file already has the name of the wanted folder, so making the folder fails
    // whatever rights the user has. That sends fixPreferenceFolder to the folder it was given.
    ASSERT_TRUE(mireltest::writeBytes(dir.file("Mirel"), "a file, not a folder"));
    const std::string cfg(dir.path().utf8_str());
    ScopedEnv xdg("XDG_CONFIG_HOME", cfg.c_str());
    // Keeps the expected failure out of the log until the end of the test.
    wxLogNull quiet;
    EXPECT_EQ(fixPreferenceFolder("/program"), "/program");
}

TEST(WindowSize, UnusableSidesTakeTheDefaults)
{
    // Width and height are judged separately: "abc" by "600" gives 1000 by 600, so one bad side
    // does not discard the other. Being a positive number is not enough, as a height of 40 also
    // gives way to 500.
    struct Case {
        const char* width;
        const char* height;
        int w, h;
    };
    const Case cases[] = {
        {"1000", "500", 1000, 500},
        {"1280", "900", 1280, 900},
        {"800px", "600", 800, 600},  // leading digits are read
        {"abc", "600", 1000, 600},
        {"1200", "", 1200, 500},
        {"0", "0", 1000, 500},
        {"-500", "40", 1000, 500},
    };
    for (const Case& c : cases) {
        // A new store for each case, so no size is carried over. Its file name plays no part,
        // because the test neither loads nor saves.
        PreferenceManager prefs("unused");
        prefs.Add("WINDOW_WIDTH", c.width);
        prefs.Add("WINDOW_HEIGHT", c.height);
        const WindowSize size = storedWindowSize(prefs);
        EXPECT_EQ(size.width, c.w) << c.width << " x " << c.height;
        EXPECT_EQ(size.height, c.h) << c.width << " x " << c.height;
    }
}

// A preference file at start-up: read over the defaults, left alone when it
// cannot be read, or kept aside under a ".bad" name when it holds none of
// the store's settings, so that neither the user's settings nor a file that
// is something else are lost.
TEST(PreferenceFileAtStart, IsReadLeftAloneOrKeptAside)
{
    // A fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(34);
    std::string noise(20000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    // The length is given because the text holds zero bytes and would otherwise end at the first.
    // After the UTF-16 little-endian mark comes the unit D800, the first half of a surrogate pair,
    // followed by "K" instead of the second half, so it cannot be decoded.
    const std::string undecodable("\xFF\xFE\x00\xD8K\0=\0x\0\r\0\n\0", 14);
    struct Case {
        const char* what;
        std::string bytes;
        PreferenceFileRead read;
        std::map<std::string, std::string> entries;  // beyond the defaults
    } cases[] = {
        {"random bytes", noise, PreferenceFileRead::KeptAside, {}},
        {"another program's file", "[General]\nfont=Sans 10\n", PreferenceFileRead::KeptAside, {}},
        {"a setting among junk", "x\x01y\r\nPLAYER_VOL=40\r\njunk", PreferenceFileRead::Read,
         {{"PLAYER_VOL", "40"}}},
        {"undecodable", undecodable, PreferenceFileRead::Unreadable, {}},
        {"empty", "", PreferenceFileRead::Read, {}},
    };
    for (const Case& c : cases) {
        mireltest::TempDir dir;
        const wxString file = dir.file("prefs.pref");
        ASSERT_TRUE(mireltest::writeBytes(file, c.bytes));
        PreferenceManager store(file);
        // The defaults go in before the load. They are the values the file is read over, and their
        // names decide whether a file belongs to this store: "font" is not among them, so that
        // file is kept aside.
        store.Add("PLAYER_VOL", "100");
        store.Add("LANGUAGE", "NONE");
        wxLogNull quiet;
        EXPECT_EQ(loadPreferenceFile(store), c.read) << c.what;
        // Starts from the defaults and overwrites what the file sets. For the file with junk,
        // PLAYER_VOL becomes 40 while LANGUAGE stays NONE.
        std::map<std::string, std::string> expected = {{"PLAYER_VOL", "100"}, {"LANGUAGE", "NONE"}};
        for (const auto& entry : c.entries)
            expected[entry.first] = entry.second;
        EXPECT_EQ(entriesOf(store), expected) << c.what;
        const bool aside = c.read == PreferenceFileRead::KeptAside;
        // The bytes must survive in either case: under the ".bad" name when the file was moved
        // away, otherwise under its own name.
        EXPECT_EQ(mireltest::readBytes(aside ? file + ".bad" : file), c.bytes) << c.what;
        // A file that is read although part of it is junk ends up twice: in place, and as a copy
        // under ".bad".
        if (c.bytes.find("junk") != std::string::npos) {
            EXPECT_EQ(mireltest::readBytes(file + ".bad"), c.bytes) << c.what << ": the file as found";
        }
        EXPECT_EQ(wxFileName::FileExists(file), !aside) << c.what;
    }
}

// A line that is no setting (a huge one without "=") is not read, so the
// next write leaves it out; the file as found is kept aside once.
TEST(PreferenceFileAtStart, JunkLinesAreDroppedAndTheFileAsFoundKeptAsideOnce)
{
    mireltest::TempDir dir;
    const wxString file = dir.file("prefs.pref");
    const std::string junk(10 * 1024 * 1024, 'x');
    const std::string found = "PLAYER_VOL=40\r\n" + junk + "\r\nLANGUAGE=fr\r\n";
    ASSERT_TRUE(mireltest::writeBytes(file, found));
    wxLogNull quiet;
    // The second start reads what the first one saved. That file has no junk left, so it must give
    // the same settings, leave the ".bad" copy as it was and add no ".bad2".
    for (int start = 1; start <= 2; ++start) {
        PreferenceManager store(file);
        store.Add("PLAYER_VOL", "100");
        store.Add("LANGUAGE", "NONE");
        EXPECT_EQ(loadPreferenceFile(store), PreferenceFileRead::Read) << start;
        EXPECT_EQ(entriesOf(store), (std::map<std::string, std::string>{{"PLAYER_VOL", "40"}, {"LANGUAGE", "fr"}}))
            << start;
        // Saving has to follow the load, as it replaces the file with the entries held in the
        // store; the ten megabytes of junk are then left in the ".bad" copy alone.
        ASSERT_TRUE(store.Save());
        EXPECT_LT(mireltest::readBytes(file).size(), 100u) << start;
        EXPECT_EQ(mireltest::readBytes(file + ".bad"), found) << start;
        EXPECT_FALSE(wxFileName::Exists(file + ".bad2")) << start;
    }
}

TEST(PreferenceFileAtStart, AnEarlierFileKeptAsideStays)
{
    mireltest::TempDir dir;
    const wxString file = dir.file("hotkeys.pref");
    // The first name for a kept file is taken, so the new one must go to ".bad2" instead of
    // overwriting it.
    ASSERT_TRUE(mireltest::writeBytes(file + ".bad", "first"));
    ASSERT_TRUE(mireltest::writeBytes(file, "second"));
    PreferenceManager store(file);
    store.Add("PLAY_HOTKEY", "348");
    wxLogNull quiet;
    EXPECT_EQ(loadPreferenceFile(store), PreferenceFileRead::KeptAside);
    EXPECT_EQ(mireltest::readBytes(file + ".bad"), "first");
    EXPECT_EQ(mireltest::readBytes(file + ".bad2"), "second");
    EXPECT_EQ(loadPreferenceFile(store), PreferenceFileRead::Read) << "no file: the defaults";
}

// Changes are written a moment after the last one, and a long run of them
// at the latest a few seconds after its first.
TEST(CoalescedWrite, WaitsForAPauseButNotForever)
{
    // The object is handed the time in milliseconds and returns how long to wait, so the test
    // needs no clock and no sleeping.
    CoalescedWrite write;
    EXPECT_FALSE(write.isPending());
    EXPECT_EQ(write.changed(1000), CoalescedWrite::kQuietMs);
    EXPECT_TRUE(write.isPending());
    EXPECT_EQ(write.changed(1200), CoalescedWrite::kQuietMs) << "a pause after the last change";
    // A change every 400 ms: due at the first change and the longest wait.
    long dueAt = 0;
    // Each change pushes the write back until the limit, counted from the first change at 1000,
    // comes sooner. The loop stops once the write would fall due no later than the next change,
    // 400 ms on.
    for (long now = 1600; now < 9000; now += 400) {
        dueAt = now + write.changed(now);
        if (dueAt <= now + 400)
            break;
    }
    EXPECT_EQ(dueAt, 1000 + CoalescedWrite::kLongestMs);
    // 300 ms past the limit the wait is 0 and not a negative number.
    EXPECT_EQ(write.changed(1000 + CoalescedWrite::kLongestMs + 300), 0) << "overdue: at once";
    // Ends the run. Without this call the change at 20000 would still be measured from the one at
    // 1000 and be overdue.
    write.written();
    EXPECT_FALSE(write.isPending());
    EXPECT_EQ(write.changed(20000), CoalescedWrite::kQuietMs) << "a new run of changes";
}

}  // namespace
