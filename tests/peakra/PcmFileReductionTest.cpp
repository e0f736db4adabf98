/*
 * Checks that a PCM stream reduced from a file by several threads gives the same per-block values
 * as a single PeakReducer fed the same bytes. Each test builds its samples in memory, the fixture
 * writes them behind 45 filler bytes, and reduce() runs the reduction with a hand-made header and
 * copies the results out. The expected values come from a directly fed reducer or from a run with
 * one thread.
 */
#include "PcmFixtures.h"
#include "peakra/PcmFileReduction.h"
#include "peakra/PeakReducer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace peakratest;

namespace {

// Depends only on frame and channel, so each run gets the same data. The top 16 bits lie in 0 to
// 65535, and taking off 32768 spreads them over the whole signed 16-bit range.
int hashNoise(size_t frame, int channel)
{
    uint32_t x = uint32_t(frame) * 2246822519u ^ uint32_t(channel) * 3266489917u;
    x ^= x >> 13;
    x *= 668265263u;
    return int(x >> 16) - 32768;
}

struct Reduced {
    bool read = false;
    std::vector<int32_t> channel1, channel2;
    int32_t maximum = 0;
    int64_t bytes = 0;
};

class PcmFileReductionTest : public testing::Test {
protected:
    // The data starts at an odd offset, after a chunk the reader skips.
    wxString write(const std::string& data)
    {
        const wxString path = dir.file("a.pcm");
        EXPECT_TRUE(mireltest::writeBytes(path, std::string(45, 'x') + data));
        return path;
    }

    Reduced reduce(const wxString& path, int channels, uint64_t size, int threads, bool stop = false)
    {
        WavHeader header;
        header.channels = channels;
        header.bitsPerSample = 16;
        header.blockAlign = 2 * channels;
        header.samplesPerSecond = 44100;
        header.dataOffset = 45;
        // This is only what the header claims; it may exceed what the file holds.
        header.dataSize = size;
        const int fd = open(path.utf8_str().data(), O_RDONLY);
        EXPECT_GE(fd, 0);
        Reduced out;
        std::atomic<int64_t> bytes {0};
        PcmFileReduction reduction(fd, header, 20, bytes);
        StopSwitch switch_;
        // Thrown before run() starts, so the stop is already in force when the first chunk would
        // be read.
        if (stop)
            switch_.stop();
        out.read = reduction.run(threads, switch_);
        close(fd);
        out.channel1 = reduction.channel1();
        out.channel2 = reduction.channel2();
        out.maximum = reduction.maximum();
        out.bytes = bytes;
        return out;
    }

    mireltest::TempDir dir;
};

// Chunks read side by side, each on its own reducer, give what one reducer
// fed the whole data gives, including the partial block and frame at the end.
TEST_F(PcmFileReductionTest, ThreadsGiveTheValuesOfOnePass)
{
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        // 398134 frames make 180 blocks of 2205 with 1234 frames left over, and the extra byte is
        // part of a frame. Neither remainder may add a pair, yet the byte count must include both.
        const std::string data = pcm(16, channels, 44100 * 9 + 1234, hashNoise) + "z";
        const wxString path = write(data);
        Reduced whole;
        PeakReducer reducer;
        reducer.init(channels, 16, 2 * channels, 44100);
        reducer.setTargets(&whole.channel1, &whole.channel2);
        reducer.feed(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        for (int threads : {1, 3, 8}) {
            SCOPED_TRACE(threads);
            const Reduced out = reduce(path, channels, data.size(), threads);
            EXPECT_TRUE(out.read);
            EXPECT_EQ(out.channel1, whole.channel1);
            EXPECT_EQ(out.channel2, whole.channel2);
            EXPECT_EQ(out.maximum, reducer.maximum());
            EXPECT_EQ(out.bytes, int64_t(data.size()));
        }
    }
}

// A file shorter than its header says (cut while it was being read) ends
// where its data ends.
TEST_F(PcmFileReductionTest, AShortFileEndsWhereItsDataEnds)
{
    const std::string data = pcm(16, 2, 44100 * 3, hashNoise);
    const wxString path = write(data);
    const Reduced full = reduce(path, 2, data.size(), 1);
    // The header claims 1587600 bytes where the file holds 529200, so two thirds of the claimed
    // range lie past the end of the file.
    const Reduced claimed = reduce(path, 2, data.size() * 3, 4);
    EXPECT_TRUE(claimed.read);
    EXPECT_EQ(claimed.channel1, full.channel1);
    EXPECT_EQ(claimed.channel2, full.channel2);
}

TEST_F(PcmFileReductionTest, AThrownSwitchReadsNothing)
{
    const std::string data = pcm(16, 2, 44100 * 3, hashNoise);
    const Reduced out = reduce(write(data), 2, data.size(), 4, true);
    EXPECT_EQ(out.bytes, 0);
}

}  // namespace
