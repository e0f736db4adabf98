// The loader thread on its own, against stand-ins for the waveform library
// that script loadFile and count every call: the end message, the stop and
// kill protocol, missing exports and a missing library.
#include "WaveformFixture.h"

#include "app/Ids.h"
#include "app/Message.h"
#include "playback/WaveformCache.h"
#include "playback/WaveformLoaderThread.h"
#include "support/DialogCatcher.h"

#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <algorithm>
#include <random>

#include <sys/resource.h>
#include <unistd.h>

using namespace wavetest;

namespace {

// Stands in for the view: keeps the end messages it gets.
struct Receiver : wxEvtHandler {
    // Receiver is a member of the fixture while loaders are locals of the test bodies, so a loader
    // is stopped and gone before the handler it posts to.
    Receiver() { Bind(MIREL_EVT_MESSAGE, [this](wxCommandEvent& e) { got.push_back({e.GetId(), e.GetString()}); }); }
    struct Message {
        int id;
        wxString text;
    };
    std::vector<Message> got;
};

// The owner stops a loader before deleting it, as the view does.
struct StopThenDelete {
    // Runs on reset() and on leaving a test early through a failed ASSERT. Tests that call stop()
    // themselves therefore stop the loader twice, which relies on a second stop() being harmless.
    void operator()(WaveformLoaderThread* loader) const
    {
        loader->stop();
        delete loader;
    }
};
using LoaderPtr = std::unique_ptr<WaveformLoaderThread, StopThenDelete>;

LoaderPtr makeLoader(wxEvtHandler* view, const wxString& path)
{
    return LoaderPtr(new WaveformLoaderThread(view, path));
}

class WaveformLoader : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        file = media.file("talk.wav");
        // The content is no real audio: what a decode yields is scripted through the fields of
        // fake.
        ASSERT_TRUE(mireltest::writeBytes(file, std::string(1000, 'x')));
    }
    void useFake(const char* variant = "full")
    {
        // Call this before a loader starts, and set the fields of fake afterwards, because they
        // belong to the variant chosen here.
        fake = fakeControl(variant);
        ASSERT_NE(fake, nullptr);
        WaveformLoaderThread::setLibraryFolder(fakeFolder(variant));
    }
    // Runs a loader to its end message (or a time-out).
    LoaderPtr runToEnd()
    {
        auto loader = makeLoader(&receiver, file);
        EXPECT_TRUE(loader->start());
        // Waits until got is not empty, so a test that runs a second loader must clear got first,
        // or this returns at once on the old message. The loader is handed back alive so that its
        // values can still be read.
        EXPECT_TRUE(mireltest::pumpUntil([&] { return !receiver.got.empty(); }, 10000));
        return loader;
    }
    void removeCache()
    {
        if (wxFileName::FileExists(cacheOf(file)))
            wxRemoveFile(cacheOf(file));
    }
    WaveformPeaks cached()
    {
        WaveformPeaks peaks;
        WaveformSource source;
        // If the file cannot be described as a source, the cache is not read and the peaks stay
        // empty.
        if (waveformSourceOf(file, source))
            readWaveformCache(cacheOf(file), source, peaks);
        return peaks;
    }

    wxString file;
    Receiver receiver;
    FakePeakraControl* fake = nullptr;
};

}  // namespace

TEST_F(WaveformLoader, DecodesOnceThenReadsTheCache)
{
    useFake();
    // A pair adds two values to a channel, so 30 pairs give the 60 values expected below; with
    // stereo set the second channel equals the first.
    fake->pairs = 30;
    fake->stereo = true;
    auto first = runToEnd();
    ASSERT_EQ(receiver.got.size(), 1u);
    EXPECT_EQ(receiver.got[0].id, ID_WAVEFORM_LOADED);
    EXPECT_EQ(receiver.got[0].text, "Waveform loaded");
    EXPECT_TRUE(first->isFinished());
    std::vector<int32_t> one, two;
    int maximum = -1;
    first->getWaveform(one, two, maximum);
    EXPECT_EQ(one.size(), 60u);
    EXPECT_EQ(two, one);
    EXPECT_EQ(maximum, 40);
    // The loader has not been stopped yet, so this kill is its own: it ends the handle when the
    // decode is over and does not leave that to the owner.
    EXPECT_EQ(fake->kills.load(), 1);

    // The cache holds exactly that, and the next load reads it: the library
    // is never asked again.
    WaveformPeaks peaks = cached();
    EXPECT_EQ(peaks.channel1, one);
    EXPECT_EQ(peaks.channel2, two);
    first.reset();
    receiver.got.clear();
    auto second = runToEnd();
    // Still the one handle of the first load, so the second made none and its values came from the
    // cache.
    EXPECT_EQ(fake->handlesMade.load(), 1);
    EXPECT_EQ(second->getState(), 0);
    std::vector<int32_t> again, againTwo;
    second->getWaveform(again, againTwo, maximum);
    EXPECT_EQ(again, one);
    EXPECT_EQ(fake->misuse.load(), 0);
}

TEST_F(WaveformLoader, OutcomesOfTheLibrary)
{
    // A missing export is not a failure: the message is still "Waveform loaded", without values or
    // cache. Without makeHandle there is no handle to end, hence 0 kills. Result 3 with 20 pairs
    // keeps its values in memory although it counts as failed.
    struct Case {
        const char* variant;
        int result, pairs;
        const char* message;
        int kills;
        bool values, cache;
    } cases[] = {
        {"full", 0, 20, "Waveform loaded", 1, true, true},
        {"full", 3, 20, "no Waveform", 1, true, false},  // a failed decode is never cached
        {"full", 23, 0, "no Waveform", 1, false, false},
        {"full", 0, 0, "Waveform loaded", 1, false, false},  // nothing to cache
        {"WITHOUT_MAKEHANDLE", 0, 20, "Waveform loaded", 0, false, false},
        {"WITHOUT_LOADFILE", 0, 20, "Waveform loaded", 1, false, false},
        {"WITHOUT_GETWAVEDATA", 0, 20, "Waveform loaded", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " result " + std::to_string(c.result));
        // The first row leaves a cache behind; if it stayed, the next row would read it and its
        // scripted result would go unused.
        removeCache();
        receiver.got.clear();
        // The kills are compared as absolute numbers although four rows share "full", so this
        // relies on the counts starting from zero again in each row.
        useFake(c.variant);
        fake->result = c.result;
        fake->pairs = c.pairs;
        auto loader = runToEnd();
        // Leaves time for a second end message to arrive, so that the count of one means
        // something.
        mireltest::pumpFor(30);
        ASSERT_EQ(receiver.got.size(), 1u);
        EXPECT_EQ(receiver.got[0].text, c.message);
        EXPECT_EQ(loader->failed(), c.result != 0);
        std::vector<int32_t> one, two;
        int maximum = 0;
        loader->getWaveform(one, two, maximum);
        EXPECT_EQ(one.empty(), !c.values);
        EXPECT_EQ(wxFileName::FileExists(cacheOf(file)), c.cache);
        // Stopping and deleting could end the handle once more, so the kills are counted after
        // both.
        loader.reset();
        EXPECT_EQ(fake->kills.load(), c.kills);
        EXPECT_EQ(fake->misuse.load(), 0);
    }
}

TEST_F(WaveformLoader, StopDuringADecodeEndsItPromptlyAndSilently)
{
    useFake();
    fake->blockUntilKilled = true;
    auto loader = makeLoader(&receiver, file);
    ASSERT_TRUE(loader->start());
    // Without this wait the stop could come before the decode began, and the blocked case would go
    // untested.
    ASSERT_TRUE(mireltest::pumpUntil([&] { return fake->loadsRunning.load() == 1; }));
    EXPECT_EQ(loader->getState(), 37) << "the library's progress while it decodes";

    wxStopWatch watch;
    loader->stop();
    // A stop that waited for the blocked decode would never return.
    EXPECT_LT(watch.Time(), 5000);
    EXPECT_EQ(fake->kills.load(), 1);
    // The values of an aborted decode are not even asked for.
    EXPECT_EQ(fake->wavedataCalls.load(), 0);
    EXPECT_EQ(loader->getState(), 0);
    loader->stop();  // again: nothing left to do
    loader.reset();
    // A message still queued would be delivered here, since the receiver outlives the loader.
    mireltest::pumpFor(50);
    EXPECT_TRUE(receiver.got.empty());
    EXPECT_FALSE(wxFileName::FileExists(cacheOf(file)));
    EXPECT_EQ(fake->kills.load(), 1) << "killHandle once per handle";
    EXPECT_EQ(fake->misuse.load(), 0);
}

// A stop that comes once the decode is over, while the values are taken,
// still leaves no cache and no end message.
TEST_F(WaveformLoader, StopAfterTheDecodeEndsSilentlyToo)
{
    useFake();
    // Holds the loader inside the call that fetches the values long enough for the stop to land
    // there.
    fake->wavedataDelayMs = 300;
    auto loader = makeLoader(&receiver, file);
    ASSERT_TRUE(loader->start());
    ASSERT_TRUE(mireltest::pumpUntil([&] { return fake->wavedataCalls.load() == 1; }));
    loader->stop();
    mireltest::pumpFor(50);
    EXPECT_TRUE(receiver.got.empty());
    // The decode itself succeeded, yet a stopped loader does not count as finished; that goes
    // together with the missing end message.
    EXPECT_FALSE(loader->isFinished());
    EXPECT_FALSE(wxFileName::FileExists(cacheOf(file)));
    loader.reset();
    EXPECT_EQ(fake->kills.load(), 1);
    EXPECT_EQ(fake->misuse.load(), 0);
}

TEST_F(WaveformLoader, EveryHandleIsEndedExactlyOnceWhenEverTheStopComes)
{
    useFake();
    fake->pairs = 2000;
    fake->loadDelayMs = 1;
    // The fixed seed repeats the same waits in each run, though the threads' timing still varies.
    std::mt19937 random(7);
    int aborted = 0;
    for (int round = 0; round < 60; ++round) {
        receiver.got.clear();
        // The counts add up over all rounds, as useFake() is called once, so a round compares
        // against its own starting values.
        const int abortsBefore = fake->killsDuringLoad.load();
        const int loadsBefore = fake->loadCalls.load();
        auto loader = makeLoader(&receiver, file);
        ASSERT_TRUE(loader->start());
        // Every other stop is timed from the start of the decode, so that
        // many of them abort it.
        if (round % 2) {
            ASSERT_TRUE(mireltest::pumpUntil([&] { return fake->loadCalls.load() > loadsBefore; }));
        }
        // Up to 3 ms against a load delay of 1 ms: stops can fall before, during and after the
        // decode.
        wxMicroSleep(std::uniform_int_distribution<int>(0, 3000)(random));
        loader->stop();
        mireltest::pumpFor(2);
        EXPECT_LE(receiver.got.size(), 1u);
        // Finished and one message, or unfinished and none: no mixture is allowed, wherever the
        // stop falls.
        EXPECT_EQ(receiver.got.size(), loader->isFinished() ? 1u : 0u);
        if (fake->killsDuringLoad.load() != abortsBefore) {
            ++aborted;
            EXPECT_TRUE(receiver.got.empty()) << "no message once the stop aborted the decode";
            EXPECT_FALSE(wxFileName::FileExists(cacheOf(file)));
        }
        // With a cache left over, the next round would not decode, and an odd round would wait in
        // vain for loadCalls to rise.
        removeCache();
    }
    // Compared with the handles made, not with 60, because a stop may come before a loader has
    // made its handle.
    EXPECT_EQ(fake->kills.load(), fake->handlesMade.load());
    EXPECT_EQ(fake->misuse.load(), 0);
    EXPECT_GT(aborted, 0) << "some stops came during a decode";
}

TEST_F(WaveformLoader, DecodesAtALowPriority)
{
    useFake();
    const int gui = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    // A larger nice value means a lower priority. If the tests already run at a nicer level than
    // loaderNiceness, the loader is expected to stay there and not to raise itself.
    const int lowered = std::max(gui, WaveformLoaderThread::loaderNiceness);
    auto loader = runToEnd();
    EXPECT_EQ(fake->loadNice.load(), lowered);
    EXPECT_EQ(fake->startedThreadNice.load(), lowered) << "threads started by the decoder inherit it";
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())), gui)
        << "the GUI thread keeps its own";
}

// A name is text, never a format: conversions in it would read arguments
// that were never passed.
TEST_F(WaveformLoader, NamesWithPercentSignsLoadAndCache)
{
    useFake();
    fake->pairs = 10;
    // Replaces the file from SetUp(); runToEnd() and cached() both use this member, so the name
    // passes through loading, writing the cache and reading it.
    file = media.file("100%s%s%s%n take.wav");
    ASSERT_TRUE(mireltest::writeBytes(file, std::string(1000, 'x')));
    auto loader = runToEnd();
    ASSERT_EQ(receiver.got.size(), 1u);
    EXPECT_EQ(receiver.got[0].text, "Waveform loaded");
    EXPECT_EQ(cached().channel1.size(), 20u);
}

TEST_F(WaveformLoader, AMissingLibraryIsReportedByTheGuiThread)
{
    mireltest::TempDir empty;
    WaveformLoaderThread::setLibraryFolder(empty.path());
    // Must exist before the loader runs, so that the error dialog is caught when it appears.
    mireltest::DialogCatcher catcher;
    auto loader = runToEnd();
    // The end message may arrive before the dialog, so the dialog gets a wait of its own; the
    // ASSERT below reports a time-out.
    mireltest::pumpUntil([&] { return !catcher.seen.empty(); }, 2000);
    ASSERT_EQ(catcher.seen.size(), 1u);
    EXPECT_EQ(catcher.seen[0].message, "ERROR WHILE LOADING LIB");
    EXPECT_EQ(catcher.seen[0].caption, "");
    // The outcome matches that of a missing export: the usual end message, no values and no cache.
    EXPECT_EQ(receiver.got.at(0).text, "Waveform loaded");
    std::vector<int32_t> one, two;
    int maximum = 0;
    loader->getWaveform(one, two, maximum);
    EXPECT_TRUE(one.empty());
    EXPECT_FALSE(wxFileName::FileExists(cacheOf(file)));
}
