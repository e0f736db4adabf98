// The player window with the real GStreamer control on small generated
// files: loading, playing in real time, the automatic rewind, the
// accelerating steps, rate and volume, the position broadcast, files that
// cannot play, and loading during playback.
#include "playback/MediaDlg.h"

#include "MediaFiles.h"
#include "PlaybackKit.h"
#include "support/ScreenGrab.h"
#include "support/TestSupport.h"

#include <gst/gst.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/mediactrl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "app/Ids.h"
#include "app/Message.h"
#include "controls/Slider.h"

namespace {

using mireltest::pumpFor;
using mireltest::pumpUntil;
using playtest::Heard;
using playtest::media;

class PlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Some tests hook GStreamer's signals before the player has made a
        // control, which is what would start GStreamer.
        gst_init(nullptr, nullptr);
        frame = new playtest::ListenerFrame;
        frame->Show();
        player = new MediaDlg(frame->listener);
        // Each file gets a control of its own: its events are heard where
        // they reach the window.
        player->Bind(wxEVT_MEDIA_FINISHED, [this](wxMediaEvent& e) {
            ++finishedEvents;
            e.Skip();
        });
        player->Bind(wxEVT_MEDIA_STATECHANGED, [this](wxMediaEvent& e) {
            controlStates.push_back(player->getMediaCtrl()->GetState());
            e.Skip();
        });
    }
    void TearDown() override { playtest::destroyAfterPlayer(frame, player); }

    playtest::Listener& heard() { return *frame->listener; }
    int said(const wxString& text) const { return frame->listener->count(ID_PLAYER_STATE, text); }
    long position() const { return static_cast<long>(player->getMediaCtrl()->Tell()); }
    // Where a step's seek has landed: a place past the start that no longer
    // moves (a pipeline still starting reads 0 meanwhile); -1 when none came.
    long landedPosition()
    {
        long last = -1;
        const bool landed = pumpUntil([&] {
            const long now = position();
            const bool still = now == last && now > 0;
            last = now;
            pumpFor(250);
            return still;
        }, 15000);
        return landed ? last : -1;
    }
    // The player's client area as the screen shows it, with no repaint asked.
    wxImage shownClientArea() const
    {
        return mireltest::grabScreen(wxRect(player->ClientToScreen(wxPoint(0, 0)), player->GetClientSize()));
    }

    // Loads the file and waits for the player's "loaded" message.
    void load(const wxString& path, const wxString& loaded = "New Audio Loaded")
    {
        const int before = said(loaded);
        ASSERT_TRUE(player->loadMedia(path)) << player->getLoadError();
        ASSERT_TRUE(pumpUntil([&] { return said(loaded) > before; }, 15000)) << "no " << loaded;
    }
    // Waits until the position has passed the time.
    bool reach(long ms, int timeoutMs = 15000)
    {
        return pumpUntil([&] { return position() >= ms; }, timeoutMs);
    }
    // Waits until the position stands near the time (after a seek).
    bool settleAt(long ms, long tolerance = 40, int timeoutMs = 8000)
    {
        return pumpUntil([&] { return std::labs(position() - ms) <= tolerance; }, timeoutMs);
    }
    // How far the position moves in about the given real time, less the
    // real time that passed: 0 for playing at normal speed.
    long lagOver(int ms, double rate = 1.0)
    {
        const long start = position();
        wxStopWatch watch;
        pumpFor(ms);
        return position() - start - static_cast<long>(watch.Time() * rate);
    }

    playtest::PlayerSettings prefs;
    playtest::ListenerFrame* frame = nullptr;
    MediaDlg* player = nullptr;
    int finishedEvents = 0;
    // Every state the control reported, as it read when it reported it.
    std::vector<wxMediaState> controlStates;
};

bool near(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 14)
{
    return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
}

bool light(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) > 450;
}

TEST_F(PlayerTest, SoundFilesLoadHiddenWithTheirLengthAndPlayInRealTime)
{
    struct Case {
        wxString path;
        const char* name;
        int length;
    } cases[] = {{media().wav, "tone.wav", 10000}, {media().mp3, "tone.mp3", 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard().clear();
        ASSERT_TRUE(player->loadMedia(c.path));
        EXPECT_TRUE(player->isLoading());
        ASSERT_TRUE(pumpUntil([&] { return !heard().heard.empty(); }));
        EXPECT_EQ(heard().heard.front().text, "New Media is Loading => " + c.path);
        ASSERT_TRUE(pumpUntil([&] { return said("New Audio Loaded") == 1; }, 15000));
        // The length is known when the owner hears of the load.
        EXPECT_NEAR(player->getMaxTime(), c.length, 60);
        EXPECT_FALSE(player->IsShown());
        EXPECT_FALSE(player->isLoading());
        EXPECT_EQ(player->getMediaName(), c.name);
        EXPECT_EQ(prefs.settings.GetPref("LAST_MEDIA_1"), c.path);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_EQ(said("playing"), 1);
        // Right after a load the control may still tell the old position.
        ASSERT_TRUE(pumpUntil([&] { return position() < 300; }, 8000));
        ASSERT_TRUE(reach(300));
        EXPECT_NEAR(lagOver(800), 0, 200);
    }
}

TEST_F(PlayerTest, NamesWithSpacesAndOtherLettersPlay)
{
    load(media().spaced);
    EXPECT_EQ(player->getMediaName(), wxString::FromUTF8("a talk #2 – Müller.wav"));
    EXPECT_TRUE(reach(200));
}

TEST_F(PlayerTest, VideoShowsTheWindowAtItsSizeInsideIt)
{
    const std::string windowsBefore = mireltest::commandOutput("xwininfo -root -children");
    load(media().ogv, "New Video Loaded");
    const int shown = heard().indexOf(ID_PLAYER_STATE, "show");
    ASSERT_GE(shown, 0);
    EXPECT_LT(shown, heard().indexOf(ID_PLAYER_STATE, "New Video Loaded"));
    EXPECT_TRUE(player->IsShown());

    wxMediaCtrl* video = player->getMediaCtrl();
    const int maxH = wxDisplay(0u).GetGeometry().GetHeight() - 160;
    EXPECT_EQ(video->GetMaxSize(), wxSize(static_cast<int>(maxH / 0.75), maxH));
    EXPECT_EQ(video->GetMinSize(), wxSize(400, 300));
    EXPECT_TRUE(reach(800));
    pumpFor(200);
    EXPECT_FALSE(player->getMediaCtrl()->GetHandle() == nullptr);
    EXPECT_GE(video->GetSize().x, 400);
    EXPECT_GE(video->GetSize().y, 300);

    // The picture is drawn in the player: no window of the video sink's own.
    const std::string windowsAfter = mireltest::commandOutput("xwininfo -root -children");
    EXPECT_EQ(windowsAfter.find("renderer"), std::string::npos) << windowsAfter;

    // Something moves in the picture area (the test picture, not black).
    const wxImage picture = mireltest::grabWindow(video);
    int coloured = 0;
    for (int y = 0; y < picture.GetHeight(); y += 7)
        for (int x = 0; x < picture.GetWidth(); x += 7)
            coloured += picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) > 150;
    EXPECT_GT(coloured, 100);
    mireltest::saveScreen(mireltest::grabWindow(player), "player-video.png");
}

// A file may claim any picture size: one 1 pixel wide and sixteen million
// high still gives limits the window can take, within the display.
TEST_F(PlayerTest, VideoOfAbsurdSizeStaysWithinTheDisplay)
{
    mireltest::TempDir dir;
    const wxString made = dir.file("tall.mkv");
    ASSERT_TRUE(playtest::run("ffmpeg -v error -y -f lavfi -i color=c=red:size=2x65600:rate=5 -t 1"
                              " -c:v rawvideo -pix_fmt gray '" + made + "'"));
    // The Matroska fields PixelWidth (0xB0, 1 byte: 2) and PixelHeight
    // (0xBA, 3 bytes: 65600) made 1 and 16 000 000.
    std::string bytes = mireltest::readBytes(made);
    const size_t width = bytes.find(std::string("\xB0\x81\x02", 3));
    const size_t height = bytes.find(std::string("\xBA\x83\x01\x00\x40", 5));
    ASSERT_NE(width, std::string::npos);
    ASSERT_NE(height, std::string::npos);
    bytes[width + 2] = 1;
    bytes.replace(height + 2, 3, std::string("\xF4\x24\x00", 3));
    const wxString tall = dir.file("absurd.mkv");
    ASSERT_TRUE(mireltest::writeBytes(tall, bytes));

    load(tall, "New Video Loaded");
    const wxMediaCtrl* video = player->getMediaCtrl();
    const int displayH = wxDisplay(0u).GetGeometry().GetHeight();
    for (const wxSize& limit : {video->GetMinSize(), video->GetMaxSize(), video->GetSize()}) {
        EXPECT_GE(limit.y, 0);
        EXPECT_LE(limit.y, displayH - 160);
        EXPECT_GE(limit.x, 0);
    }
    EXPECT_LE(player->GetSize().y, displayH);
}

TEST_F(PlayerTest, VideoWithoutSoundPlays)
{
    load(media().silentOgv, "New Video Loaded");
    EXPECT_NEAR(player->getMaxTime(), 2000, 60);
    ASSERT_TRUE(reach(200));
    EXPECT_NEAR(lagOver(600), 0, 200);
}

// The window that a video showed goes with the next sound file, off the
// screen; shown by the user, it stays, without the picture's area.
TEST_F(PlayerTest, AudioAfterVideoHidesTheWindowAndLeavesNoPictureArea)
{
    load(media().ogv, "New Video Loaded");
    ASSERT_TRUE(reach(500));
    ASSERT_TRUE(player->IsShown());
    const int hidden = said("hide");
    load(media().wav);
    EXPECT_FALSE(player->IsShown());
    EXPECT_EQ(said("hide"), hidden + 1);
    EXPECT_TRUE(pumpUntil([&] { return !gtk_widget_get_mapped(player->GetHandle()); }, 3000))
        << "the window is still on the screen";
    EXPECT_EQ(player->getMediaCtrl()->GetSize().y, 0);

    player->Show(true);
    load(media().mp3);
    ASSERT_TRUE(player->IsShown()) << "a sound file hid the window the user showed";
    // The strip's gradient shows at its corners, not the video window.
    const auto stripShows = [&] {
        const wxImage shown = shownClientArea();
        const int w = shown.GetWidth(), h = shown.GetHeight();
        if (h < 128 || w < 20)
            return false;
        for (int x : {4, w - 5})
            if (!near(shown, x, h - 126, wxColour(13, 21, 35)) || !near(shown, x, h - 2, wxColour(58, 82, 105)))
                return false;
        return true;
    };
    EXPECT_TRUE(pumpUntil(stripShows, 10000));
    mireltest::saveScreen(shownClientArea(), "player-audio-after-video.png");
}

TEST_F(PlayerTest, FilesThatCannotPlayFailClearlyAndTheNextFilePlays)
{
    load(media().wav);
    for (const playtest::Unplayable& c : playtest::unplayableFiles()) {
        SCOPED_TRACE(c.path.utf8_str().data());
        heard().clear();
        EXPECT_FALSE(player->loadMedia(c.path));
        EXPECT_NE(player->getLoadError().Find(c.reason), wxNOT_FOUND) << player->getLoadError();
        EXPECT_FALSE(player->isLoading());
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(player->getMaxTime(), 0);
        EXPECT_EQ(player->getMediaName(), wxFileName(c.path).GetFullName());
        EXPECT_EQ(prefs.settings.GetPref("LAST_MEDIA_1"), c.path);
        pumpFor(300);
        EXPECT_EQ(said("New Audio Loaded") + said("New Video Loaded"), 0);
        EXPECT_EQ(heard().heard.front().text, "New Media is Loading => " + c.path);
        // Nothing plays and the transport does nothing harmful.
        player->Play();
        player->Forward(0);
        EXPECT_FALSE(player->isPlaying());
    }
    load(media().mp3);
    EXPECT_TRUE(player->getLoadError().empty());
    EXPECT_TRUE(reach(300));
}

TEST_F(PlayerTest, ReasonOfAFailedLoadStaysInsideTheStrip)
{
    mireltest::TempDir dir;
    const wxString path = dir.file("an interview recorded long ago under a name that goes on and on.mp3");
    ASSERT_TRUE(mireltest::writeBytes(path, mireltest::readBytes(media().garbage)));
    player->Show(true);
    player->SetClientSize(400, 128);
    ASSERT_FALSE(player->loadMedia(path));
    // The name's line: light text in the middle, none at either edge.
    const auto textIn = [](const wxImage& shown, int from, int to) {
        for (int y = 20; y < 48; ++y)
            for (int x = from; x < to; ++x)
                if (light(shown, x, y))
                    return true;
        return false;
    };
    ASSERT_TRUE(pumpUntil([&] { return textIn(shownClientArea(), 150, 250); }, 10000));
    const wxImage shown = shownClientArea();
    ASSERT_EQ(shown.GetWidth(), 400);
    EXPECT_FALSE(textIn(shown, 0, 12));
    EXPECT_FALSE(textIn(shown, 388, 400));
    mireltest::saveScreen(shown, "player-failed-load.png");
}

TEST_F(PlayerTest, SoundFileOfNoLengthEndsWithoutAStorm)
{
    const bool loaded = player->loadMedia(media().zeroWav);
    // Long enough for a storm of ends to show; a slow machine may still be
    // ending it then.
    pumpFor(1500);
    EXPECT_TRUE(pumpUntil([&] { return !player->isPlaying() && !player->isLoading(); }, 15000));
    EXPECT_LE(finishedEvents, 1);
    if (!loaded) {
        EXPECT_FALSE(player->getLoadError().empty());
    }
    load(media().wav);
    EXPECT_TRUE(reach(300));
}

TEST_F(PlayerTest, PauseWithArmingRewindsAtTheNextPlay)
{
    load(media().wav);
    ASSERT_TRUE(reach(3000));
    player->Pause(true);
    EXPECT_FALSE(player->isPlaying());
    pumpFor(150);
    const long paused = position();
    EXPECT_NEAR(lagOver(300, 0.0), 0, 20);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(pumpUntil([&] { return position() < paused - 1000; }, 5000));
    EXPECT_NEAR(position(), paused - 2000, 300);

    // Without arming the next play goes on where it stopped.
    ASSERT_TRUE(reach(paused));
    player->Pause(false);
    pumpFor(150);
    const long second = position();
    player->Play();
    pumpFor(300);
    EXPECT_GE(position(), second);
    EXPECT_EQ(said("paused"), 2);
}

TEST_F(PlayerTest, StepsAccelerateInOneDirectionAndStartAnewInTheOther)
{
    prefs.settings.ChangePref("PLAYER_SEEK", "200");
    load(media().wav);
    player->Pause(false);
    player->setCurTime(1000);
    ASSERT_TRUE(settleAt(1000));
    // A held pedal: one step every 50 ms.
    long expected = 1000;
    for (int call = 1; call <= 35; ++call) {
        player->Forward(0);
        expected += call < 30 ? 100 : 200;
        pumpFor(50);
    }
    EXPECT_TRUE(settleAt(expected)) << position() << " instead of " << expected;
    EXPECT_EQ(expected, 1000 + 29 * 100 + 6 * 200);
    player->Rewind(0);
    EXPECT_TRUE(settleAt(expected - 100)) << position();
    // Steps faster than a seek lands are not lost.
    for (int call = 1; call <= 10; ++call)
        player->Rewind(0);
    EXPECT_TRUE(settleAt(expected - 1100)) << position();
    player->Forward(1700);
    EXPECT_TRUE(settleAt(expected + 600)) << position();
    // Steps stop at the ends.
    player->Rewind(60000);
    EXPECT_TRUE(settleAt(0));
    EXPECT_FALSE(player->isPlaying());
}

// A seek, half a second of playback and a pause, all within the time a seek
// takes to land: the next step starts where the playback was paused. (On a
// machine too slow for that window, the step starts from the control's own
// position, which is the same place.) A busy pipeline reads 0 until it has
// started and the seeks have landed.
TEST_F(PlayerTest, AStepRightAfterAPauseStartsWhereThePlaybackStopped)
{
    load(media().wav);
    player->Pause(false);
    player->setCurTime(2000);
    player->Play();
    pumpFor(500);
    player->Pause(false);
    player->Rewind(300);
    ASSERT_FALSE(player->isPlaying());
    const long last = landedPosition();
    ASSERT_NE(last, -1) << "stepped back to the start";
    EXPECT_GT(last, 1850) << "stepped back from the seek's target";
    EXPECT_LT(last, 2700);
}

// Holds up the player's pipeline while it sets up its sound output, as a
// machine too busy to run the streaming threads does: until the pipeline has
// prerolled, a seek waits inside GStreamer and the control reads 0.
class SlowStart {
public:
    explicit SlowStart(int delayMs)
    {
        delay = delayMs;
        signal = g_signal_lookup("element-added", GST_TYPE_BIN);
        hook = g_signal_add_emission_hook(signal, 0, &SlowStart::added, nullptr, nullptr);
    }
    ~SlowStart()
    {
        g_signal_remove_emission_hook(signal, hook);
        delay = 0;
    }

private:
    // On the streaming thread that builds the player's sound output.
    static gboolean added(GSignalInvocationHint*, guint, const GValue* values, gpointer)
    {
        auto* element = GST_ELEMENT(g_value_get_object(&values[1]));
        GstElementFactory* factory = gst_element_get_factory(element);
        if (factory && std::string(GST_OBJECT_NAME(factory)) == "autoaudiosink" && delay > 0)
            g_usleep(static_cast<gulong>(delay.exchange(0)) * 1000);
        return TRUE;
    }

    static inline std::atomic<int> delay{0};
    guint signal = 0;
    gulong hook = 0;
};

// A busy machine: a step taken more than a second after a seek, before the
// new file has even started and the seek could land, starts from the seek's
// target, not from the 0 that the control reads meanwhile.
TEST_F(PlayerTest, AStepBeforeASlowSeekHasLandedStartsFromItsTarget)
{
    SlowStart slow(3000);
    load(media().wav);
    player->Pause(false);
    player->setCurTime(6000);
    pumpFor(1500);
    ASSERT_EQ(position(), 0) << "the pipeline started too soon to show it";
    player->Rewind(1000);
    const long last = landedPosition();
    ASSERT_NE(last, -1) << "the step went to the start";
    EXPECT_NEAR(last, 5000, 150);
}

TEST_F(PlayerTest, RateChangesTheSpeedWithPitchCorrectionInThePipeline)
{
    static std::mutex lock;
    static std::set<std::string> added;
    const guint signal = g_signal_lookup("element-added", GST_TYPE_BIN);
    const gulong hook = g_signal_add_emission_hook(
        signal, 0,
        [](GSignalInvocationHint*, guint, const GValue* values, gpointer) -> gboolean {
            auto* element = GST_ELEMENT(g_value_get_object(&values[1]));
            if (GstElementFactory* factory = gst_element_get_factory(element)) {
                std::lock_guard<std::mutex> guard(lock);
                added.insert(GST_OBJECT_NAME(factory));
            }
            return TRUE;
        },
        nullptr, nullptr);

    load(media().wav);
    ASSERT_TRUE(reach(300));
    const int pausedBefore = said("paused");
    player->setRate(50);
    pumpFor(300);
    EXPECT_NEAR(lagOver(1000, 0.5), 0, 150);
    player->setRate(200);
    pumpFor(300);
    EXPECT_NEAR(lagOver(1000, 2.0), 0, 300);
    player->setRate(0);  // an empty setting reads 0: the rate stays
    pumpFor(200);
    EXPECT_NEAR(lagOver(500, 2.0), 0, 250);
    // A rate change passes the control through paused: the player stays playing.
    EXPECT_EQ(said("paused"), pausedBefore);
    EXPECT_TRUE(player->isPlaying());

    g_signal_remove_emission_hook(signal, hook);
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(added.count("scaletempo"), 1u) << "the pitch would change with the rate";
}

// GStreamer's player goes on reporting its states to the control for a while
// after a stop, and the toolkit's control does not disconnect itself when it
// is deleted. Released while a file is still starting (its reports to come),
// the player deletes the control only after it has reported the stop.
TEST_F(PlayerTest, ReleasedControlGoesOnlyAfterItHasReportedItsStop)
{
    ASSERT_TRUE(player->loadMedia(media().wav)) << player->getLoadError();
    wxMediaCtrl* control = player->getMediaCtrl();
    bool released = false;
    int reportsAfterRelease = 0;
    wxMediaState lastReported = wxMEDIASTATE_PLAYING;
    std::optional<wxMediaState> stateWhenGone;
    // The events reach the control itself: only their way up to the window
    // is blocked once it is released.
    const auto report = [&, control](wxMediaEvent& e) {
        lastReported = control->GetState();
        reportsAfterRelease += released ? 1 : 0;
        e.Skip();
    };
    control->Bind(wxEVT_MEDIA_STATECHANGED, report);
    control->Bind(wxEVT_MEDIA_STOP, report);
    control->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
        stateWhenGone = lastReported;
        e.Skip();
    });

    player->releaseMedia();
    released = true;
    EXPECT_FALSE(player->hasMediaCtrl());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(pumpUntil([&] { return player->mediaReleased(); }, 15000));
    ASSERT_TRUE(stateWhenGone.has_value()) << "the control was not deleted";
    EXPECT_GT(reportsAfterRelease, 0) << "deleted before GStreamer reported anything";
    EXPECT_EQ(*stateWhenGone, wxMEDIASTATE_STOPPED);
}

TEST_F(PlayerTest, AfterTheReleaseASeekJustAskedAndTheOperationsDoNoHarm)
{
    // The main window closes right after a click on a stamp: the position
    // it was told before still waits on the event loop.
    ASSERT_TRUE(player->loadMedia(media().wav)) << player->getLoadError();
    const wxStopWatch sinceSeek;
    player->setCurTime(5000);
    player->releaseMedia();
    // The loop stands still, as on a busy machine, until the seek is older
    // than a landing takes: from then on the player asks its control.
    while (sinceSeek.Time() <= 1100)
        wxMilliSleep(10);
    EXPECT_FALSE(player->isStalePosition(4000));
    player->PlayPause();
    player->Forward(1000);
    player->setCurTime(2000);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->getMaxTime(), 0);
    EXPECT_TRUE(pumpUntil([&] { return player->mediaReleased(); }, 15000));
}

TEST_F(PlayerTest, VolumeAndRateBeforeAnyLoadDoNoHarm)
{
    // The main window sets both right after making the player.
    player->setVolume(80);
    player->setRate(150);
    player->Play();
    player->Rewind(0);
    player->setCurTime(5000);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->getMaxTime(), 0);
    EXPECT_EQ(player->getCurTime(), 0);
    load(media().wav);
    EXPECT_TRUE(reach(300));
}

// GStreamer starts with the media control, which a player makes when it is
// first needed: the window around it is built and painted without it.
TEST_F(PlayerTest, TheMediaControlIsMadeAtItsFirstNeed)
{
    auto* prepared = new MediaDlg(frame->listener);
    prepared->setVolume(40);
    prepared->setRate(150);
    EXPECT_FALSE(prepared->hasMediaCtrl()) << "volume and speed need no control yet";
    prepared->prepareControl();
    ASSERT_TRUE(prepared->hasMediaCtrl());
    EXPECT_EQ(prepared->getMediaCtrl()->GetSize().y, 0) << "no picture area before a video";

    auto* loaded = new MediaDlg(frame->listener);
    EXPECT_FALSE(loaded->hasMediaCtrl());
    ASSERT_TRUE(loaded->loadMedia(media().wav)) << loaded->getLoadError();
    EXPECT_TRUE(loaded->hasMediaCtrl());
    EXPECT_TRUE(pumpUntil([&] { return loaded->getMediaCtrl()->Tell() > 300; }, 15000)) << "it plays";
}

TEST_F(PlayerTest, VolumeIsAPercentageWithinTheControlsRange)
{
    load(media().wav);
    const std::pair<int, double> cases[] = {{40, 0.4}, {100, 1.0}, {250, 1.0}, {-3, 0.0}, {0, 0.0}};
    for (const auto& [percent, volume] : cases) {
        player->setVolume(percent);
        EXPECT_NEAR(player->getMediaCtrl()->GetVolume(), volume, 0.01) << percent;
    }
}

TEST_F(PlayerTest, BroadcastReachesTheParentEvery40MsWithTheRealPosition)
{
    load(media().wav);
    ASSERT_TRUE(reach(300));
    heard().clear();
    // A busy machine may delay a tick, never bring one early: the ticks are
    // awaited, and only their least spacing is a bound (the timer's own
    // interval is checked by the broadcaster's tests).
    ASSERT_TRUE(pumpUntil([&] { return heard().all(ID_PLAYER_TIME).size() >= 15; }, 15000));
    const std::vector<Heard> ticks = heard().all(ID_PLAYER_TIME);
    for (const Heard& tick : ticks)
        EXPECT_EQ(tick.text, "Time changed");
    const double interval = double(ticks.back().atMs - ticks.front().atMs) / (ticks.size() - 1);
    EXPECT_GE(interval, 36);
    const long moved = ticks.back().extra - ticks.front().extra;
    EXPECT_NEAR(moved, ticks.back().atMs - ticks.front().atMs, 150);

    // The owner hands the positions back for display.
    player->updateTime(ticks.back().extra);
    EXPECT_EQ(player->getCurTime(), ticks.back().extra);
}

TEST_F(PlayerTest, PausedTheBroadcastRestsAndAStepWakesItWithTheNewPlace)
{
    load(media().wav);
    ASSERT_TRUE(reach(2000));
    player->Pause(false);
    // Once the pause has landed nothing is told any more: an idle program
    // has no timer running.
    const auto quietFor = [&](int ms) {
        heard().clear();
        pumpFor(ms);
        return heard().all(ID_PLAYER_TIME).empty();
    };
    ASSERT_TRUE(pumpUntil([&] { return quietFor(500); }, 15000)) << "the broadcast goes on while paused";
    const long paused = position();

    player->Rewind(1000);
    ASSERT_TRUE(pumpUntil(
        [&] {
            const std::vector<Heard> ticks = heard().all(ID_PLAYER_TIME);
            return !ticks.empty() && std::labs(ticks.back().extra - (paused - 1000)) <= 100;
        },
        8000))
        << "the step's place was not told";
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(pumpUntil([&] { return quietFor(500); }, 15000)) << "no rest after the step";
}

TEST_F(PlayerTest, SecondFileDuringPlaybackReplacesTheFirstAtOnce)
{
    load(media().wav);
    ASSERT_TRUE(reach(1500));
    wxStopWatch watch;
    ASSERT_TRUE(player->loadMedia(media().mp3));
    // Waiting for the old media to stop would never end; a busy machine
    // may still take a while to read the new file.
    EXPECT_LT(watch.Time(), 10000);
    ASSERT_TRUE(pumpUntil([&] { return said("New Audio Loaded") == 2; }, 15000));
    EXPECT_NEAR(player->getMaxTime(), 6000, 60);
    EXPECT_EQ(player->getMediaName(), "tone.mp3");
    ASSERT_TRUE(pumpUntil([&] { return position() > 100 && position() < 1400; }, 8000)) << position();
    EXPECT_NEAR(lagOver(600), 0, 200);
    EXPECT_EQ(prefs.settings.GetPref("LAST_MEDIA_1"), media().mp3);
    EXPECT_EQ(prefs.settings.GetPref("LAST_MEDIA_2"), media().wav);
}

TEST_F(PlayerTest, EndOfMediaPausesOnceAndTheNextPlayJumpsBackFromTheEnd)
{
    prefs.settings.ChangePref("PLAYER_SEEK", "500");
    load(media().shortWav);
    // Played on from a clicked position: only the end can arm the rewind.
    player->setCurTime(100);
    ASSERT_FALSE(player->getSkipState().rewindArmed());
    ASSERT_TRUE(pumpUntil([&] { return finishedEvents > 0; }, 15000));
    pumpFor(800);
    EXPECT_EQ(finishedEvents, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(heard().all(ID_PLAYER_STATE).back().text, "paused");
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    // The first position below the end is the jump's target.
    ASSERT_TRUE(pumpUntil([&] { return position() < 950; }, 8000)) << position();
    EXPECT_GE(position(), 450);
}

TEST_F(PlayerTest, AfterTheEndSeeksStayPausedAtTheirTarget)
{
    prefs.settings.ChangePref("PLAYER_SEEK", "400");
    load(media().shortWav);
    ASSERT_TRUE(pumpUntil([&] { return finishedEvents > 0 && said("paused") == 1; }, 15000));
    controlStates.clear();
    struct Case {
        const char* how;
        std::function<void()> seek;
        long target;
    } cases[] = {
        {"time bar", [&] { player->setCurTime(600); }, 600},
        {"stamp", [&] { postMessage(player, ID_PLAYER_SLIDER, "Timestamp clicked", 300); }, 300},
        {"rewind", [&] { player->Rewind(0); }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.seek();
        ASSERT_TRUE(settleAt(c.target)) << position();
        EXPECT_NEAR(lagOver(500, 0.0), 0, 20);
        EXPECT_FALSE(player->isPlaying());
    }
    EXPECT_EQ(said("playing"), 1);  // the load's only
    for (wxMediaState state : controlStates)
        EXPECT_NE(state, wxMEDIASTATE_PLAYING);

    // Play goes on from there, and a pause stops it again.
    player->Play();
    EXPECT_TRUE(pumpUntil([&] { return said("playing") == 2; }));
    ASSERT_TRUE(reach(300));
    player->Pause(true);
    pumpFor(150);
    EXPECT_NEAR(lagOver(400, 0.0), 0, 20);
}

TEST_F(PlayerTest, ControlPlayingWhileThePlayerPausesIsPausedAgain)
{
    load(media().wav);
    ASSERT_TRUE(reach(500));
    player->Pause(false);
    ASSERT_TRUE(pumpUntil([&] { return said("paused") == 1; }));
    // The control's own pause has to land first: a play asked for while it
    // is still on its way is merged with it, and the control reports neither.
    ASSERT_TRUE(pumpUntil([&] { return player->getMediaCtrl()->GetState() == wxMEDIASTATE_PAUSED; }));
    controlStates.clear();
    player->getMediaCtrl()->Play();
    const auto pausedAgain = [&] {
        const auto played = std::find(controlStates.begin(), controlStates.end(), wxMEDIASTATE_PLAYING);
        return played != controlStates.end() &&
               std::find(played, controlStates.end(), wxMEDIASTATE_PAUSED) != controlStates.end();
    };
    ASSERT_TRUE(pumpUntil(pausedAgain, 15000));
    // Paused again at once, not by the end of the file.
    EXPECT_EQ(finishedEvents, 0);
    EXPECT_LT(position(), 2500);
    pumpFor(150);
    EXPECT_NEAR(lagOver(500, 0.0), 0, 20);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(said("playing"), 1);
}

TEST_F(PlayerTest, StopReturnsToTheStart)
{
    load(media().wav);
    ASSERT_TRUE(reach(1500));
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    ASSERT_TRUE(settleAt(0)) << position();
    EXPECT_NEAR(lagOver(400, 0.0), 0, 20);
    EXPECT_EQ(said("paused"), 1);
    player->Play();
    ASSERT_TRUE(reach(200));
    EXPECT_LT(position(), 1500);
}

TEST_F(PlayerTest, NewRecordingPlaysFromItsStartAtTheStoredRate)
{
    load(media().wav);
    player->setRate(150);
    // Paused at a clicked time, then another file: the owner sets the stored
    // rate again at every load, as it was or changed meanwhile.
    struct Case {
        wxString next;
        long clicked;
        int rate;
    } cases[] = {{media().mp3, 7000, 150}, {media().wav, 4500, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        player->Pause(false);
        player->setCurTime(c.clicked);
        ASSERT_TRUE(settleAt(c.clicked)) << position();
        load(c.next);
        player->setRate(c.rate);
        ASSERT_TRUE(pumpUntil([&] { return position() > 100 && position() < 1500; }, 8000)) << position();
        EXPECT_NEAR(lagOver(1000, c.rate / 100.0), 0, 300);
    }
}

TEST_F(PlayerTest, SlowedFilesEachNeedingLessQueuedSoundThanTheOneBeforePlay)
{
    // GStreamer's tempo filter keeps the sound it queued for one file: a
    // next file at another speed with fewer channels or a lower sample rate
    // needs a smaller queue, and refilling it from the old one crashed.
    const wxString files[] = {media().mp3, media().wav, media().lowRateWav};
    for (const wxString& path : files) {
        SCOPED_TRACE(path.utf8_str().data());
        load(path);
        player->setRate(50);
        ASSERT_TRUE(reach(300));
        EXPECT_NEAR(lagOver(1000, 0.5), 0, 200);
    }
}

TEST_F(PlayerTest, EachFileGetsAPipelineOfItsOwnAtThePlayersVolume)
{
    // The tempo filters GStreamer makes, each as long as it lives.
    static std::mutex lock;
    static std::set<GObject*> alive;
    static int made;
    made = 0;
    alive.clear();
    const guint signal = g_signal_lookup("element-added", GST_TYPE_BIN);
    const gulong hook = g_signal_add_emission_hook(
        signal, 0,
        [](GSignalInvocationHint*, guint, const GValue* values, gpointer) -> gboolean {
            auto* element = GST_ELEMENT(g_value_get_object(&values[1]));
            GstElementFactory* factory = gst_element_get_factory(element);
            if (!factory || std::string(GST_OBJECT_NAME(factory)) != "scaletempo")
                return TRUE;
            std::lock_guard<std::mutex> guard(lock);
            if (alive.insert(G_OBJECT(element)).second) {
                ++made;
                g_object_weak_ref(G_OBJECT(element), [](gpointer, GObject* gone) {
                    std::lock_guard<std::mutex> guard(lock);
                    alive.erase(gone);
                }, nullptr);
            }
            return TRUE;
        },
        nullptr, nullptr);

    load(media().wav);
    ASSERT_TRUE(reach(300));
    // A volume the old pipeline has not reported yet when the next file comes.
    player->setVolume(40);
    load(media().mp3);
    ASSERT_TRUE(reach(300));
    g_signal_remove_emission_hook(signal, hook);
    const auto aliveNow = [] {
        std::lock_guard<std::mutex> guard(lock);
        return alive.size();
    };
    EXPECT_TRUE(pumpUntil([&] { return aliveNow() == 1; }, 15000)) << aliveNow() << " pipelines live on";
    EXPECT_EQ(made, 2) << "the second file reused the first one's pipeline";
    EXPECT_NEAR(player->getMediaCtrl()->GetVolume(), 0.4, 0.01);
}

TEST_F(PlayerTest, SliderMessagesSeekAndOtherStringsDoNothing)
{
    load(media().wav);
    player->Pause(true);
    postMessage(player, ID_PLAYER_SLIDER, "Value changed by User", 4000);
    EXPECT_TRUE(settleAt(4000));
    postMessage(player, ID_PLAYER_SLIDER, "Timestamp clicked", 2500);
    EXPECT_TRUE(settleAt(2500));
    EXPECT_FALSE(player->getSkipState().rewindArmed());
    postMessage(player, ID_PLAYER_SLIDER, "Something else", 7000);
    pumpFor(300);
    EXPECT_NEAR(position(), 2500, 40);
}

TEST_F(PlayerTest, ShowAndCloseBoxReportAndOnlyHide)
{
    EXPECT_TRUE(player->Show(true));
    pumpFor(100);
    EXPECT_TRUE(player->IsShown());
    EXPECT_EQ(said("show"), 1);
    player->Close();
    pumpFor(100);
    EXPECT_FALSE(player->IsShown());
    EXPECT_EQ(said("hide"), 1);
    EXPECT_TRUE(player->Show(true));
}

TEST_F(PlayerTest, StripBeforeAndAfterALoad)
{
    player->Show(true);
    player->SetClientSize(480, 128);
    ASSERT_TRUE(mireltest::pumpUntil([&] { return player->GetClientSize() == wxSize(480, 128); }, 10000));
    pumpFor(300);
    const wxImage empty = mireltest::grabInside(player);
    load(media().wav);
    player->Pause(false);
    player->setCurTime(3723);
    ASSERT_TRUE(settleAt(3723));
    player->updateTime(3723);
    pumpFor(300);
    const wxImage loaded = mireltest::grabInside(player);
    // The strip's gradient runs from dark at the top to lighter at the bottom.
    const int bottom = player->GetClientSize().y - 3;
    EXPECT_LT(loaded.GetBlue(5, 3) + 0, loaded.GetBlue(5, bottom) + 0);
    // The texts differ (name, length, position).
    int differing = 0;
    for (int y = 0; y < std::min(empty.GetHeight(), loaded.GetHeight()); ++y)
        for (int x = 0; x < std::min(empty.GetWidth(), loaded.GetWidth()); ++x)
            differing += empty.GetRed(x, y) != loaded.GetRed(x, y);
    EXPECT_GT(differing, 200);
    mireltest::saveScreen(empty, "player-empty.png");
    mireltest::saveScreen(loaded, "player-audio.png");
}

}  // namespace
