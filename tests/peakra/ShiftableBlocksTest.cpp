#include "PcmFixtures.h"
#include "peakra/PeakReducer.h"
#include "peakra/ShiftableBlocks.h"

#include <gtest/gtest.h>

using namespace peakratest;

namespace {

constexpr int kRate = 400;  // blocks of 20 frames
constexpr int kBlock = 20;
constexpr int kTolerance = 4;

struct Values {
    std::vector<int32_t> channel1, channel2;
    int32_t maximum = 0;
};

// Noise with loud and quiet stretches, different per channel.
int noise(size_t frame, int channel)
{
    uint32_t x = uint32_t(frame) * 2654435761u + uint32_t(channel) * 97u;
    x ^= x >> 15;
    x *= 0x2c1b3c6du;
    x ^= x >> 12;
    const int loudness = frame % 300 < 150 ? 32767 : 900;
    return int(x % uint32_t(2 * loudness + 1)) - loudness;
}

// What one pass over the file's frames first to last gives.
Values onePass(const std::string& file, int channels, size_t first, size_t last)
{
    Values out;
    PeakReducer reducer;
    reducer.init(channels, 16, 2 * channels, kRate);
    reducer.setTargets(&out.channel1, &out.channel2);
    reducer.setBlocksPerSecond(20);
    const size_t frameBytes = size_t(2 * channels);
    reducer.feed(reinterpret_cast<const uint8_t*>(file.data()) + first * frameBytes,
                 (last - first) * frameBytes);
    out.maximum = reducer.maximum();
    return out;
}

struct Landing {
    const char* name;
    int channels;
    int64_t start, end;   // the stretch, in the file's frames (end -1: open)
    int64_t expected;     // the shift the blocks are laid out for
    int64_t actual;       // the decoder's frame f is the file's frame f + actual
    bool closes;
};

void PrintTo(const Landing& c, std::ostream* os)
{
    *os << c.name;
}

class ShiftableBlocksLandings : public testing::TestWithParam<Landing> {};

// The decoder's frames, fed in uneven pieces from well before the stretch
// to well after it, close the blocks a single pass over the file closes.
TEST_P(ShiftableBlocksLandings, CloseAsOnePassWould)
{
    const Landing& c = GetParam();
    const size_t fileFrames = 2000;
    const std::string file = pcm(16, c.channels, fileFrames, noise);
    const size_t frameBytes = size_t(2 * c.channels);
    ShiftableBlocks blocks({c.channels, 16, 2 * c.channels}, c.start, c.end, kBlock, c.expected, kTolerance);
    // Decoder frame f holds the file's frame f + actual.
    const int64_t from = c.start - 200 - c.actual;
    const int64_t to = (c.end < 0 ? int64_t(fileFrames) : c.end + 200) - c.actual;
    size_t piece = 1;
    for (int64_t at = from; at < to; at += int64_t(piece), piece = piece * 7 % 61 + 1) {
        const int64_t n = std::min<int64_t>(int64_t(piece), to - at);
        blocks.feed(at, reinterpret_cast<const uint8_t*>(file.data()) + (at + c.actual) * int64_t(frameBytes), n);
    }
    Values got;
    got.channel1 = {7};  // appended to, not replaced
    ASSERT_EQ(blocks.finish(c.actual, got.channel1, got.channel2, got.maximum), c.closes);
    if (!c.closes) {
        EXPECT_EQ(got.channel1, std::vector<int32_t> {7});
        return;
    }
    const Values want = onePass(file, c.channels, size_t(c.start), c.end < 0 ? fileFrames : size_t(c.end));
    std::vector<int32_t> expected {7};
    expected.insert(expected.end(), want.channel1.begin(), want.channel1.end());
    EXPECT_EQ(got.channel1, expected);
    EXPECT_EQ(got.channel2, want.channel2);
    EXPECT_EQ(got.maximum, want.maximum);
}

INSTANTIATE_TEST_SUITE_P(
    Shifts, ShiftableBlocksLandings,
    testing::Values(Landing {"stereo_exact", 2, 400, 1000, 0, 0, true},
                    Landing {"stereo_late_by_one", 2, 400, 1000, 0, 1, true},
                    Landing {"stereo_early_by_three", 2, 400, 1000, 0, -3, true},
                    Landing {"mono_at_the_tolerance", 1, 400, 1000, 0, 4, true},
                    Landing {"mono_at_minus_the_tolerance", 1, 400, 1000, 0, -4, true},
                    Landing {"beyond_the_tolerance", 2, 400, 1000, 0, 5, false},
                    // Laid out for a known shift, as for a second decode.
                    Landing {"laid_out_for_twenty", 2, 400, 1000, 20, 20, true},
                    Landing {"laid_out_for_twenty_off_by_two", 2, 400, 1000, 20, 18, true},
                    // The last stretch runs to the end; its last block is partial and dropped.
                    Landing {"open_end", 2, 400, -1, 0, 2, true},
                    Landing {"open_end_early", 1, 400, -1, 0, -4, true}));

TEST(ShiftableBlocks, FramesMissingAtTheStartCannotClose)
{
    const std::string file = pcm(16, 1, 1200, noise);
    ShiftableBlocks blocks({1, 16, 2}, 400, 800, kBlock, 0, kTolerance);
    // Fed only from the stretch's first frame on: a shift of +2 needs two before it.
    blocks.feed(400, reinterpret_cast<const uint8_t*>(file.data()) + 800, 600);
    Values got;
    EXPECT_FALSE(blocks.finish(2, got.channel1, got.channel2, got.maximum));
    EXPECT_TRUE(blocks.finish(0, got.channel1, got.channel2, got.maximum));
    EXPECT_EQ(got.channel1, onePass(file, 1, 400, 800).channel1);
}

TEST(ShiftableBlocks, FramesMissingAtTheEndCannotClose)
{
    const std::string file = pcm(16, 2, 1200, noise);
    ShiftableBlocks blocks({2, 16, 4}, 400, 800, kBlock, 0, kTolerance);
    blocks.feed(300, reinterpret_cast<const uint8_t*>(file.data()) + 300 * 4, 500);  // up to 800
    Values got;
    EXPECT_FALSE(blocks.finish(-1, got.channel1, got.channel2, got.maximum));  // needs frame 800
    EXPECT_TRUE(blocks.finish(1, got.channel1, got.channel2, got.maximum));
}

}  // namespace
