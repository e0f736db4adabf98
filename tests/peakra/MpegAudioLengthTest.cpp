// The length of a constant-bit-rate MPEG audio file from its frames and its
// size, on files that lame makes; files of varying bit rate get none.
#include "PeakraLoader.h"
#include "peakra/MpegAudioLength.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace peakratest;

namespace {

// The duration read from the file's bytes; -1 when none is given.
double estimatedSeconds(const std::string& bytes)
{
    const ReadAt read = [&bytes](uint8_t* to, size_t size, uint64_t at) -> long {
        if (at >= bytes.size())
            return 0;
        const size_t n = std::min(size, bytes.size() - size_t(at));
        std::memcpy(to, bytes.data() + at, n);
        return long(n);
    };
    int64_t duration = 0;
    return constantBitRateDurationNs(read, bytes.size(), duration) ? double(duration) / 1e9 : -1;
}

TEST(MpegAudioLength, ComesFromTheBitRateAndTheSizeOnlyWhereTheBitRateIsConstant)
{
    mireltest::TempDir dir;
    const wxString source = dir.file("source.wav");
    ASSERT_TRUE(shell("sox -R -n -r 44100 -c 2 -b 16 " + quoted(source) + " synth 30 pinknoise vol 0.5"));
    const std::string lame = "lame --quiet -t ";  // -t: no Xing/Info header
    struct Case {
        const char* name;
        std::string command;  // writes TARGET
        double seconds;       // -1: no estimate
    } cases[] = {
        {"128 kbit/s", lame + "-b 128 SOURCE TARGET", 30},
        // MPEG-2 frames of 576 samples, an ID3v2 tag larger than the bytes
        // searched for the first frame (cover art), and an ID3v1 tag.
        {"22.05 kHz, tagged", lame + "-b 32 --resample 22.05 --tt Title --pad-id3v2-size 100000 SOURCE TARGET", 30},
        {"varying bit rate", lame + "-V 2 SOURCE TARGET", -1},
        // Two constant bit rates one after the other, at one sample rate.
        {"joined rates",
         lame + "-b 128 SOURCE TARGET.a && " + lame + "-b 64 --resample 44.1 SOURCE TARGET.b && (cat TARGET.a TARGET.b > TARGET)", -1},
        {"not MPEG audio", "cp SOURCE TARGET", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString target = dir.file("target.mp3");
        std::string command = c.command;
        for (auto [word, path] : {std::pair {"SOURCE", source}, {"TARGET", target}}) {
            for (size_t at; (at = command.find(word)) != std::string::npos;)
                command.replace(at, std::strlen(word), quoted(path));
        }
        ASSERT_TRUE(shell(command)) << command;
        const std::string bytes = mireltest::readBytes(target);
        ASSERT_FALSE(bytes.empty());
        const double seconds = estimatedSeconds(bytes);
        if (c.seconds < 0) {
            EXPECT_EQ(seconds, -1);
        } else {
            // The encoder's delay and its padding of the last frame add a
            // few frames.
            EXPECT_GE(seconds, c.seconds);
            EXPECT_LT(seconds, c.seconds + 0.1);
        }
        // Cut short within its first frames, no file has a length.
        EXPECT_EQ(estimatedSeconds(bytes.substr(0, 200)), -1);
    }
}

}  // namespace
