#include "peakra/SegmentPlan.h"

#include <gtest/gtest.h>

namespace {

TEST(SegmentPlan, CutsALongFileOnBlocksIntoOneSegmentPerThread)
{
    const int rate = 44100, block = 2205;
    const int64_t hour = int64_t(rate) * 3600;
    const SegmentPlan plan = planSegments(hour, rate, block, 8);
    ASSERT_EQ(plan.starts.size(), 9u);  // a short first one, then eight
    EXPECT_EQ(plan.starts[0], 0);
    EXPECT_EQ(plan.starts[1], 441000);  // ten seconds
    for (size_t i = 1; i < plan.starts.size(); ++i) {
        EXPECT_EQ(plan.starts[i] % block, 0) << i;
        EXPECT_GT(plan.starts[i], plan.starts[i - 1]);
    }
    // The eight share the rest evenly, to within a block.
    const int64_t share = (hour - 441000) / 8;
    for (size_t i = 2; i < plan.starts.size(); ++i)
        EXPECT_NEAR(double(plan.starts[i] - plan.starts[i - 1]), double(share), block) << i;
    EXPECT_GT(plan.warmup, 2 * plan.window);
    EXPECT_GT(plan.window, plan.searchRange);
}

// Where a seek costs in proportion to its position, later segments are
// shorter by as much, so every segment's seek and decode take alike.
TEST(SegmentPlan, CostlySeeksMakeLaterSegmentsShorter)
{
    const int rate = 44100, block = 2205;
    const int64_t hours = int64_t(rate) * 3600 * 3;
    const double cost = 0.06;
    const SegmentPlan plan = planSegments(hours, rate, block, 8, cost);
    ASSERT_EQ(plan.starts.size(), 9u);
    std::vector<double> work;
    for (size_t i = 1; i < plan.starts.size(); ++i) {
        const int64_t end = i + 1 < plan.starts.size() ? plan.starts[i + 1] : hours;
        EXPECT_EQ(plan.starts[i] % block, 0) << i;
        work.push_back(cost * double(plan.starts[i]) + double(end - plan.starts[i]));
        if (i > 1) {
            EXPECT_LT(end - plan.starts[i], plan.starts[i] - plan.starts[i - 1]) << i;
        }
    }
    for (double w : work)
        EXPECT_NEAR(w, work.front(), 2 * block);
}

TEST(SegmentPlan, ShortFilesAndOneThreadGoInOnePass)
{
    const int rate = 44100, block = 2205;
    struct Case {
        const char* name;
        int64_t frames;
        int threads;
        size_t starts;
    } cases[] = {
        {"one thread", int64_t(rate) * 3600, 1, 1},
        {"a minute is too short for two segments of twenty seconds", int64_t(rate) * 49, 8, 1},
        {"fifty seconds make two", int64_t(rate) * 50, 8, 3},
        {"two minutes make five", int64_t(rate) * 120, 8, 6},
        {"unknown length", 0, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planSegments(c.frames, rate, block, c.threads).starts.size(), c.starts);
    }
}

std::vector<uint8_t> frames(size_t count, uint32_t seed)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < count * 4; ++i) {
        seed = seed * 1103515245u + 12345u;
        out.push_back(uint8_t(seed >> 16));
    }
    return out;
}

// The later window, frames [s + shift, ...) of the earlier one's stream.
std::vector<uint8_t> shifted(const std::vector<uint8_t>& stream, size_t from, size_t count, int64_t shift)
{
    const auto begin = stream.begin() + long((int64_t(from) + shift) * 4);
    return std::vector<uint8_t>(begin, begin + long(count * 4));
}

TEST(SegmentPlan, SeamsMatchAtTheShiftWhereTheWindowsAgree)
{
    const std::vector<uint8_t> stream = frames(1000, 1);
    const std::vector<uint8_t> earlier = shifted(stream, 100, 400, 0);
    for (int64_t shift : {0, 1, -1, 7, -50, 50}) {
        SCOPED_TRACE(shift);
        int64_t found = 99;
        ASSERT_EQ(matchSeam(earlier, shifted(stream, 100, 400, shift), 4, 50, found), SeamMatch::Once);
        EXPECT_EQ(found, shift);
    }
    int64_t found = 0;
    EXPECT_EQ(matchSeam(earlier, shifted(stream, 100, 400, 51), 4, 50, found), SeamMatch::Nowhere) << "beyond the range";
    EXPECT_EQ(matchSeam(earlier, shifted(frames(1000, 2), 100, 400, 0), 4, 50, found), SeamMatch::Nowhere) << "other sound";
    EXPECT_EQ(matchSeam(earlier, shifted(stream, 100, 399, 0), 4, 50, found), SeamMatch::Nowhere) << "a short window";
    // A single sample that differs is a mismatch.
    std::vector<uint8_t> touched = earlier;
    touched[800] ^= 1;
    EXPECT_EQ(matchSeam(earlier, touched, 4, 50, found), SeamMatch::Nowhere);
}

// After a seek a decoder may round a sample the other way now and then:
// where nothing fits byte for byte, samples one step apart still agree.
TEST(SegmentPlan, SeamsMatchWhereSamplesDifferByOneStep)
{
    const std::vector<uint8_t> stream = frames(1000, 4);
    const std::vector<uint8_t> earlier = shifted(stream, 100, 400, 0);
    // The later window with the given change to some of its 16-bit samples
    // (or bytes, as 8-bit samples).
    const auto touched = [&](int64_t shift, int step, int bits) {
        std::vector<uint8_t> later = shifted(stream, 100, 400, shift);
        for (size_t at = 300; at < later.size(); at += 400) {
            if (bits == 8) {
                later[at] = uint8_t(later[at] < 128 ? later[at] + step : later[at] - step);
            } else {
                int16_t sample = int16_t(uint16_t(later[at] | later[at + 1] << 8));
                sample = int16_t(sample < 0 ? sample + step : sample - step);
                later[at] = uint8_t(uint16_t(sample) & 0xFF);
                later[at + 1] = uint8_t(uint16_t(sample) >> 8);
            }
        }
        return later;
    };
    struct Case {
        const char* name;
        int step;
        int bits;
        SeamMatch match;
    } cases[] = {
        {"16-bit samples one step off", 1, 16, SeamMatch::Once},
        {"16-bit samples two steps off", 2, 16, SeamMatch::Nowhere},
        {"8-bit samples one step off", 1, 8, SeamMatch::Once},
        {"8-bit samples two steps off", 2, 8, SeamMatch::Nowhere},
        {"the width unknown: byte for byte only", 1, 0, SeamMatch::Nowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int64_t shift : {0, 5, -9}) {
            SCOPED_TRACE(shift);
            int64_t found = 99;
            ASSERT_EQ(matchSeam(earlier, touched(shift, c.step, c.bits == 0 ? 16 : c.bits), 4, 50, found, c.bits), c.match);
            if (c.match == SeamMatch::Once) {
                EXPECT_EQ(found, shift);
            }
        }
    }
}

// Windows in digital silence, or in a sound that repeats within the range,
// fit several shifts: none of them places the later segment for sure. Sound
// in the part both windows compare fixes the shift, however much silence
// lies around it.
TEST(SegmentPlan, SeamsThatFitSeveralShiftsAreAmbiguous)
{
    const std::vector<uint8_t> noise = frames(1000, 3);
    // A stream of silence with noise in frames [from, to).
    const auto silenceWithNoise = [&](size_t from, size_t to) {
        std::vector<uint8_t> stream(1000 * 4, 0);
        std::copy(noise.begin() + long(from * 4), noise.begin() + long(to * 4), stream.begin() + long(from * 4));
        return stream;
    };
    std::vector<uint8_t> repeating;
    for (size_t f = 0; f < 1000; ++f)
        repeating.insert(repeating.end(), noise.begin() + long((f % 20) * 4), noise.begin() + long((f % 20 + 1) * 4));
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        SeamMatch match;
    } cases[] = {
        {"digital silence", std::vector<uint8_t>(1000 * 4, 0), SeamMatch::Ambiguous},
        {"a sound repeating every 20 frames", repeating, SeamMatch::Ambiguous},
        // Windows over frames [100, 500), of which [150, 450) are compared.
        {"sound only where the earlier window goes beyond the compared part", silenceWithNoise(460, 1000),
         SeamMatch::Ambiguous},
        {"silence that ends in the compared part", silenceWithNoise(440, 1000), SeamMatch::Once},
        {"silence that begins in the compared part", silenceWithNoise(0, 160), SeamMatch::Once},
        {"a single frame of sound in silence", silenceWithNoise(300, 301), SeamMatch::Once},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int64_t shift : {0, 3, -7}) {
            SCOPED_TRACE(shift);
            int64_t found = 99;
            ASSERT_EQ(matchSeam(shifted(c.stream, 100, 400, 0), shifted(c.stream, 100, 400, shift), 4, 50, found),
                      c.match);
            if (c.match == SeamMatch::Once) {
                EXPECT_EQ(found, shift);
            }
        }
    }
}

}  // namespace
