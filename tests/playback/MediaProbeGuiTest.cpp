// Reading a media file before it is played: length, streams and picture
// size of good files, and a reason in words for every file that cannot play.
#include "playback/MediaProbe.h"

#include "MediaFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace {

using playtest::media;

TEST(MediaProbe, SoundFilesHaveTheirLength)
{
    struct Case {
        wxString path;
        int32_t duration;
    } cases[] = {{media().wav, 10000}, {media().mp3, 6000}, {media().spaced, 10000}};
    for (const Case& c : cases) {
        const MediaProbe probe = probeMedia(c.path);
        SCOPED_TRACE(c.path.utf8_str().data());
        EXPECT_TRUE(probe.playable) << probe.error;
        EXPECT_TRUE(probe.error.empty());
        EXPECT_NEAR(probe.duration, c.duration, 60);
        EXPECT_TRUE(probe.hasAudio);
        EXPECT_FALSE(probe.hasVideo);
    }
}

TEST(MediaProbe, CoverArtIsNoVideo)
{
    const MediaProbe probe = probeMedia(media().coverMp3);
    EXPECT_TRUE(probe.playable) << probe.error;
    EXPECT_FALSE(probe.hasVideo);
    EXPECT_EQ(probe.videoHeight, 0);
}

TEST(MediaProbe, VideoHasItsPictureSize)
{
    const MediaProbe probe = probeMedia(media().ogv);
    EXPECT_TRUE(probe.playable) << probe.error;
    EXPECT_TRUE(probe.hasVideo);
    EXPECT_TRUE(probe.hasAudio);
    EXPECT_EQ(probe.videoWidth, 320);
    EXPECT_EQ(probe.videoHeight, 240);
    EXPECT_NEAR(probe.duration, 3000, 60);

    const MediaProbe silent = probeMedia(media().silentOgv);
    EXPECT_TRUE(silent.playable) << silent.error;
    EXPECT_TRUE(silent.hasVideo);
    EXPECT_FALSE(silent.hasAudio);
}

TEST(MediaProbe, TruncatedMp3PlaysWhatIsThere)
{
    const MediaProbe probe = probeMedia(media().truncatedMp3);
    EXPECT_TRUE(probe.playable) << probe.error;
    EXPECT_NEAR(probe.duration, 3000, 200);
}

TEST(MediaProbe, FilesThatCannotPlayGiveAReason)
{
    std::vector<playtest::Unplayable> cases = playtest::unplayableFiles();
    cases.push_back({"", "no file given"});
    for (const playtest::Unplayable& c : cases) {
        const MediaProbe probe = probeMedia(c.path);
        SCOPED_TRACE(c.path.utf8_str().data());
        EXPECT_FALSE(probe.playable);
        EXPECT_NE(probe.error.Find(c.reason), wxNOT_FOUND) << probe.error;
        EXPECT_EQ(probe.duration, 0);
    }
}

// Runs the call on a thread of its own without the rights by which root
// reads every file (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH): a thread's
// capabilities are its own, so the rest of the process keeps them.
void withoutReadingRights(const std::function<void()>& call)
{
    std::thread([&] {
        __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct rights[_LINUX_CAPABILITY_U32S_3] = {};
        ASSERT_EQ(syscall(SYS_capget, &header, rights), 0) << std::strerror(errno);
        for (unsigned right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            rights[right / 32].effective &= ~(1u << (right % 32));
            rights[right / 32].permitted &= ~(1u << (right % 32));
        }
        ASSERT_EQ(syscall(SYS_capset, &header, rights), 0) << std::strerror(errno);
        call();
    }).join();
}

TEST(MediaProbe, UnreadableFile)
{
    const wxString path = media().folder + "/locked.wav";
    ASSERT_TRUE(playtest::run("cp '" + media().wav + "' '" + path + "' && chmod 000 '" + path + "'"));
    withoutReadingRights([&] {
        ASSERT_NE(access(path.utf8_str().data(), R_OK), 0) << "the file can be read";
        const MediaProbe probe = probeMedia(path);
        EXPECT_FALSE(probe.playable);
        EXPECT_NE(probe.error.Find("cannot be read"), wxNOT_FOUND) << probe.error;
    });
}

TEST(MediaProbe, SoundFileOfNoLength)
{
    const MediaProbe probe = probeMedia(media().zeroWav);
    // Either way the player must cope; the length is 0.
    EXPECT_EQ(probe.duration, 0);
    if (!probe.playable) {
        EXPECT_FALSE(probe.error.empty());
    }
}

TEST(MediaProbe, ProbeStartedAheadIsTakenByTheLoadOfItsPath)
{
    mireltest::TempDir dir;
    const wxString early = dir.file("early.wav");
    const wxString other = dir.file("other.wav");
    ASSERT_TRUE(wxCopyFile(media().wav, early));
    ASSERT_TRUE(wxCopyFile(media().wav, other));
    ASSERT_TRUE(probeMedia(other).playable);  // GStreamer is set up

    probeMediaAhead(early);
    EXPECT_FALSE(probeAheadRunning(other));
    // A few milliseconds' work; a loaded machine may take seconds.
    wxStopWatch watch;
    while (probeAheadRunning(early) && watch.Time() < 20000)
        wxMilliSleep(10);
    ASSERT_FALSE(probeAheadRunning(early)) << "the probe ahead did not finish";
    wxRemoveFile(early);
    wxRemoveFile(other);
    // Another path is probed by itself.
    EXPECT_FALSE(probeMedia(other).playable);
    // The file was read ahead: gone now, it counts as it was then.
    const MediaProbe taken = probeMedia(early);
    EXPECT_TRUE(taken.playable) << taken.error;
    EXPECT_NEAR(taken.duration, 10000, 60);
    // Taken once: the next probe reads the file again.
    EXPECT_FALSE(probeMedia(early).playable);
}

}  // namespace
