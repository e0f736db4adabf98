/*
 * Feeds known PCM to a PeakReducer and checks the pairs of means it appends for each block, the
 * maximum and the block length. The parameterized cases compare against values worked out by hand,
 * while the long signals are compared with plainMeans(), a slow reduction written independently of
 * the reducer. The local reduce() sets up a fresh reducer for each call and can cut the data into
 * several buffers, which shows whether state carries over correctly between feeds.
 */
#include "PcmFixtures.h"
#include "peakra/PeakReducer.h"

#include <gtest/gtest.h>

using namespace peakratest;

namespace {

struct Reduced {
    std::vector<int32_t> channel1;
    std::vector<int32_t> channel2;
    int32_t maximum = 0;
    int framesPerBlock = 0;
};

struct Format {
    int channels;
    int bits;
    int rate;
};

// Feeds the PCM in buffers cut at the given byte offsets.
Reduced reduce(const Format& format, const std::string& data, std::vector<size_t> cuts = {})
{
    Reduced out;
    PeakReducer reducer;
    reducer.init(format.channels, format.bits, format.channels * format.bits / 8, format.rate);
    reducer.setTargets(&out.channel1, &out.channel2);
    reducer.setBlocksPerSecond(20);
    // The end of the data is the last cut, so whatever follows the given cuts is still fed. The
    // cuts must ascend and stay within the data, since cut - from is unsigned. A cut at 0 or at
    // the end feeds one empty buffer.
    cuts.push_back(data.size());
    size_t from = 0;
    for (size_t cut : cuts) {
        reducer.feed(reinterpret_cast<const uint8_t*>(data.data()) + from, cut - from);
        from = cut;
    }
    out.maximum = reducer.maximum();
    out.framesPerBlock = reducer.framesPerBlock();
    return out;
}

struct ReduceCase {
    const char* name;
    Format format;
    size_t frames;
    SampleOf sample;
    std::vector<int32_t> channel1;
    std::vector<int32_t> channel2;
    int32_t maximum;
};

// GoogleTest finds this by its name and signature and prints the case's name instead of the bytes
// of the struct.
void PrintTo(const ReduceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PeakReducerCases : public testing::TestWithParam<ReduceCase> {};

TEST_P(PeakReducerCases, GivesTheMeansOfEachBlock)
{
    const ReduceCase& c = GetParam();
    const Reduced out = reduce(c.format, pcm(c.format.bits, c.format.channels, c.frames, c.sample));
    EXPECT_EQ(out.channel1, c.channel1);
    EXPECT_EQ(out.channel2, c.channel2);
    EXPECT_EQ(out.maximum, c.maximum);
}

// Per block, 1000 frames of +25600, then 1205 of -12800.
int mixedBlock(size_t frame, int)
{
    // Each mean is divided by the number of samples of its own sign, which gives 100 and -50.
    // Dividing both sums by all 2205 frames would give 45 and -27.
    return frame % 2205 < 1000 ? 25600 : -12800;
}

// Samples count in steps of 256, so 8192 gives 32 and -12800 gives -50. Eight-bit samples are
// first centred on 128, so 255 gives 127 and 0 gives -128. The maximum is the largest magnitude
// over the channels that are kept: in the stereo case -50 beats 32, while in the six-channel case
// the 32767 in the other channels must not raise it to 127.
INSTANTIATE_TEST_SUITE_P(
    Streams, PeakReducerCases,
    testing::Values(
        // 1.04 s at 44.1 kHz: 20 whole blocks of 2205 frames, the last 0.04 s dropped.
        ReduceCase {"mono_square", {1, 16, 44100}, 45864, square(8192), pairs(20, 32, -32), {}, 32},
        ReduceCase {"stereo_second_sample_is_channel_two", {2, 16, 44100}, 4410,
                    [](size_t frame, int channel) { return channel == 0 ? square(8192)(frame, 0) : -12800; },
                    pairs(2, 32, -32), pairs(2, 0, -50), 50},
        ReduceCase {"six_channels_only_the_first", {6, 16, 44100}, 4410,
                    [](size_t frame, int channel) { return channel == 0 ? square(8192)(frame, 0) : 32767; },
                    pairs(2, 32, -32), {}, 32},
        ReduceCase {"silence", {1, 16, 44100}, 4410, constant(0), pairs(2, 0, 0), {}, 0},
        // -1 to -255 truncate toward zero, so they count as 0.
        ReduceCase {"small_negatives_are_zero", {1, 16, 44100}, 2205, constant(-200), pairs(1, 0, 0), {}, 0},
        ReduceCase {"mixed_block", {1, 16, 44100}, 2205, mixedBlock, pairs(1, 100, -50), {}, 100},
        ReduceCase {"full_scale_negative", {1, 16, 44100}, 2205, constant(-32768), pairs(1, 0, -128), {}, 128},
        // 20 Hz gives one frame per block: each sample is its own pair.
        ReduceCase {"sixteen_bit_scale", {1, 16, 20}, 5,
                    [](size_t frame, int) { return std::vector<int>{-1, -255, -256, 32767, -32768}[frame]; },
                    {0, 0, 0, 0, 0, -1, 127, 0, 0, -128}, {}, 128},
        ReduceCase {"eight_bit_scale", {1, 8, 20}, 3,
                    [](size_t frame, int) { return std::vector<int>{128, 0, 255}[frame]; },
                    {0, 0, 0, -128, 127, 0}, {}, 128},
        // Sums 7 and -7 over two samples each: 3 and -3, toward zero.
        ReduceCase {"means_truncate_toward_zero", {1, 16, 80}, 4,
                    [](size_t frame, int) { return std::vector<int>{768, 1024, -768, -1024}[frame]; },
                    {3, -3}, {}, 3},
        // Below 20 Hz a block is still at least one frame, so blocks close.
        ReduceCase {"rate_below_blocks_per_second", {1, 16, 10}, 3, constant(2560), pairs(3, 10, 0), {}, 10},
        ReduceCase {"eight_bit_stereo", {2, 8, 8000}, 800,
                    [](size_t frame, int channel) { return channel == 0 ? 128 + square(64)(frame, 0) : 0; },
                    pairs(2, 64, -64), pairs(2, 0, -128), 128}));

TEST(PeakReducer, FramesPerBlockFollowTheRate)
{
    // A twentieth of the rate, rounded down: 22050 / 20 is 1102.5 and gives 1102. A rate of 0
    // still gives one frame, so a block is never empty.
    for (auto [rate, frames] : {std::pair{44100, 2205}, {22050, 1102}, {8000, 400}, {48000, 2400}, {0, 1}}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(reduce({1, 16, rate}, std::string(2, '\0')).framesPerBlock, frames);
    }
}

TEST(PeakReducer, A22kHzSecondGivesTwentyShortBlocks)
{
    const Reduced out = reduce({1, 16, 22050}, pcm(16, 1, 22050, square(8192, 50)));
    EXPECT_EQ(out.channel1.size(), 40u);  // 20 blocks of 1102 frames, 10 frames left over
}

TEST(PeakReducer, OtherWidthsGiveNoValues)
{
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        // One second of non-zero bytes, enough for 20 blocks at this rate, so the empty lists and
        // the zero maximum come from the width and not from short or silent data.
        const Reduced out = reduce({2, bits, 44100}, std::string(44100 * 2 * size_t(bits) / 8, '\x40'));
        EXPECT_TRUE(out.channel1.empty());
        EXPECT_TRUE(out.channel2.empty());
        EXPECT_EQ(out.maximum, 0);
    }
}

TEST(PeakReducer, UnknownFormatIgnoresBuffers)
{
    // init() is left out on purpose; the 4410 loud frames would fill two blocks at 44.1 kHz.
    Reduced out;
    PeakReducer reducer;
    reducer.setTargets(&out.channel1, &out.channel2);
    const std::string data = pcm(16, 1, 4410, constant(1000));
    reducer.feed(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    EXPECT_TRUE(out.channel1.empty());
}

// The reduction as the rule states it, one sample at a time.
std::vector<int32_t> plainMeans(const std::string& data, int channels, int channel, size_t framesPerBlock)
{
    std::vector<int32_t> out;
    // The division drops a partial frame at the end, and the loop below drops a partial block.
    const size_t frames = data.size() / size_t(2 * channels);
    for (size_t block = 0; (block + 1) * framesPerBlock <= frames; ++block) {
        int64_t positive = 0, negative = 0, positives = 0, negatives = 0;
        for (size_t f = block * framesPerBlock; f < (block + 1) * framesPerBlock; ++f) {
            const size_t at = (f * size_t(channels) + size_t(channel)) * 2;
            // The bytes go through uint8_t because a signed char would spread its sign bit over
            // the high byte. The division comes before the sign test, so -255 becomes 0 and no
            // longer counts as negative.
            const int v = int16_t(uint16_t(uint8_t(data[at]) | uint8_t(data[at + 1]) << 8)) / 256;
            (v < 0 ? negative : positive) += v;
            // A zero counts with the positives and lowers their mean: values 100 and 0 give 50.
            ++(v < 0 ? negatives : positives);
        }
        // With no sample of a sign the sum is 0, and dividing by at least 1 gives a mean of 0.
        out.push_back(int32_t(positive / std::max<int64_t>(positives, 1)));
        out.push_back(int32_t(negative / std::max<int64_t>(negatives, 1)));
    }
    return out;
}

// Long blocks go through the vector lanes: noise, loud and full-scale
// stretches (where narrow sums would overflow) and an odd frame count.
TEST(PeakReducer, LongBlocksMatchThePlainRule)
{
    // Seconds 1 and 2 hold full scale of opposite signs in the two channels, swapped between them,
    // so mixed-up channels show. A block of -128 sums to -282240, far outside 16 bits.
    const auto signal = [](size_t frame, int channel) {
        const size_t second = frame / 44100;
        if (second == 1)
            return channel == 0 ? -32768 : 32767;
        if (second == 2)
            return channel == 0 ? 32767 : -32768;
        uint32_t x = uint32_t(frame * 2654435761u + uint32_t(channel) * 40503u);
        x ^= x >> 13;
        x *= 0x5bd1e995u;
        return int(x >> 16) - 32768;
    };
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::string data = pcm(16, channels, 44100 * 4 + 1001, signal);
        // The first cut falls inside the first block, and in stereo between the two samples of a
        // frame. The second cut splits a stereo sample in half, since 354803 is odd.
        const Reduced out = reduce({channels, 16, 44100}, data, {4 * 1000 + 2, data.size() / 2 + 1});
        EXPECT_EQ(out.channel1, plainMeans(data, channels, 0, 2205));
        EXPECT_EQ(out.channel2, channels == 2 ? plainMeans(data, 2, 1, 2205) : std::vector<int32_t> {});
        EXPECT_EQ(out.maximum, 128);
    }
}

// A block or a frame cut between two buffers is reduced as if the buffers
// were one.
TEST(PeakReducer, SplitAtEveryOffsetGivesTheSameValues)
{
    const Format stereo {2, 16, 400};  // blocks of 20 frames, 80 bytes
    // 70 frames give three whole blocks, so six values per channel, and 10 frames left over.
    const std::string data = pcm(16, 2, 70, [](size_t frame, int channel) {
        return int((frame * 7919 + size_t(channel) * 104729) % 65536) - 32768;
    });
    const Reduced whole = reduce(stereo, data);
    ASSERT_EQ(whole.channel1.size(), 6u);
    // Both ends are included, so an empty buffer before or after the data is tried as well.
    for (size_t cut = 0; cut <= data.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Reduced split = reduce(stereo, data, {cut});
        EXPECT_EQ(split.channel1, whole.channel1);
        EXPECT_EQ(split.channel2, whole.channel2);
        EXPECT_EQ(split.maximum, whole.maximum);
    }
}

}  // namespace
