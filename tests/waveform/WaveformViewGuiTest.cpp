// The waveform view on a virtual display: loading with its wheel, the cache
// on the next load, broken caches, a missing library, decode errors, loads
// replaced or cut short, the drawn picture pixel by pixel, and what real
// clicks and drags make it post.
#include "WaveformFixture.h"

#include "app/Drawing.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "playback/WaveformCache.h"
#include "playback/WaveformLoaderThread.h"
#include "support/DialogCatcher.h"
#include "support/ScreenGrab.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <time.h>
#include <unistd.h>

using namespace wavetest;
using controltest::pixel;

namespace {

// The view's wave area is (0, 12, 860, 111), its track centre row 67.
constexpr int centreRow = 12 + 55;

// The processor time that the process's threads other than this one have
// used, ended threads included: the loader's and the decoder's work.
double otherThreadsCpuMs()
{
    auto ms = [](clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    return ms(CLOCK_PROCESS_CPUTIME_ID) - ms(CLOCK_THREAD_CPUTIME_ID);
}

// Waits until the condition holds, without handling any event: a message
// queued meanwhile stays queued. Whether it held within the time.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    for (wxStopWatch watch; !condition(); wxMilliSleep(5))
        if (watch.Time() > timeoutMs)
            return false;
    return true;
}

// Rows of a column that show the peak grey, off the centre line.
int peakRows(const wxImage& image, int x)
{
    int n = 0;
    for (int y = 14; y < 121; ++y)
        if (y != centreRow && pixel(image, x, y) == peaks)
            ++n;
    return n;
}

class WaveformView : public ViewTest {
protected:
    // 10 s of silence, then 10 s of a square wave: 100 columns of each at
    // zoom 0.2.
    wxString halfSilent()
    {
        const wxString path = silenceThenSquare(media.path(), "half.wav", 10);
        EXPECT_FALSE(path.empty()) << "sox failed";
        return path;
    }
    void useFake(const char* variant = "full")
    {
        fake = fakeControl(variant);
        ASSERT_NE(fake, nullptr);
        WaveformLoaderThread::setLibraryFolder(fakeFolder(variant));
    }
    FakePeakraControl* fake = nullptr;
};

}  // namespace

TEST_F(WaveformView, ShowsTheWheelWhileDecodingThenThePeaksThenLoadsFromTheCache)
{
    const wxString path = noiseMp3(media.path(), "talk.mp3", 120);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(view->getLoadState(), -1);

    view->loadWaveform(path);
    bool wheel = false;
    wxStopWatch watch;
    while (view->getLoadState() != 100 && watch.Time() < 20000) {
        view->Refresh(false);
        view->Update();
        const wxImage now = mireltest::grabWindow(view);
        if (pixel(now, 430, 30) == wheelBackground)
            wheel = true;
        mireltest::pumpFor(10);
    }
    ASSERT_EQ(view->getLoadState(), 100);
    EXPECT_TRUE(wheel) << "the loading wheel showed while the file decoded";

    // Pink noise everywhere: peaks in every column of the wave area.
    const wxImage image = shotShowing([](const wxImage& i) { return peakRows(i, 430) > 4; });
    for (int x : {5, 200, 430, 700, 855})
        EXPECT_GT(peakRows(image, x), 4) << x;
    EXPECT_EQ(view->getModel().zoomTenths(), 2);

    // The cache: named after the file, in the cache folder, 2 minutes of
    // one channel (2400 pairs).
    const std::string bytes = mireltest::readBytes(caches.file("talk.mp3_cache"));
    ASSERT_GE(bytes.size(), 16u);
    WaveformPeaks cached;
    WaveformSource source;
    ASSERT_TRUE(waveformSourceOf(path, source));
    ASSERT_TRUE(decodeWaveformCache(bytes, source, cached));
    EXPECT_NEAR(static_cast<double>(cached.channel1.size()), 4800, 8);
    EXPECT_TRUE(cached.channel2.empty());

    // Without any library the next load still shows the same peaks: from
    // the cache, without a decode (which would ask for the missing library).
    mireltest::TempDir empty;
    WaveformLoaderThread::setLibraryFolder(empty.path());
    mireltest::DialogCatcher catcher;
    wxStopWatch cachedLoad;
    ASSERT_TRUE(loadAndWait(path));
    EXPECT_LT(cachedLoad.Time(), 10000);
    mireltest::pumpFor(50);
    EXPECT_TRUE(catcher.seen.empty());
    const wxImage again = shotShowing([&](const wxImage& i) {
        return peakRows(i, 430) == peakRows(image, 430);
    });
    for (int x : {5, 200, 430, 700, 855})
        EXPECT_EQ(peakRows(again, x), peakRows(image, x)) << x;
}

TEST_F(WaveformView, DrawsThePeaksPlayedPartStripFramesAndLabels)
{
    const wxString path = halfSilent();
    ASSERT_TRUE(loadAndWait(path));
    view->setMaxTime(20000);
    view->setCurTime(5000);
    const wxImage image = shotShowing([](const wxImage& i) {
        return peakRows(i, 150) == 105 && pixel(i, 50, 40) == cursor;
    });

    // Silence: nothing drawn off the centre line; the square wave: full bars.
    EXPECT_EQ(peakRows(image, 60), 0);
    EXPECT_EQ(peakRows(image, 150), 105) << "rows 15..120 inside the frame, but the centre line";
    EXPECT_EQ(peakRows(image, 198), 105);
    EXPECT_EQ(pixel(image, 199, 40), background) << "a narrow picture's last column is not shown";

    // Played up to the cursor at 50 (100 ms per pixel), the cursor itself.
    EXPECT_EQ(pixel(image, 30, 40), played);
    EXPECT_EQ(pixel(image, 50, 40), cursor);
    EXPECT_EQ(pixel(image, 51, 40), background);
    EXPECT_EQ(pixel(image, 300, 40), background) << "after the recording's end";
    EXPECT_EQ(pixel(image, 300, centreRow), peaks) << "the centre line runs on";

    // The strip (0, 130, 720, 30): the overview fits 200 columns; the whole
    // recording is visible, so its shade covers the overview.
    EXPECT_EQ(pixel(image, 30, 135), stripVisible);
    EXPECT_EQ(pixel(image, 150, 135), wxColour(100, 100, 100)) << "the overview's peaks";
    EXPECT_EQ(pixel(image, 400, 135), stripBackground);
    EXPECT_EQ(pixel(image, 50, 145), cursor) << "the strip's cursor: 5 s of 20 in 200 columns";
    EXPECT_EQ(pixel(image, 51, 145), cursor);

    // Frames: the light inner frame, the grey surround, and nothing grey
    // inside the wave area (the fill must not run into it).
    EXPECT_EQ(pixel(image, 430, 12), surround);
    EXPECT_EQ(pixel(image, 430, 13), wxColour(220, 220, 220));
    EXPECT_EQ(pixel(image, 430, 14), wxColour(159, 159, 159));
    EXPECT_EQ(pixel(image, 0, 0), surround);
    EXPECT_EQ(pixel(image, 1, 13), surround) << "a rounded corner";
    EXPECT_EQ(countOf(image, wxRect(20, 20, 820, 95), surround), 0);
    EXPECT_EQ(pixel(image, 775, 131), surround) << "beside the zoom buttons";

    // The cursor label stands above the cursor in the top margin, orange.
    EXPECT_GT(countOf(image, wxRect(30, 0, 40, 12), wxColour(252, 166, 45))
                  + countOf(image, wxRect(30, 0, 40, 12), wxColour(250, 122, 32)),
              20);
    // The length label right of the buttons, in its grey.
    EXPECT_GT(countOf(image, wxRect(770, 130, 90, 30), wxColour(82, 68, 73)), 20);
}

TEST_F(WaveformView, ASizedViewIsPaintedWithTheWindowNotAtOnce)
{
    // The main window's layout sizes the view many times over: a paint at
    // each would paint the whole window (a long transcript beside it too)
    // as often.
    ASSERT_TRUE(loadAndWait(halfSilent()));
    mireltest::pumpFor(100);
    int paints = 0;
    view->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    view->SetSize(wxSize(600, 160));
    EXPECT_EQ(paints, 0);
    // The strip's end moves with the width: the zoom buttons stand left of
    // the length label at the right edge.
    const wxImage image = shotShowing([](const wxImage& i) { return pixel(i, 515, 131) == surround; });
    EXPECT_GT(paints, 0);
    EXPECT_EQ(pixel(image, 515, 131), surround);
}

TEST_F(WaveformView, StereoShowsTwoTracks)
{
    const wxString path = media.file("stereo.wav");
    ASSERT_TRUE(shell("sox -D -n -r 8000 -c 2 -b 16 " + quoted(path)
                      + " synth 30 square 100 vol 0.5 remix 1 0"));
    ASSERT_TRUE(loadAndWait(path));
    const wxImage image
        = shotShowing([](const wxImage& i) { return pixel(i, 500, 93) == peaks; });
    // Track 1 (centre 39) full, track 2 (centre 93) silent.
    int upper = 0, lower = 0;
    for (int y = 14; y < 121; ++y) {
        if (y == 39 || y == 93)
            continue;
        if (pixel(image, 100, y) == peaks)
            (y < 66 ? upper : lower)++;
    }
    EXPECT_GT(upper, 40);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(pixel(image, 500, 93), peaks) << "the second centre line";
}

TEST_F(WaveformView, BrokenCachesLeadToAFreshDecode)
{
    const wxString path = halfSilent();
    WaveformSource source;
    ASSERT_TRUE(waveformSourceOf(path, source));
    // One loud block: never what the file gives.
    WaveformPeaks loud;
    loud.channel1 = {64, -64};
    loud.maximum = 64;
    const std::string good = encodeWaveformCache(source, loud);
    auto madeFor = [&](auto change) {
        WaveformSource other = source;
        change(other);
        return encodeWaveformCache(other, loud);
    };
    std::string negative = good;
    negative.replace(8, 4, "\xff\xff\xff\xff");
    // A maximum below the values would scale the wave off the view.
    std::string overMaximum = good;
    overMaximum.replace(8, 4, std::string("\x0a\0\0\0", 4));

    struct Case {
        const char* what;
        std::string bytes;
        uint64_t sparseSize;
    } cases[] = {
        {"garbage", std::string(5000, '\x7f'), 0},
        {"truncated header", good.substr(0, 20), 0},
        {"truncated block", good.substr(0, good.size() - 4), 0},
        {"negative maximum", negative, 0},
        {"values beyond its maximum", overMaximum, 0},
        {"another media size", madeFor([](WaveformSource& s) { s.size += 1; }), 0},
        {"a file replaced in place", madeFor([](WaveformSource& s) { s.modified += 1; }), 0},
        {"a file of that name elsewhere", madeFor([](WaveformSource& s) { s.path = "/x/half.wav"; }), 0},
        {"an older version's cache without path and time",
         good.substr(0, 16) + good.substr(good.size() - 8), 0},
        {"larger than any recording", good, waveformCacheMaxBytes + 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString cache = cacheOf(path);
        ASSERT_TRUE(mireltest::writeBytes(cache, c.bytes));
        if (c.sparseSize) {
            ASSERT_EQ(::truncate(cache.utf8_str().data(), c.sparseSize), 0);
        }
        ASSERT_TRUE(loadAndWait(path));
        ASSERT_EQ(view->getLoadState(), 100);
        const wxImage image
            = shotShowing([](const wxImage& i) { return peakRows(i, 150) == 105; });
        EXPECT_EQ(peakRows(image, 60), 0);
        EXPECT_EQ(peakRows(image, 150), 105) << "decoded afresh";
        WaveformPeaks rewritten;
        EXPECT_TRUE(readWaveformCache(cache, source, rewritten));
        EXPECT_EQ(rewritten.channel1.size(), 800u) << "20 s, one channel";
    }
}

// Recorders name their files alike, and fixed-length recordings have equal
// sizes: Tuesday's REC001.WAV never shows Monday's peaks.
TEST_F(WaveformView, ACacheIsOnlyForTheFileItWasMadeFrom)
{
    ASSERT_TRUE(wxFileName::Mkdir(media.file("monday")) && wxFileName::Mkdir(media.file("tuesday")));
    const wxString monday = silenceThenSquare(media.file("monday"), "REC001.WAV", 10);
    const wxString tuesday = media.file("tuesday/REC001.WAV");
    ASSERT_TRUE(shell("sox -D -n -r 8000 -c 1 -b 16 " + quoted(tuesday)
                      + " synth 10 square 100 vol 0.5 pad 0 10"));
    ASSERT_EQ(wxFileName::GetSize(monday), wxFileName::GetSize(tuesday));
    auto shows = [&](auto picture) { return picture(shotShowing(picture)); };
    auto showsMonday = [&] {
        return shows([](const wxImage& i) {
            return peakRows(i, 60) == 0 && peakRows(i, 150) == 105;
        });
    };
    auto showsTuesday = [&] {
        // Column 85: right of the cursor label.
        return shows([](const wxImage& i) {
            return peakRows(i, 85) == 105 && peakRows(i, 150) == 0;
        });
    };

    ASSERT_TRUE(loadAndWait(monday));
    ASSERT_EQ(view->getLoadState(), 100);
    EXPECT_TRUE(showsMonday());
    ASSERT_TRUE(loadAndWait(tuesday));
    ASSERT_EQ(view->getLoadState(), 100);
    EXPECT_TRUE(showsTuesday()) << "another folder";

    // Tuesday's recording copied over Monday's: the same path and size.
    ASSERT_TRUE(loadAndWait(monday));
    EXPECT_TRUE(showsMonday());
    ASSERT_TRUE(shell("cp " + quoted(tuesday) + " " + quoted(monday)));
    ASSERT_TRUE(loadAndWait(monday));
    ASSERT_EQ(view->getLoadState(), 100);
    EXPECT_TRUE(showsTuesday()) << "a file replaced in place";
}

// A cache whose blocks cannot be the recording's is never drawn: as soon as
// the length is known, the file is decoded and its cache rewritten.
TEST_F(WaveformView, ACacheOfAnotherLengthIsDecodedAfresh)
{
    const wxString path = halfSilent();
    WaveformSource source;
    ASSERT_TRUE(waveformSourceOf(path, source));
    WaveformPeaks tenSeconds;
    for (int i = 0; i < 200; ++i)
        tenSeconds.channel1.insert(tenSeconds.channel1.end(), {64, -64});
    tenSeconds.maximum = 64;
    for (bool lengthFirst : {false, true}) {
        SCOPED_TRACE(lengthFirst ? "the length before the peaks" : "the peaks before the length");
        ASSERT_TRUE(writeWaveformCache(cacheOf(path), source, tenSeconds));
        view->loadWaveform(path);
        if (!lengthFirst) {
            ASSERT_TRUE(mireltest::pumpUntil([&] { return view->getLoadState() == 100; }));
        }
        view->setMaxTime(20000);
        ASSERT_TRUE(mireltest::pumpUntil([&] {
            WaveformPeaks cached;
            return view->getLoadState() == 100 && readWaveformCache(cacheOf(path), source, cached)
                && cached.channel1.size() == 800;
        }, 20000));
        const wxImage image
            = shotShowing([](const wxImage& i) { return peakRows(i, 150) == 105; });
        EXPECT_EQ(peakRows(image, 60), 0) << "the decoded silence";
        EXPECT_EQ(peakRows(image, 150), 105);
    }
    // One that fits stays.
    WaveformPeaks twentySeconds = tenSeconds;
    twentySeconds.channel1.resize(2 * 399, 64);
    for (size_t i = 1; i < twentySeconds.channel1.size(); i += 2)
        twentySeconds.channel1[i] = -64;
    ASSERT_TRUE(writeWaveformCache(cacheOf(path), source, twentySeconds));
    ASSERT_TRUE(loadAndWait(path));
    view->setMaxTime(20000);
    mireltest::pumpFor(100);
    EXPECT_EQ(view->getLoadState(), 100);
    const wxImage loud = shotShowing([](const wxImage& i) { return peakRows(i, 85) == 105; });
    EXPECT_EQ(peakRows(loud, 85), 105) << "the cached loud blocks (right of the cursor label)";
}

TEST_F(WaveformView, WithoutTheLibraryTheViewShowsNoPeaks)
{
    const wxString path = halfSilent();
    mireltest::TempDir empty;
    WaveformLoaderThread::setLibraryFolder(empty.path());
    mireltest::DialogCatcher catcher;
    ASSERT_TRUE(loadAndWait(path));
    mireltest::pumpUntil([&] { return !catcher.seen.empty(); }, 2000);
    ASSERT_EQ(catcher.seen.size(), 1u);
    EXPECT_EQ(catcher.seen[0].message, "ERROR WHILE LOADING LIB");
    EXPECT_EQ(view->getLoadState(), 100);
    view->setMaxTime(20000);
    view->setCurTime(3000);
    const wxImage image = shotShowing([](const wxImage& i) { return pixel(i, 30, 40) == cursor; });
    EXPECT_EQ(peakRows(image, 150), 0);
    EXPECT_EQ(pixel(image, 30, 40), cursor) << "the loaded picture without peaks";
    EXPECT_EQ(pixel(image, 20, 40), played);
    EXPECT_FALSE(wxFileName::FileExists(cacheOf(path)));
}

TEST_F(WaveformView, FilesThatGiveNoWaveformShowTheLoadError)
{
    const wxString garbage = media.file("garbage.mp3");
    ASSERT_TRUE(mireltest::writeBytes(garbage, std::string(4096, 'g')));
    const wxString video = silentVideo(media.path(), "silent.ogv");
    ASSERT_FALSE(video.empty());
    // A damaged file is a fault and says so in a box; a video without sound
    // is none: the view says so in place of the waveform, with no box.
    for (const wxString& path : {garbage, video}) {
        SCOPED_TRACE(path.utf8_str().data());
        const bool soundless = path == video;
        mireltest::DialogCatcher catcher;
        ASSERT_TRUE(loadAndWait(path));
        EXPECT_EQ(view->getLoadState(), -1);
        EXPECT_EQ(view->isSoundless(), soundless);
        ASSERT_EQ(catcher.seen.size(), soundless ? 0u : 1u);
        if (!soundless) {
            EXPECT_EQ(catcher.seen[0].message, texts->GetPref("WAVEFORM_LOAD_ERROR"));
            EXPECT_EQ(catcher.seen[0].caption, "");
        }
        EXPECT_FALSE(wxFileName::FileExists(cacheOf(path)));
        const wxImage image
            = shotShowing([](const wxImage& i) { return pixel(i, 430, 30) == background; });
        EXPECT_EQ(pixel(image, 430, 30), background) << "the no-waveform text on the background";
    }
}

TEST_F(WaveformView, AReplacedLoadsLateMessageIsIgnored)
{
    useFake();
    const wxString first = media.file("first.wav");
    const wxString second = media.file("second.wav");
    ASSERT_TRUE(mireltest::writeBytes(first, "first"));
    ASSERT_TRUE(mireltest::writeBytes(second, "second"));

    // The first load ends and queues its message; before it is handled, a
    // second load starts and is still decoding when the message arrives.
    fake->peak = 20;
    view->loadWaveform(first);
    // Finished (its cache written), its message still queued.
    ASSERT_TRUE(waitUntil([&] { return wxFileName::FileExists(cacheOf(first)); }));
    fake->blockUntilKilled = true;
    fake->peak = 90;
    view->loadWaveform(second);
    mireltest::pumpFor(200);
    EXPECT_EQ(view->getLoadState() == 100, false) << "the first load's message was ignored";

    // A message of a failed load that arrives once the new load has finished
    // shows no error: the current load's own result counts.
    const wxString third = media.file("third.wav");
    ASSERT_TRUE(mireltest::writeBytes(third, "third"));
    fake->reset();
    fake->result = 3;
    mireltest::DialogCatcher catcher;
    view->loadWaveform(third);
    // Ended: the blocked load's handle was killed by the stop, then its own.
    ASSERT_TRUE(waitUntil([&] { return fake->kills.load() == 2; })) << "the failed load did not end";
    fake->result = 0;
    fake->peak = 90;
    view->loadWaveform(second);
    ASSERT_TRUE(waitUntil([&] { return wxFileName::FileExists(cacheOf(second)); }));
    ASSERT_TRUE(mireltest::pumpUntil([&] { return view->getLoadState() == 100; }));
    mireltest::pumpFor(50);
    EXPECT_TRUE(catcher.seen.empty());
    EXPECT_EQ(fake->handlesMade.load(), 2) << "both decoded";
    EXPECT_EQ(fake->misuse.load(), 0);
}

TEST_F(WaveformView, StoppingMidDecodeEndsTheThreadPromptly)
{
    useFake();
    fake->blockUntilKilled = true;
    const wxString file = media.file("a.wav");
    ASSERT_TRUE(mireltest::writeBytes(file, "a"));

    // A new load stops the running one.
    view->loadWaveform(file);
    ASSERT_TRUE(mireltest::pumpUntil([&] { return fake->loadsRunning.load() == 1; }));
    wxStopWatch watch;
    view->loadWaveform(file);
    // Waiting for the blocked decode would never end.
    EXPECT_LT(watch.Time(), 5000);
    EXPECT_EQ(fake->kills.load(), 1);
    ASSERT_TRUE(mireltest::pumpUntil([&] { return fake->loadsRunning.load() == 1; }));

    // Destroying the view stops the load and waits for its thread.
    watch.Start();
    delete view;
    view = nullptr;
    EXPECT_LT(watch.Time(), 5000);
    EXPECT_EQ(fake->kills.load(), 2);
    EXPECT_EQ(fake->loadsRunning.load(), 0);
    EXPECT_EQ(fake->wavedataCalls.load(), 0);
    EXPECT_EQ(fake->misuse.load(), 0);
    mireltest::pumpFor(50);
    EXPECT_FALSE(wxFileName::FileExists(cacheOf(file)));
}

TEST_F(WaveformView, StoppingTheRealLibraryMidDecodeIsPrompt)
{
    // A prompt stop costs far less work than the rest of the decode would:
    // less than a fifth of the decode. Counted in processor time, which
    // a busy machine does not stretch as it stretches the clock.
    const wxString path = longMp3(media.path(), "long.mp3", 9);
    ASSERT_FALSE(path.empty());
    auto decodeAFifth = [&] {
        auto progressReaches = [&](int percent) {
            return mireltest::pumpUntil([&] {
                view->Refresh(false);
                view->Update();
                return view->getLoadState() >= percent;
            }, 30000);
        };
        view->loadWaveform(path);
        // From the first progress on: the decoder's start-up is not counted.
        EXPECT_TRUE(progressReaches(1)) << "the decode did not start";
        const int from = view->getLoadState();
        const double before = otherThreadsCpuMs();
        EXPECT_TRUE(progressReaches(from + 20)) << "the decode did not get a fifth further";
        return otherThreadsCpuMs() - before;
    };

    // By a new load.
    double fifth = decodeAFifth();
    double before = otherThreadsCpuMs();
    view->loadWaveform(media.file("missing.wav"));
    EXPECT_LT(otherThreadsCpuMs() - before, fifth) << "a new load waited for the old decode (ms)";
    EXPECT_FALSE(wxFileName::FileExists(cacheOf(path)));
    mireltest::DialogCatcher catcher;
    ASSERT_TRUE(mireltest::pumpUntil([&] { return view->getLoadState() == -1; }));

    // By destroying the view.
    fifth = decodeAFifth();
    before = otherThreadsCpuMs();
    delete view;
    view = nullptr;
    EXPECT_LT(otherThreadsCpuMs() - before, fifth) << "destroying the view waited for the decode (ms)";
    EXPECT_FALSE(wxFileName::FileExists(cacheOf(path)));
}

TEST_F(WaveformView, TheFramesLieOnTheRoundedOutlinesAndTheSurroundOutsideThem)
{
    // Each area (the wave, the overview strip) has a light rounded frame
    // with a darker line just inside its top and left edge; all outside the
    // areas is the grey surround, all well inside them the background.
    mireltest::pumpFor(100);
    const wxSize size = view->GetClientSize();
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        view->paintBackground(dc, wxRect(size));
    }
    const wxImage image = bitmap.ConvertToImage();
    const WaveformViewModel& model = view->getModel();
    ASSERT_GT(model.stripArea().height, 0);
    auto expected = [&](int x, int y) {
        for (const PixelRect& area : {model.waveArea(), model.stripArea()}) {
            const int ix = x - area.x - 1, iy = y - area.y - 1, w = area.width - 2, h = area.height - 2;
            if (!insideRoundedRect(ix, iy, w, h, 5))
                continue;
            if (onRoundedOutline(ix, iy, w, h, 5))
                return wxColour(220, 220, 220);
            if (onRoundedOutline(ix - 1, iy - 1, w, h, 5))
                return wxColour(159, 159, 159);
            return background;
        }
        return surround;
    };
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            ASSERT_EQ(pixel(image, x, y), expected(x, y)) << "at " << x << "," << y;
}

TEST_F(WaveformView, TheBackgroundOfAPartIsTheWholeBackgroundThere)
{
    // The zoom buttons stand on the view and show its background at their
    // place, rendered for their rectangle alone: the frames' rounded
    // corners and the grey surround land there as in the whole view.
    mireltest::pumpFor(100);
    const wxSize size = view->GetClientSize();
    auto render = [&](const wxRect& area) {
        wxBitmap bitmap(area.GetSize(), 24);
        wxMemoryDC dc(bitmap);
        // The filled rectangle may leave its last corner pixel half drawn:
        // the same colour under it in both.
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        dc.SetDeviceOrigin(-area.x, -area.y);
        view->paintBackground(dc, area);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    const wxImage whole = render(wxRect(size));
    // A corner of the wave area's frame, a rectangle across the strip's
    // frame at the right edge, and the view's bottom right corner.
    for (const wxRect& area : {wxRect(0, 8, 24, 20), wxRect(size.x - 120, 118, 70, 30),
                               wxRect(size.x - 17, size.y - 13, 17, 13)}) {
        SCOPED_TRACE(::testing::Message() << area.x << "," << area.y << " " << area.width << "x" << area.height);
        const wxImage part = render(area);
        int differing = 0;
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                differing += pixel(part, x, y) != pixel(whole, area.x + x, area.y + y);
        EXPECT_EQ(differing, 0);
    }
}
