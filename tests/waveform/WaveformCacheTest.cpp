// The waveform cache file: its name and place, its bytes, what counts as a
// valid cache for a media file, and files it must never trust.
#include "playback/WaveformCache.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <unistd.h>

#include <random>

using mireltest::TempDir;

namespace {

std::string le32(int32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    return out;
}

std::string header(uint64_t size, int32_t maximum, int32_t channels)
{
    std::string out;
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((size >> (8 * i)) & 0xff));
    return out + le32(maximum) + le32(channels);
}

std::string values(std::initializer_list<int32_t> list)
{
    std::string out;
    for (int32_t v : list)
        out += le32(v);
    return out;
}

WaveformPeaks peaksOf(std::vector<int32_t> one, std::vector<int32_t> two, int32_t maximum)
{
    WaveformPeaks peaks;
    peaks.channel1 = std::move(one);
    peaks.channel2 = std::move(two);
    peaks.maximum = maximum;
    return peaks;
}

}  // namespace

TEST(WaveformCache, IsNamedAfterTheMediaFileInTheCacheFolder)
{
    EXPECT_EQ(waveformCachePath("/home/u/.config/Mirel", "/media/talks/talk.mp3"),
              "/home/u/.config/Mirel/talk.mp3_cache");
    EXPECT_EQ(waveformCachePath("/prefs", "/elsewhere/talk.mp3"),
              waveformCachePath("/prefs", "/media/talks/talk.mp3"))
        << "same name in two folders: one cache file";
    EXPECT_EQ(waveformCachePath("/prefs", wxString::FromUTF8("/m/Zwei Wörter.tar.ogg")),
              wxString::FromUTF8("/prefs/Zwei Wörter.tar.ogg_cache"));
}

TEST(WaveformCache, BytesAreLaidOutAsTheFormatSays)
{
    const std::string mono = encodeWaveformCache(1234, peaksOf({12, -7, 100, -128}, {}, 128));
    EXPECT_EQ(mono, header(1234, 128, 1) + values({12, -7, 100, -128}));
    EXPECT_EQ(mono.substr(0, 8), std::string("\xd2\x04\0\0\0\0\0\0", 8));
    EXPECT_EQ(mono.substr(16, 8), std::string("\x0c\0\0\0\xf9\xff\xff\xff", 8));

    // Stereo: per block channel 1's pair, then channel 2's; an unpaired last
    // value is never written.
    const std::string stereo =
        encodeWaveformCache(5000000000ull, peaksOf({1, -2, 3, -4, 9}, {5, -6, 7, -8}, 8));
    EXPECT_EQ(stereo, header(5000000000ull, 8, 2) + values({1, -2, 5, -6, 3, -4, 7, -8}));
}

TEST(WaveformCache, WrittenFilesReadBackForTheSameMediaSize)
{
    TempDir dir;
    const wxString path = dir.file("talk.wav_cache");
    const WaveformPeaks cases[] = {
        peaksOf({10, -5, 20, -15, 0, 0}, {}, 20),
        peaksOf({10, -5, 20, -15}, {30, -1, 2, -40}, 40),
    };
    for (const WaveformPeaks& written : cases) {
        ASSERT_TRUE(writeWaveformCache(path, 777, written));
        WaveformPeaks read;
        ASSERT_TRUE(readWaveformCache(path, 777, read));
        EXPECT_EQ(read.channel1, written.channel1);
        EXPECT_EQ(read.channel2, written.channel2);
        EXPECT_EQ(read.maximum, written.maximum);
        EXPECT_FALSE(readWaveformCache(path, 778, read)) << "the media file's size changed";
    }

    // One hour of one channel: 72,000 pairs, 576,016 bytes.
    WaveformPeaks hour;
    for (int i = 0; i < 72000; ++i) {
        hour.channel1.push_back(i % 100);
        hour.channel1.push_back(-(i % 77));
    }
    hour.maximum = 99;
    ASSERT_TRUE(writeWaveformCache(path, 1, hour));
    EXPECT_EQ(wxFileName::GetSize(path).GetValue(), 576016u);
    WaveformPeaks read;
    ASSERT_TRUE(readWaveformCache(path, 1, read));
    EXPECT_EQ(read.channel1, hour.channel1);

    EXPECT_FALSE(writeWaveformCache(dir.file("no/such/folder/x_cache"), 1, hour));
    // Nothing but the cache itself is left in the folder.
    wxArrayString files;
    wxDir::GetAllFiles(dir.path(), &files);
    EXPECT_EQ(files.size(), 1u);
}

TEST(WaveformCache, FilesTheWriterCannotHaveMadeAreStale)
{
    const std::string good = header(99, 50, 1) + values({50, -3, 4, -50});
    WaveformPeaks untouched = peaksOf({1, -1}, {}, 1);
    ASSERT_TRUE(decodeWaveformCache(good, 99, untouched));

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"only the size field", good.substr(0, 8)},
        {"header cut short", good.substr(0, 14)},
        {"header without values", header(99, 50, 1)},
        {"another media size", header(98, 50, 1) + values({50, -3})},
        {"negative maximum", header(99, -1, 1) + values({50, -3})},
        {"half a pair", header(99, 50, 1) + values({50, -3, 4})},
        {"stereo cut inside a block", header(99, 50, 2) + values({50, -3, 4, -50, 1, -1})},
        {"three channels", header(99, 50, 3) + values({1, -1, 2, -2, 3, -3})},
        {"no channels", header(99, 50, 0) + values({1, -1})},
        {"a trailing byte", good + "x"},
    };
    for (const Case& c : cases) {
        WaveformPeaks peaks = peaksOf({1, -1}, {}, 1);
        EXPECT_FALSE(decodeWaveformCache(c.bytes, 99, peaks)) << c.what;
        EXPECT_EQ(peaks.channel1, (std::vector<int32_t>{1, -1})) << c.what << ": left as it was";
        EXPECT_EQ(peaks.maximum, 1) << c.what;
    }
}

TEST(WaveformCache, StereoValuesAreSplitByBlock)
{
    WaveformPeaks peaks;
    ASSERT_TRUE(decodeWaveformCache(header(7, 9, 2) + values({0, -1, 2, -3, 4, -5, 6, -7}), 7, peaks));
    EXPECT_EQ(peaks.channel1, (std::vector<int32_t>{0, -1, 4, -5}));
    EXPECT_EQ(peaks.channel2, (std::vector<int32_t>{2, -3, 6, -7}));
    EXPECT_EQ(peaks.maximum, 9);
}

TEST(WaveformCache, MissingOversizeAndGarbageFilesAreNeverTrusted)
{
    TempDir dir;
    WaveformPeaks peaks;
    EXPECT_FALSE(readWaveformCache(dir.file("none_cache"), 0, peaks));
    EXPECT_FALSE(readWaveformCache(dir.path(), 0, peaks)) << "a folder";

    // Larger than any recording gives, with a valid-looking start: not read.
    const wxString big = dir.file("big_cache");
    ASSERT_TRUE(mireltest::writeBytes(big, header(5, 10, 1) + values({1, -1})));
    ASSERT_EQ(::truncate(big.utf8_str().data(), waveformCacheMaxBytes + 8), 0);
    EXPECT_FALSE(readWaveformCache(big, 5, peaks));
    EXPECT_TRUE(peaks.channel1.empty());

    // Random bytes behind a matching size field never crash; what passes is
    // consistent.
    std::mt19937 random(14);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = header(42, 0, 1);
        const int length = std::uniform_int_distribution<int>(0, 200)(random);
        bytes.resize(length);
        for (size_t i = 8; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(random());
        WaveformPeaks read;
        if (decodeWaveformCache(bytes, 42, read)) {
            EXPECT_GE(read.maximum, 0);
            EXPECT_EQ(read.channel1.size() % 2, 0u);
            EXPECT_FALSE(read.channel1.empty());
            EXPECT_TRUE(read.channel2.empty() || read.channel2.size() == read.channel1.size());
        }
    }
}
