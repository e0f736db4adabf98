// The start-up's folder and window-size rules, without starting the program.
#include "app/PreferenceManager.h"
#include "app/Startup.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

TEST(PreferenceFolder, XdgConfigHomeOrHomeConfig)
{
    mireltest::TempDir dir;
    const std::string home(dir.file("home").utf8_str());
    ScopedEnv homeVar("HOME", home.c_str());
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/somewhere/cfg");
        EXPECT_EQ(userConfigFolder(), "/somewhere/cfg");
    }
    for (const char* unusable : {"", "relative/cfg"}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(userConfigFolder(), wxString::FromUTF8(home + "/.config")) << unusable;
    }
}

TEST(PreferenceFolder, MadeWithAMissingConfigFolder)
{
    mireltest::TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.file("home")));
    const std::string home(dir.file("home").utf8_str());
    ScopedEnv homeVar("HOME", home.c_str());
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(fixPreferenceFolder("/program"), dir.file("home/.config/Mirel"));
    EXPECT_TRUE(wxFileName::DirExists(dir.file("home/.config/Mirel")));
}

TEST(PreferenceFolder, ProgramFolderWhenItCannotBeMade)
{
    mireltest::TempDir dir;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("Mirel"), "a file, not a folder"));
    const std::string cfg(dir.path().utf8_str());
    ScopedEnv xdg("XDG_CONFIG_HOME", cfg.c_str());
    wxLogNull quiet;
    EXPECT_EQ(fixPreferenceFolder("/program"), "/program");
}

TEST(WindowSize, UnusableSidesTakeTheDefaults)
{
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
        PreferenceManager prefs("unused");
        prefs.Add("WINDOW_WIDTH", c.width);
        prefs.Add("WINDOW_HEIGHT", c.height);
        const WindowSize size = storedWindowSize(prefs);
        EXPECT_EQ(size.width, c.w) << c.width << " x " << c.height;
        EXPECT_EQ(size.height, c.h) << c.width << " x " << c.height;
    }
}

}  // namespace
