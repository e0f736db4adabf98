// The foot-switch poller against fake driver libraries: which pedal codes it
// posts at which polls, the device-kind log line, releasing the device, and
// drivers that are missing, lack an export or give a bad handle. Then the
// pedals driving the real player through the main window's mapping.
#include "playback/FootCtrl.h"

#include "MediaFiles.h"
#include "PlaybackKit.h"
#include "playback/MediaDlg.h"
#include "support/TestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mediactrl.h>
#include <wx/stdpaths.h>

#include <vector>

#include "app/Ids.h"
#include "app/Message.h"

namespace {

using mireltest::pumpFor;
using mireltest::pumpUntil;

wxString fakeDriver(const char* variant)
{
    return wxString(MIREL_FAKE_FOOTSWITCH_DIR) + "/" + variant + "/libfootswitch.so";
}

// The fake's test functions, in the copy the poller loaded.
struct FakeDriver {
    explicit FakeDriver(const char* variant)
    {
        handle = dlopen(fakeDriver(variant).utf8_str().data(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(handle, nullptr) << "the poller did not load the fake driver";
        if (!handle)
            return;
        setCode = reinterpret_cast<void (*)(int32_t)>(dlsym(handle, "fakeFootswitchSetCode"));
        setKind = reinterpret_cast<void (*)(int32_t)>(dlsym(handle, "fakeFootswitchSetKindAtNextPoll"));
        kills = reinterpret_cast<int (*)()>(dlsym(handle, "fakeFootswitchKills"));
        polls = reinterpret_cast<int (*)()>(dlsym(handle, "fakeFootswitchPolls"));
        reinterpret_cast<void (*)()>(dlsym(handle, "fakeFootswitchReset"))();
    }
    ~FakeDriver()
    {
        if (handle)
            dlclose(handle);  // drops only our reference: the poller keeps it loaded
    }
    void* handle = nullptr;
    void (*setCode)(int32_t) = nullptr;
    void (*setKind)(int32_t) = nullptr;
    int (*kills)() = nullptr;
    int (*polls)() = nullptr;
};

// Keeps the log lines written while it lives.
class LogLines : public wxLog {
public:
    LogLines() : previous(wxLog::SetActiveTarget(this)) {}
    ~LogLines() override { wxLog::SetActiveTarget(previous); }
    bool has(const wxString& text) const
    {
        for (const wxString& line : lines)
            if (line.Contains(text))
                return true;
        return false;
    }
    std::vector<wxString> lines;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { lines.push_back(message); }

private:
    wxLog* previous;
};

class FootSwitchTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new playtest::ListenerFrame;
        frame->Show();
    }
    void TearDown() override { playtest::destroyAfterPlayer(frame, player); }
    std::vector<int> postedCodes()
    {
        wxTheApp->ProcessPendingEvents();
        pumpFor(20);
        std::vector<int> codes;
        for (const playtest::Heard& h : frame->listener->all(ID_FOOTSWITCH)) {
            EXPECT_EQ(h.text, "State changed");
            codes.push_back(h.code);
        }
        frame->listener->clear();
        return codes;
    }
    playtest::ListenerFrame* frame = nullptr;
    MediaDlg* player = nullptr;  // the one a test plays on, if any
};

TEST_F(FootSwitchTest, DriverIsLookedForBesideTheProgram)
{
    const wxString folder = wxPathOnly(wxStandardPaths::Get().GetExecutablePath());
    EXPECT_EQ(FootCtrl::libraryPath(), folder + "/libfootswitch.so");
}

TEST_F(FootSwitchTest, SkipPedalsRepeatOtherCodesPostOncePerChange)
{
    FootCtrl poller(frame->listener, fakeDriver("full"));
    ASSERT_TRUE(poller.hasDevice());
    FakeDriver fake("full");
    ASSERT_TRUE(fake.setCode);

    struct Case {
        const char* name;
        std::vector<int> polled;
        std::vector<int> posted;
    } cases[] = {
        {"first poll posts", {0}, {0}},
        {"pause held", {0, 0, 0}, {}},
        {"rewind held", {1, 1, 1}, {1, 1, 1}},
        {"play held", std::vector<int>(60, 2), {2}},
        {"forward held", {3, 3}, {3, 3}},
        {"pause, play, pause", {0, 2, 0}, {0, 2, 0}},
        {"unknown code", {7, 7}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int code : c.polled) {
            fake.setCode(code);
            poller.Notify();
        }
        EXPECT_EQ(postedCodes(), c.posted);
    }
}

TEST_F(FootSwitchTest, PollsEvery50MsOnceStarted)
{
    FootCtrl poller(frame->listener, fakeDriver("full"));
    FakeDriver fake("full");
    fake.setCode(1);
    poller.startPolling();
    EXPECT_TRUE(poller.IsRunning());
    EXPECT_EQ(poller.GetInterval(), 50);
    EXPECT_FALSE(poller.IsOneShot());
    wxStopWatch watch;
    ASSERT_TRUE(pumpUntil([&] { return fake.polls() >= 20; }, 15000));
    const long took = watch.Time();
    poller.Stop();
    // The interval is the timer's own (checked above); a busy machine may
    // delay a poll, never bring one early, so only the lower bound holds:
    // twenty polls take at least a second.
    EXPECT_GE(took, 900);
    EXPECT_GE(postedCodes().size(), 20u);
}

TEST_F(FootSwitchTest, ChangedDeviceKindIsLogged)
{
    FootCtrl poller(frame->listener, fakeDriver("full"));
    FakeDriver fake("full");
    LogLines log;
    poller.Notify();
    EXPECT_FALSE(log.has("FOOTSWITCH DETECTED"));
    fake.setKind(5);
    poller.Notify();
    EXPECT_TRUE(log.has("FOOTSWITCH DETECTED: 5"));
    log.lines.clear();
    poller.Notify();
    EXPECT_FALSE(log.has("FOOTSWITCH DETECTED"));
}

TEST_F(FootSwitchTest, StopReleasesTheDeviceOnceAndPollsNoMore)
{
    auto poller = std::make_unique<FootCtrl>(frame->listener, fakeDriver("full"));
    FakeDriver fake("full");
    poller->Start(50);
    poller->Stop();
    EXPECT_FALSE(poller->IsRunning());
    EXPECT_EQ(fake.kills(), 1);
    poller->Stop();
    poller.reset();
    EXPECT_EQ(fake.kills(), 1);
    const int polls = fake.polls();
    pumpFor(150);
    EXPECT_EQ(fake.polls(), polls);
}

TEST_F(FootSwitchTest, DriversThatCannotServeAreIgnored)
{
    struct Case {
        const char* variant;
        const char* logged;  // our own line, when the driver loads at all
    } cases[] = {
        {"missing", nullptr},
        {"nogetstate", "no function getState"},
        {"nohandle", "no handle"},
        {"badhandle", "unusable handle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        LogLines log;
        FootCtrl poller(frame->listener, fakeDriver(c.variant));
        EXPECT_FALSE(poller.hasDevice());
        if (c.logged) {
            EXPECT_TRUE(log.has(c.logged));
        }
        poller.Start(50);
        pumpFor(120);
        poller.Notify();
        poller.Stop();
        EXPECT_TRUE(postedCodes().empty());
    }
}

// Most users have no foot switch: its absence is one ordinary line, and no
// error or warning of the loader.
TEST_F(FootSwitchTest, MissingDriverIsOnePlainLogLine)
{
    struct Record {
        wxLogLevel level;
        wxString text;
    };
    class LevelLog : public wxLog {
    public:
        LevelLog() : previous(wxLog::SetActiveTarget(this)) {}
        ~LevelLog() override { wxLog::SetActiveTarget(previous); }
        std::vector<Record> records;

    protected:
        void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override { records.push_back({level, text}); }

    private:
        wxLog* previous;
    } log;
    const wxString path = fakeDriver("missing");
    FootCtrl poller(frame->listener, path);
    poller.startPolling();
    EXPECT_FALSE(poller.IsRunning());
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].level, wxLOG_Message);
    EXPECT_TRUE(log.records[0].text.EndsWith(": no foot switch driver (" + path + "): no foot switch"))
        << log.records[0].text;
}

TEST_F(FootSwitchTest, DriverWithoutKillOnlyStopsTheTimer)
{
    LogLines log;
    FootCtrl poller(frame->listener, fakeDriver("nokill"));
    EXPECT_TRUE(log.has("no function kill"));
    ASSERT_TRUE(poller.hasDevice());
    poller.Notify();
    EXPECT_EQ(postedCodes(), std::vector<int>{0});
    poller.Start(50);
    poller.Stop();
    EXPECT_FALSE(poller.IsRunning());
}

// The main window's mapping of the pedals, on the real player.
class PedalReceiver : public wxPanel {
public:
    PedalReceiver(wxWindow* parent) : wxPanel(parent)
    {
        Bind(MIREL_EVT_MESSAGE, [this](wxCommandEvent& e) {
            if (e.GetId() != ID_FOOTSWITCH || !player)
                return;
            switch (e.GetInt()) {
            case 0: player->Pause(true); break;
            case 1: player->Rewind(0); break;
            case 2: player->Play(); break;
            case 3: player->Forward(0); break;
            }
        });
    }
    MediaDlg* player = nullptr;
};

TEST_F(FootSwitchTest, PedalsDriveTheFourStatesOfThePlayer)
{
    playtest::PlayerSettings prefs;
    auto* receiver = new PedalReceiver(frame->listener);
    player = new MediaDlg(frame->listener);
    receiver->player = player;
    auto position = [&] { return static_cast<long>(player->getMediaCtrl()->Tell()); };
    ASSERT_TRUE(player->loadMedia(playtest::media().wav));
    player->Pause(false);
    player->setCurTime(5000);
    ASSERT_TRUE(pumpUntil([&] { return std::labs(position() - 5000) < 40; }, 8000));

    FootCtrl poller(receiver, fakeDriver("full"));
    FakeDriver fake("full");
    fake.setCode(2);
    poller.Start(50);
    ASSERT_TRUE(pumpUntil([&] { return player->isPlaying(); }, 5000));
    ASSERT_TRUE(pumpUntil([&] { return position() > 5500; }, 8000));

    fake.setCode(0);  // after normal playing: paused, the rewind armed
    ASSERT_TRUE(pumpUntil([&] { return !player->isPlaying(); }, 5000));
    EXPECT_TRUE(player->getSkipState().rewindArmed());
    pumpFor(150);
    const long paused = position();

    fake.setCode(2);  // plays from 2 s before
    ASSERT_TRUE(pumpUntil([&] { return player->isPlaying(); }, 5000));
    ASSERT_TRUE(pumpUntil([&] { return position() > 0 && position() < paused - 1500; }, 5000));

    fake.setCode(1);  // held rewind: one step of 1 s per poll
    EXPECT_TRUE(pumpUntil([&] { return position() < paused - 4000; }, 5000)) << position();
    fake.setCode(0);  // a pause out of a skip run arms nothing
    ASSERT_TRUE(pumpUntil([&] { return !player->isPlaying(); }, 5000));
    pumpFor(150);
    const long rewound = position();
    EXPECT_FALSE(player->getSkipState().rewindArmed());

    fake.setCode(3);  // held forward, while paused
    EXPECT_TRUE(pumpUntil([&] { return position() > rewound + 2500; }, 5000)) << position();
    EXPECT_FALSE(player->isPlaying());
    poller.Stop();
}

}  // namespace
