// The transport rules on a recording player: the accelerating step, the runs
// that a change of direction, a pause or a play starts anew, and when a play
// jumps back by the seek time.
#include "playback/PlaybackSteps.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Logs what the rules ask for without moving any position. The playing flag is also what the rules
// read back through isPlaying, so a test can set it directly to imitate a control that stopped by
// itself.
class RecordingPort : public MediaPort {
public:
    bool isPlaying() const override { return playing; }
    void seekBy(int32_t delta) override { seeks.push_back(delta); }
    void pause() override
    {
        playing = false;
        ++pauses;
    }
    void play() override
    {
        playing = true;
        ++plays;
    }

    bool playing = false;
    int pauses = 0;
    int plays = 0;
    std::vector<int32_t> seeks;
};

constexpr int32_t seek = 2000;

// The port is declared before the state because members are built in that order and the state is
// built from the port. Each test gets a new pair, with an empty log and a fresh run.
class SkipRules : public testing::Test {
protected:
    RecordingPort port;
    SkipState state{port};

    // The 0L start value makes the sum a long rather than an int.
    long total() const { return std::accumulate(port.seeks.begin(), port.seeks.end(), 0L); }
    // A step of 0 asks for the accelerating step worked out from the seek time; any other value is
    // taken as it is.
    void forwards(int n)
    {
        for (int i = 0; i < n; ++i)
            state.forward(0, seek);
    }
};

TEST_F(SkipRules, HalfStepsForTwentyNineCallsThenWholeThenMultiples)
{
    forwards(95);
    ASSERT_EQ(port.seeks.size(), 95u);
    for (int call = 1; call <= 95; ++call) {
        // With a seek time of 2000, calls 1 to 29 move half of it, 30 to 59 the whole, 60 to 89
        // twice and from 90 on three times as much.
        const int32_t expected = call < 30 ? 1000 : call < 60 ? 2000 : call < 90 ? 4000 : 6000;
        EXPECT_EQ(port.seeks[call - 1], expected) << "call " << call;
    }
    EXPECT_EQ(state.counter(), 95);
    EXPECT_EQ(state.mode(), SkipMode::forwarding);
}

TEST_F(SkipRules, FortyForwardCallsMoveFiftyOneSeconds)
{
    forwards(40);
    EXPECT_EQ(total(), 29 * 1000 + 11 * 2000);
}

TEST_F(SkipRules, RewindStepsBackwardsWithTheSameRun)
{
    for (int i = 0; i < 31; ++i)
        state.rewind(0, seek);
    EXPECT_EQ(port.seeks.front(), -1000);
    EXPECT_EQ(port.seeks[28], -1000);
    // Index 29 is the 30th call, where the step grows from half to whole.
    EXPECT_EQ(port.seeks[29], -2000);
    EXPECT_EQ(state.mode(), SkipMode::rewinding);
}

TEST_F(SkipRules, ChangeOfDirectionStartsANewRun)
{
    forwards(35);
    state.rewind(0, seek);
    state.forward(0, seek);
    EXPECT_EQ(port.seeks[34], 2000);
    // The 36th call turns round, so it moves half a step although the run had reached whole steps.
    // Turning back again starts once more, which leaves the counter at 1.
    EXPECT_EQ(port.seeks[35], -1000);
    EXPECT_EQ(port.seeks[36], 1000);
    EXPECT_EQ(state.counter(), 1);
}

TEST_F(SkipRules, PauseAndPlayStartANewRun)
{
    forwards(40);
    state.pause(true);
    state.forward(0, seek);
    EXPECT_EQ(port.seeks.back(), 1000);
    forwards(40);
    state.play(seek);
    state.forward(0, seek);
    EXPECT_EQ(port.seeks.back(), 1000);
}

TEST_F(SkipRules, ExplicitStepCountsInTheRun)
{
    for (int i = 0; i < 3; ++i)
        state.forward(500, seek);
    // The given 500 replaces the computed 1000, yet each call still counts towards the
    // acceleration.
    EXPECT_EQ(port.seeks, (std::vector<int32_t>{500, 500, 500}));
    EXPECT_EQ(state.counter(), 3);
}

TEST_F(SkipRules, AbsoluteSeekGoesOnWithTheRunAtHalfStep)
{
    forwards(40);
    state.absoluteSeek();
    state.forward(0, seek);
    // The seek drops the 40 calls made so far but does not end the run: the next call counts as
    // the second, where a new run would give 1.
    EXPECT_EQ(state.counter(), 2);
    EXPECT_EQ(port.seeks.back(), 1000);
}

TEST_F(SkipRules, StepOfAGarbledSeekTimeIsZero)
{
    state.forward(0, 0);
    state.rewind(0, -500);
    // Both a zero and a negative seek time give a step of 0, and the seek is still sent to the
    // port.
    EXPECT_EQ(port.seeks, (std::vector<int32_t>{0, 0}));
}

TEST_F(SkipRules, HugeSeekTimeSaturates)
{
    for (int i = 0; i < 90; ++i)
        state.rewind(0, 2000000000);
    EXPECT_EQ(port.seeks[29], -2000000000);
    // The 90th call would move three times 2000000000, which does not fit in 32 bits. It is held
    // at the largest int32_t, then negated.
    EXPECT_EQ(port.seeks.back(), -2147483647);
}

// Pause and play: when a play jumps back by the seek time first.
TEST_F(SkipRules, PauseWithArmingThenPlayJumpsBack)
{
    state.play(seek);
    ASSERT_EQ(port.seeks, (std::vector<int32_t>{-2000}));  // a fresh player is armed
    port.seeks.clear();
    state.pause(true);
    EXPECT_TRUE(state.rewindArmed());
    state.play(seek);
    EXPECT_EQ(port.seeks, (std::vector<int32_t>{-2000}));
    EXPECT_TRUE(port.playing);
    EXPECT_EQ(state.mode(), SkipMode::playing);
    // A play that jumped back leaves the counter at 0, while one that did not jump leaves it at 1,
    // as the next test shows.
    EXPECT_EQ(state.counter(), 0);
}

TEST_F(SkipRules, PauseWithoutArmingThenPlayDoesNotJump)
{
    state.play(seek);
    port.seeks.clear();
    state.pause(false);
    state.play(seek);
    EXPECT_TRUE(port.seeks.empty());
    EXPECT_EQ(state.counter(), 1);
}

TEST_F(SkipRules, PlayWhilePlayingDoesNotJump)
{
    state.play(seek);
    port.seeks.clear();
    state.play(seek);
    EXPECT_TRUE(port.seeks.empty());
    // The second play does not reach the port at all, so the count stays at 1.
    EXPECT_EQ(port.plays, 1);
    EXPECT_EQ(state.mode(), SkipMode::playing);
}

TEST_F(SkipRules, PauseDuringASkipRunDoesNotArm)
{
    state.play(seek);
    for (int i = 0; i < 30; ++i)
        state.rewind(0, seek);
    port.seeks.clear();
    state.pause(true);
    // The user was already moving about, so even pause(true) leaves the rewind unarmed and the
    // next play goes on from the place reached.
    EXPECT_FALSE(state.rewindArmed());
    EXPECT_FALSE(port.playing);
    state.play(seek);
    EXPECT_TRUE(port.seeks.empty());
}

TEST_F(SkipRules, AbsoluteSeekWhilePausedDisarms)
{
    state.play(seek);
    state.pause(true);
    // Choosing a position takes back the arming of the pause before it, so that play starts
    // exactly there.
    state.absoluteSeek();
    port.seeks.clear();
    state.play(seek);
    EXPECT_TRUE(port.seeks.empty());
}

TEST_F(SkipRules, EndOfMediaArmsTheRewind)
{
    // Played from a clicked position, so that the rewind is disarmed until
    // the end comes.
    state.absoluteSeek();
    state.play(seek);
    ASSERT_FALSE(state.rewindArmed());
    port.playing = false;  // the control stopped at the end by itself
    state.finished();
    EXPECT_TRUE(state.rewindArmed());
    EXPECT_EQ(state.mode(), SkipMode::none);
    port.seeks.clear();
    state.play(seek);
    EXPECT_EQ(port.seeks, (std::vector<int32_t>{-2000}));
}

TEST_F(SkipRules, PlayThatRewoundRewindsAgainAfterAStop)
{
    state.play(seek);
    // The flag is changed behind the state's back, so the rewind armed before the first play still
    // holds.
    port.playing = false;  // a stop changes no skip state
    port.seeks.clear();
    state.play(seek);
    EXPECT_EQ(port.seeks, (std::vector<int32_t>{-2000}));
}

TEST_F(SkipRules, PlayPausePausesWithArmingAndPlaysBack)
{
    state.playPause(seek);
    EXPECT_TRUE(port.playing);
    state.playPause(seek);
    EXPECT_FALSE(port.playing);
    EXPECT_TRUE(state.rewindArmed());
    port.seeks.clear();
    state.playPause(seek);
    EXPECT_EQ(port.seeks, (std::vector<int32_t>{-2000}));
}

TEST_F(SkipRules, PlayPauseDuringARunKeepsTheRewindDisarmed)
{
    state.play(seek);
    forwards(3);
    state.playPause(seek);
    EXPECT_FALSE(port.playing);
    // The pause ends the skip mode but keeps the count of three.
    EXPECT_EQ(state.counter(), 3);
    EXPECT_EQ(state.mode(), SkipMode::none);
}

TEST_F(SkipRules, PauseWhenNotPlayingTouchesNoControl)
{
    state.pause(true);
    EXPECT_EQ(port.pauses, 0);
}

}  // namespace
