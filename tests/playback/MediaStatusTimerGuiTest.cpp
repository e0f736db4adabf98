// The position broadcaster over a stand-in for the player that counts how
// often it is asked: it asks and posts only while there is something to
// tell, and a seek wakes it again.
#include "playback/MediaStatusTimer.h"

#include "PlaybackKit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include "app/Ids.h"

namespace {

using mireltest::pumpFor;
using mireltest::pumpUntil;

class CountingPlayer : public PositionSource {
public:
    bool hasMedia() const override { return media; }
    bool isPlaying() const override { return playing; }
    long readPosition() override
    {
        ++asked;
        return position;
    }

    bool media = false;
    bool playing = false;
    long position = 0;
    int asked = 0;
};

class BroadcasterTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new playtest::ListenerFrame;
        frame->Show();
        broadcaster.setPlayer(&player);
        broadcaster.AddStatusListener(frame->listener);
    }
    void TearDown() override
    {
        broadcaster.Stop();
        frame->Destroy();
        pumpFor(30);
    }
    std::vector<playtest::Heard> ticks() const { return frame->listener->all(ID_PLAYER_TIME); }
    // Waits until the broadcaster has gone to rest.
    bool rests() { return pumpUntil([&] { return !broadcaster.IsRunning(); }, 15000); }

    CountingPlayer player;
    MediaStatusTimer broadcaster;
    playtest::ListenerFrame* frame = nullptr;
};

TEST_F(BroadcasterTest, WithoutMediaItAsksNothing)
{
    EXPECT_FALSE(broadcaster.IsRunning()) << "it starts only when woken";
    broadcaster.wake();
    pumpFor(400);
    EXPECT_EQ(player.asked, 0);
    EXPECT_TRUE(ticks().empty());
    EXPECT_FALSE(broadcaster.IsRunning());
}

TEST_F(BroadcasterTest, WhilePlayingEveryTickTellsThePosition)
{
    player.media = player.playing = true;
    player.position = 1234;
    broadcaster.wake();
    // Well past the time a paused player would rest after.
    ASSERT_TRUE(pumpUntil([&] { return ticks().size() >= 60; }, 20000));
    EXPECT_TRUE(broadcaster.IsRunning());
    EXPECT_EQ(broadcaster.GetInterval(), 40) << "a tick every 40 ms";
    EXPECT_FALSE(broadcaster.IsOneShot());
    for (const playtest::Heard& tick : ticks()) {
        EXPECT_EQ(tick.text, "Time changed");
        EXPECT_EQ(tick.extra, 1234);
    }
    EXPECT_EQ(player.asked, static_cast<int>(ticks().size()));
}

TEST_F(BroadcasterTest, PausedItRestsOnceThePositionHasLandedAndASeekWakesIt)
{
    player.media = true;
    player.position = 5000;
    broadcaster.wake();
    // A seek that lands late: the old place is told first, then the new.
    pumpFor(1400);
    player.position = 7000;
    ASSERT_TRUE(rests());
    ASSERT_FALSE(ticks().empty());
    EXPECT_EQ(ticks().back().extra, 7000) << "rested before the seek had landed";

    const int asked = player.asked;
    pumpFor(500);
    EXPECT_EQ(player.asked, asked) << "asked while paused";

    // A step while paused: the new place is told, then it rests again.
    frame->listener->clear();
    player.position = 9000;
    broadcaster.wake();
    ASSERT_TRUE(pumpUntil([&] { return !ticks().empty(); }, 5000));
    EXPECT_EQ(ticks().back().extra, 9000);
    EXPECT_TRUE(rests());

    // Playing again keeps it ticking.
    player.playing = true;
    broadcaster.wake();
    pumpFor(2500);
    EXPECT_TRUE(broadcaster.IsRunning());
}

}  // namespace
