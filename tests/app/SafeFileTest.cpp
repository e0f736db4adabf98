#include "app/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using mireltest::TempDir;

namespace {

// Names in the folder, so a left-over temporary file shows.
std::vector<std::string> namesIn(const wxString& folder)
{
    std::vector<std::string> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(name.ToStdString());
    std::sort(names.begin(), names.end());
    return names;
}

// The process umask as Linux shows it, without changing it.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    ADD_FAILURE() << "no Umask line";
    return 0;
}

TEST(SafeFile, WritersOnTwoThreadsGiveEveryNewFileTheUsualMode)
{
    const mode_t mask = currentUmask();
    ASSERT_NE(mask & 0022, 0u) << "a umask that hides group and world writing shows the fault";
    TempDir dir;
    constexpr int filesPerThread = 400;
    auto writeMany = [&](const char* prefix) {
        for (int i = 0; i < filesPerThread; ++i)
            safeWriteFile(dir.file(wxString::Format("%s%d", prefix, i)), "x");
    };
    // Changing the umask even for a moment is the fault: a watcher looks
    // at it all the while.
    std::atomic<bool> writing{true};
    int momentsChanged = 0;
    std::thread watcher([&] {
        while (writing)
            if (currentUmask() != mask)
                ++momentsChanged;
    });
    std::thread first(writeMany, "a");
    std::thread second(writeMany, "b");
    first.join();
    second.join();
    writing = false;
    watcher.join();

    EXPECT_EQ(momentsChanged, 0) << "the umask was changed while files were written";
    EXPECT_EQ(currentUmask(), mask);
    int wrongModes = 0;
    for (const std::string& name : namesIn(dir.path())) {
        struct stat info;
        ASSERT_EQ(::stat(dir.file(name).fn_str(), &info), 0) << name;
        if ((info.st_mode & 07777) != (0666 & ~mask))
            ++wrongModes;
    }
    EXPECT_EQ(wrongModes, 0);
    EXPECT_EQ(namesIn(dir.path()).size(), 2u * filesPerThread);
}

TEST(SafeFile, WritesNewAndReplacesOldKeepingItsMode)
{
    TempDir dir;
    const wxString path = dir.file("a.rtf");
    wxString error;
    ASSERT_TRUE(safeWriteFile(path, "first", &error)) << error;
    EXPECT_EQ(mireltest::readBytes(path), "first");
    ASSERT_EQ(::chmod(path.fn_str(), 0640), 0);
    ASSERT_TRUE(safeWriteFile(path, std::string("second\0x", 8), &error)) << error;
    EXPECT_EQ(mireltest::readBytes(path), std::string("second\0x", 8));
    struct stat info;
    ASSERT_EQ(::stat(path.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.rtf"});
}

TEST(SafeFile, FolderThatIsAFileFailsWithAReason)
{
    TempDir dir;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("notafolder"), "old"));
    wxString error;
    EXPECT_FALSE(safeWriteFile(dir.file("notafolder") + "/t.txt", "new", &error));
    EXPECT_TRUE(error.Contains("notafolder")) << error;
    EXPECT_EQ(mireltest::readBytes(dir.file("notafolder")), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"notafolder"});
}

TEST(SafeFile, FailedReplaceLeavesTheOldEntryAndNoTemporaryFile)
{
    // A folder in the target's place cannot be replaced by a file.
    TempDir dir;
    const wxString target = dir.file("t.rtf");
    ASSERT_TRUE(wxFileName::Mkdir(target));
    ASSERT_TRUE(mireltest::writeBytes(target + "/inside", "kept"));
    wxString error;
    EXPECT_FALSE(safeWriteFile(target, "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(mireltest::readBytes(target + "/inside"), "kept");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"t.rtf"});
}

TEST(SafeFile, EmptyPathFails)
{
    wxString error;
    EXPECT_FALSE(safeWriteFile("", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(SafeFile, LinkStaysAndItsFileIsReplaced)
{
    TempDir dir;
    const wxString real = dir.file("real.txt");
    const wxString link = dir.file("link.txt");
    ASSERT_TRUE(mireltest::writeBytes(real, "old"));
    ASSERT_EQ(::symlink(real.fn_str(), link.fn_str()), 0);
    ASSERT_TRUE(safeWriteFile(link, "new"));
    struct stat info;
    ASSERT_EQ(::lstat(link.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(mireltest::readBytes(real), "new");
}

// Files bigger than the limit cannot be written while the object lives: a
// full disk, for a process without root's rights. With `kill` the writer
// dies at the limit, else its write fails.
class FileSizeLimit {
public:
    FileSizeLimit(rlim_t bytes, bool kill)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        savedSignal = std::signal(SIGXFSZ, kill ? SIG_DFL : SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);
    }

private:
    rlimit saved;
    void (*savedSignal)(int);
};

TEST(SafeFile, AWriteThatFailsLeavesTheOldFileAndNoTemporaryFile)
{
    TempDir dir;
    const wxString path = dir.file("full.rtf");
    ASSERT_TRUE(safeWriteFile(path, "old transcript"));
    wxString error;
    bool written = true;
    {
        FileSizeLimit diskFull(4096, false);
        written = safeWriteFile(path, std::string(100000, 'n'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.Contains("full.rtf")) << error;
    EXPECT_EQ(mireltest::readBytes(path), "old transcript");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"full.rtf"});
}

void age(const wxString& path, int seconds)
{
    ASSERT_TRUE(mireltest::ageFile(path, seconds)) << path;
}

// The writers a temporary file's name can give: a process that has ended,
// this one, and one that runs.
struct Writers {
    const std::string dead = std::to_string(mireltest::endedProcessId());
    const std::string ours = std::to_string(::getpid());
    const std::string running = std::to_string(::getppid());
};

// A file in the folder, its age, and whether the sweep is to remove it.
struct StaleCase {
    std::string name;
    int ageSeconds;
    bool removed;
};

void expectSwept(const TempDir& dir, const std::vector<StaleCase>& cases)
{
    const std::vector<std::string> names = namesIn(dir.path());
    for (const StaleCase& c : cases)
        EXPECT_EQ(std::count(names.begin(), names.end(), c.name), c.removed ? 0 : 1) << c.name;
}

TEST(SafeFile, ASaveRemovesWhatKilledSavesOfTheSameFileLeft)
{
    TempDir dir;
    const wxString path = dir.file("talk.rtf");
    ASSERT_TRUE(safeWriteFile(path, "whole"));

    // A save killed while it writes leaves its temporary file.
    const pid_t child = ::fork();
    if (child == 0) {
        FileSizeLimit killedAtTheLimit(4096, true);
        safeWriteFile(path, std::string(100000, 'k'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> names = namesIn(dir.path());
    ASSERT_EQ(names.size(), 2u);
    const std::string killedSave = names[0] == "talk.rtf" ? names[1] : names[0];
    EXPECT_EQ(mireltest::readBytes(path), "whole");

    const Writers writers;
    const std::string &dead = writers.dead, &ours = writers.ours, &running = writers.running;
    const std::vector<StaleCase> cases = {
        {killedSave, 120, true},
        {"talk.rtf.tmp" + dead + "-Ab12Cd", 120, true},
        {"talk.rtf.tmp" + dead + "-Ef34Gh", 0, false},     // may be another machine's, writing
        {"talk.rtf.tmp" + ours + "-Ij56Kl", 120, false},   // another save of this program
        {"talk.rtf.tmp" + running + "-Mn78Op", 120, false},
        {"talk.rtf.tmpQr90St", 2 * 86400, true},          // the older form, a day old
        {"talk.rtf.tmpUv12Wx", 120, false},
        {"talk.rtf.tmp" + running + "-Yz34Ab", 2 * 86400, true},
        {"other.rtf.tmp" + dead + "-Cd56Ef", 2 * 86400, false},
        {"talk.rtf.tmp" + dead + "-Gh78Ij.bak", 2 * 86400, false},
        {"talk.rtf.tmp.notes", 2 * 86400, false},
        {"talk.rtf.tmp" + dead + "-Kl9", 2 * 86400, false},
    };
    for (const StaleCase& c : cases) {
        if (c.name != killedSave) {
            ASSERT_TRUE(mireltest::writeBytes(dir.file(c.name), "part"));
        }
        age(dir.file(c.name), c.ageSeconds);
    }
    ASSERT_TRUE(safeWriteFile(path, "again"));
    EXPECT_EQ(mireltest::readBytes(path), "again");
    expectSwept(dir, cases);
}

// At start every cache folder is swept: what killed writes of any cache
// left there goes, by the same rules as after a save; a live writer's file,
// another kind of file and another program's stay.
TEST(SafeFile, AFolderSweepRemovesWhatKilledWritesOfAnyTargetLeft)
{
    TempDir dir;
    const Writers writers;
    const std::string &dead = writers.dead, &ours = writers.ours, &running = writers.running;
    const std::vector<StaleCase> cases = {
        {"talk.mp3_cache.tmp" + dead + "-Ab12Cd", 120, true},
        {"other.wav_cache.tmp" + dead + "-Ef34Gh", 120, true},
        {"talk.mp3_cache.tmp" + ours + "-Ij56Kl", 120, false},     // this program writes it now
        {"talk.mp3_cache.tmp" + running + "-Mn78Op", 120, false},  // its writer runs
        {"talk.mp3_cache.tmp" + dead + "-Qr90St", 0, false},       // may be another machine's
        {"talk.mp3_cache.tmpUv12Wx", 2 * 86400, true},             // the older form, a day old
        {"talk.rtf.tmp" + dead + "-Yz34Ab", 120, false},            // not a cache
        {"talk.mp3_cache", 2 * 86400, false},
        {".tmp" + dead + "-Cd56Ef", 120, false},
    };
    for (const StaleCase& c : cases) {
        ASSERT_TRUE(mireltest::writeBytes(dir.file(c.name), "part"));
        age(dir.file(c.name), c.ageSeconds);
    }
    removeStaleTemporariesIn(dir.path(), "_cache");
    expectSwept(dir, cases);
}

}  // namespace
