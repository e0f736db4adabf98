// Installs the build into a temporary prefix, as a packager or a user does
// (cmake --install, DESTDIR), checks the installed tree and starts the
// installed program from its read-only folder as a user without root.
#include "support/RunningProgram.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using mireltest::commandOutput;
using mireltest::TempDir;

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Runs cmake's install step; the environment may set DESTDIR.
bool install(const std::string& prefix, const std::string& environment = "")
{
    const std::string command = environment + " " + quoted(MIREL_CMAKE) + " --install " + quoted(MIREL_BUILD_DIR) +
                                " --prefix " + quoted(prefix) + " >/dev/null 2>&1 && echo installed";
    return commandOutput(command).find("installed") != std::string::npos;
}

bool isFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The installed tree below root (the prefix, or DESTDIR and the prefix).
void expectInstalledTree(const std::string& root)
{
    SCOPED_TRACE(root);
    EXPECT_TRUE(isFile(root + "/lib/mirel/mirel"));
    EXPECT_EQ(::access((root + "/lib/mirel/mirel").c_str(), X_OK), 0) << "the program is not executable";
    EXPECT_TRUE(isFile(root + "/lib/mirel/libpeakra.so")) << "the waveform library is not beside the program";
    // A relative link, so that the tree keeps working wherever it is moved.
    char target[4096] = {};
    const ssize_t length = ::readlink((root + "/bin/mirel").c_str(), target, sizeof target - 1);
    ASSERT_GT(length, 0) << "bin/mirel is not a link";
    EXPECT_EQ(std::string(target, length), "../lib/mirel/mirel");

    const std::string desktop = root + "/share/applications/mirel.desktop";
    EXPECT_EQ(commandOutput("desktop-file-validate " + quoted(desktop) + " 2>&1 && echo valid"), "valid\n");
    const std::string entry = mireltest::readBytes(desktop);
    for (const char* line : {"\nName=Mirel\n", "\nExec=mirel %f\n", "\nIcon=mirel\n", "\nComment=", "audio/mpeg;",
                             "video/mp4;"})
        EXPECT_NE(entry.find(line), std::string::npos) << "the desktop entry lacks " << line;

    // The icon in every size the theme looks in, each as large as its folder says.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        wxImage icon;
        ASSERT_TRUE(icon.LoadFile(root + "/share/icons/hicolor/" + dir + "/apps/mirel.png", wxBITMAP_TYPE_PNG)) << dir;
        EXPECT_EQ(icon.GetWidth(), size);
        EXPECT_EQ(icon.GetHeight(), size);
        EXPECT_TRUE(icon.HasAlpha()) << "the icon's corners are not transparent";
    }
}

TEST(Install, PrefixAndStagingFolderGetTheProgramItsLibraryDesktopEntryAndIcons)
{
    TempDir dir;
    ASSERT_TRUE(install(mireltest::utf8(dir.file("prefix"))));
    expectInstalledTree(mireltest::utf8(dir.file("prefix")));

    // A package build: the prefix the program will have, staged below DESTDIR.
    ASSERT_TRUE(install("/usr", "DESTDIR=" + quoted(mireltest::utf8(dir.file("stage")))));
    expectInstalledTree(mireltest::utf8(dir.file("stage/usr")));
    EXPECT_EQ(commandOutput("ls " + quoted(mireltest::utf8(dir.file("stage")))), "usr\n")
        << "something was installed outside the prefix";
}

// Hands a folder and all below it to the user.
void giveTo(const passwd& user, const wxString& folder)
{
    commandOutput("chown -R " + std::to_string(user.pw_uid) + ":" + std::to_string(user.pw_gid) + " " +
                  quoted(mireltest::utf8(folder)));
}

TEST(Install, InstalledProgramRunsFromItsReadOnlyFolderAsAUserWithoutRoot)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "starting the program as another user needs root";
    TempDir dir;
    ::chmod(dir.path().utf8_str(), 0755);
    const std::string prefix = mireltest::utf8(dir.file("prefix"));
    ASSERT_TRUE(install(prefix));
    const std::string media = mireltest::utf8(dir.file("tone.wav"));
    ASSERT_EQ(commandOutput("sox -n -r 22050 -c 1 " + quoted(media) + " synth 3 sine 440 && echo made"), "made\n");

    // Started by name, as the desktop entry does, through the link on the
    // PATH; from the program's own folder, which the user cannot write.
    mireltest::RunningProgram program(dir, {"/usr/bin/setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                                            "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups",
                                            "/usr/bin/env", "mirel"});
    const std::string home = program.path("home");
    program.setEnv("PATH", prefix + "/bin:/usr/bin:/bin");
    program.setEnv("XDG_CONFIG_HOME", home + "/.config");
    program.setEnv("XDG_CACHE_HOME", home + "/.cache");
    program.setEnv("XDG_STATE_HOME", home + "/.local/state");
    // GStreamer's registry of the user's own, which the user can write.
    program.setEnv("GST_REGISTRY_1_0", home + "/.cache/gstreamer-1.0/registry.bin");
    // A desktop session's runtime folder: the sound libraries that GStreamer
    // tries keep their sockets there, not in /tmp.
    program.setEnv("XDG_RUNTIME_DIR", home + "/.run");
    ASSERT_TRUE(wxFileName::Mkdir(home + "/.run", 0700));
    ASSERT_TRUE(wxFileName::Mkdir(home + "/.config/Mirel", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(mireltest::writeBytes(home + "/.config/Mirel/prefs.pref", "LANGUAGE=en\r\n"));
    giveTo(*nobody, home);
    const std::string before = commandOutput("cd " + quoted(prefix) + " && find . -printf '%p %s %T@ %m\\n' | sort");
    const std::string started = mireltest::utf8(dir.file("started"));
    ASSERT_TRUE(mireltest::writeBytes(started, ""));
    ASSERT_EQ(::chdir((prefix + "/lib/mirel").c_str()), 0);

    program.startAndClose({media}, [&](unsigned long) {
        // The waveform's cache file is made by the library the program loads
        // from its folder: there is none without it.
        EXPECT_TRUE(mireltest::pumpUntil(
            [&] { return !commandOutput("find " + quoted(home) + " -name 'tone.wav_cache' -size +0").empty(); },
            60000))
            << "no waveform: the installed program did not find its library";
    });
    ASSERT_EQ(::chdir("/"), 0);

    EXPECT_EQ(commandOutput("cd " + quoted(prefix) + " && find . -printf '%p %s %T@ %m\\n' | sort"), before)
        << "the program changed its installed folder";
    // What the user wrote outside the home: nothing, in the test's folder or
    // in the shared temporary folders (but for other tests' folders, and the
    // database that JACK's client library, an audio sink GStreamer tries,
    // keeps per user in shared memory).
    const std::string user = " -user " + std::to_string(nobody->pw_uid) + " -newer " + quoted(started) + " -print";
    EXPECT_EQ(commandOutput("find " + quoted(mireltest::utf8(dir.path())) + " -path " + quoted(home) + " -prune -o" +
                            user),
              "");
    EXPECT_EQ(commandOutput("find /tmp /var/tmp /dev/shm -xdev \\( -path '/tmp/mirel-test-*' -o -name 'jack_db-*' \\)"
                            " -prune -o" + user + " 2>/dev/null"),
              "");
    EXPECT_TRUE(isFile(home + "/.config/Mirel/prefs.pref"));
}

}  // namespace
