// The waveform cache file: its name and place, its bytes, what counts as a
// valid cache for a media file, and files it must never trust.
#include "playback/WaveformCache.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>

using mireltest::TempDir;

namespace {

// Lowest byte first, whatever the host's own order. The cast to unsigned makes the shift well
// defined for negative numbers: -7 becomes f9 ff ff ff.
std::string le32(int32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    return out;
}

std::string le64(uint64_t v)
{
    std::string out;
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return out;
}

// The time is in nanoseconds since the epoch, so the value used for talk lies 123456789 ns after
// second 1700000000.
WaveformSource sourceOf(const std::string& path, uint64_t size, int64_t modified)
{
    WaveformSource source;
    source.path = path;
    source.size = size;
    source.modified = modified;
    return source;
}

// The media file most cases are about.
const WaveformSource talk = sourceOf("/media/talk.wav", 99, 1700000000123456789);

// The expected header, built without the code under test. Size is at offset 0, maximum at 8,
// channel count at 12, modification time at 16, path length at 24 and the path itself from 28.
// With the 15 bytes of talk's path the values begin at offset 43.
std::string header(const WaveformSource& source, int32_t maximum, int32_t channels)
{
    return le64(source.size) + le32(maximum) + le32(channels) + le64(source.modified)
        + le32(static_cast<int32_t>(source.path.size())) + source.path;
}

std::string values(std::initializer_list<int32_t> list)
{
    std::string out;
    for (int32_t v : list)
        out += le32(v);
    return out;
}

// An empty second list stands for a mono recording. The maximum is taken as given and not worked
// out from the values.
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
    // The folder is not part of the name, so two media files can claim the same cache file. The
    // path stored in the header is what tells them apart when it is read.
    EXPECT_EQ(waveformCachePath("/prefs", "/elsewhere/talk.mp3"),
              waveformCachePath("/prefs", "/media/talks/talk.mp3"))
        << "same name in two folders: one cache file";
    EXPECT_EQ(waveformCachePath("/prefs", wxString::FromUTF8("/m/Zwei Wörter.tar.ogg")),
              wxString::FromUTF8("/prefs/Zwei Wörter.tar.ogg_cache"));
}

TEST(WaveformCache, BytesAreLaidOutAsTheFormatSays)
{
    // Each byte of this time is different, so a wrong byte order or a shifted field shows up in
    // the comparison.
    const WaveformSource source = sourceOf("/m/a.wav", 1234, 0x0102030405060708);
    const std::string mono = encodeWaveformCache(source, peaksOf({12, -7, 100, -128}, {}, 128));
    EXPECT_EQ(mono, header(source, 128, 1) + values({12, -7, 100, -128}));
    // Spelled out as literal bytes, so that a mistake in the helpers above cannot hide the same
    // mistake in the encoder. The length 36 (28 fixed bytes and 8 of path) must be given, because
    // the string would otherwise end at the first zero byte.
    EXPECT_EQ(mono.substr(0, 36),
              std::string("\xd2\x04\0\0\0\0\0\0" "\x80\0\0\0" "\x01\0\0\0"
                          "\x08\x07\x06\x05\x04\x03\x02\x01" "\x08\0\0\0" "/m/a.wav", 36));
    EXPECT_EQ(mono.substr(36, 8), std::string("\x0c\0\0\0\xf9\xff\xff\xff", 8));

    // Stereo: per block channel 1's pair, then channel 2's; an unpaired last
    // value is never written.
    const WaveformSource big = sourceOf("/m/b.wav", 5000000000ull, 7);
    // The size 5000000000 needs more than 32 bits, so a truncated size field would fail here. The
    // 9 is the unpaired value: two full blocks remain, each with four values.
    const std::string stereo = encodeWaveformCache(big, peaksOf({1, -2, 3, -4, 9}, {5, -6, 7, -8}, 8));
    EXPECT_EQ(stereo, header(big, 8, 2) + values({1, -2, 5, -6, 3, -4, 7, -8}));
}

TEST(WaveformCache, WrittenFilesReadBackOnlyForTheSameMediaFile)
{
    TempDir dir;
    const wxString path = dir.file("talk.wav_cache");
    const WaveformPeaks cases[] = {
        peaksOf({10, -5, 20, -15, 0, 0}, {}, 20),
        peaksOf({10, -5, 20, -15}, {30, -1, 2, -40}, 40),
    };
    // Both rounds write to the same path, so the stereo round also checks that an existing cache
    // is replaced. Each rejected source differs from talk in one property only, which shows that
    // size, time and path are each compared.
    for (const WaveformPeaks& written : cases) {
        ASSERT_TRUE(writeWaveformCache(path, talk, written));
        WaveformPeaks read;
        ASSERT_TRUE(readWaveformCache(path, talk, read));
        EXPECT_EQ(read.channel1, written.channel1);
        EXPECT_EQ(read.channel2, written.channel2);
        EXPECT_EQ(read.maximum, written.maximum);
        EXPECT_FALSE(readWaveformCache(path, sourceOf(talk.path, 98, talk.modified), read))
            << "the media file's size changed";
        EXPECT_FALSE(readWaveformCache(path, sourceOf(talk.path, 99, talk.modified + 1), read))
            << "the media file was replaced in place";
        EXPECT_FALSE(readWaveformCache(path, sourceOf("/other/talk.wav", 99, talk.modified), read))
            << "a file of the same name, size and time elsewhere";
        // A path one byte shorter is a prefix of the stored one, so comparing only the bytes of
        // the shorter path would wrongly accept it.
        EXPECT_FALSE(readWaveformCache(path, sourceOf("/media/talk.wa", 99, talk.modified), read));
    }

    // One hour of one channel: 72,000 pairs, 576,000 bytes of values.
    WaveformPeaks hour;
    for (int i = 0; i < 72000; ++i) {
        hour.channel1.push_back(i % 100);
        hour.channel1.push_back(-(i % 77));
    }
    hour.maximum = 99;
    ASSERT_TRUE(writeWaveformCache(path, talk, hour));
    // The fixed fields take 8 + 4 + 4 + 8 + 4 = 28 bytes, the path 15 and the values 72,000 * 2 *
    // 4, which gives 576,043 bytes in all.
    EXPECT_EQ(wxFileName::GetSize(path).GetValue(), 28 + talk.path.size() + 576000u);
    WaveformPeaks read;
    ASSERT_TRUE(readWaveformCache(path, talk, read));
    EXPECT_EQ(read.channel1, hour.channel1);

    // Both writes must report failure: the first because its folder does not exist and is not
    // created for it, the second because of a source path of 5001 bytes.
    EXPECT_FALSE(writeWaveformCache(dir.file("no/such/folder/x_cache"), talk, hour));
    EXPECT_FALSE(writeWaveformCache(dir.file("long_cache"),
                                    sourceOf("/" + std::string(5000, 'l'), 1, 1), hour))
        << "a path longer than a cache keeps";
    // Nothing but the cache itself is left in the folder.
    wxArrayString files;
    wxDir::GetAllFiles(dir.path(), &files);
    EXPECT_EQ(files.size(), 1u);
}

TEST(WaveformCache, TheSourceIsTheFileAsItIsNow)
{
    TempDir dir;
    const wxString media = dir.file("REC001.WAV");
    ASSERT_TRUE(mireltest::writeBytes(media, "monday"));
    WaveformSource monday;
    ASSERT_TRUE(waveformSourceOf(media, monday));
    EXPECT_EQ(monday.path, media.utf8_string());
    EXPECT_EQ(monday.size, 6u);

    // Replaced in place by another file of the same size.
    ASSERT_TRUE(mireltest::writeBytes(media, "sunday"));
    // The first entry is the access time, the second the modification time. Setting them by hand
    // keeps the test independent of the clock: two writes in quick succession could otherwise get
    // the same stamp.
    timespec times[2] = {{1000, 5}, {1000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, media.utf8_str().data(), times, 0), 0);
    WaveformSource replaced;
    ASSERT_TRUE(waveformSourceOf(media, replaced));
    EXPECT_EQ(replaced.size, 6u);
    // 1000 seconds are 1,000,000,000,000 ns, plus the 5 ns from the second field; dropping the
    // nanoseconds would lose the 5.
    EXPECT_EQ(replaced.modified, 1000000000005);

    WaveformSource none;
    EXPECT_FALSE(waveformSourceOf(dir.file("gone.wav"), none));
}

TEST(WaveformCache, FilesTheWriterCannotHaveMadeAreStale)
{
    const std::string good = header(talk, 50, 1) + values({50, -3, 4, -50});
    // The unmodified bytes must decode first. Otherwise the cases below could be refused for some
    // fault they all share and would prove nothing about their own change.
    WaveformPeaks untouched = peaksOf({1, -1}, {}, 1);
    ASSERT_TRUE(decodeWaveformCache(good, talk, untouched));

    std::string longerPath = good;
    // Byte 24 is the lowest byte of the path length. Raising it from 15 to 19 makes the path
    // swallow the first value, so the stored path no longer equals talk's, although the file is
    // long enough.
    longerPath[24] = static_cast<char>(talk.path.size() + 4);
    // Each case spoils one thing. Bad values also stand in the second pair or in channel 2, so a
    // check of the first pair alone would not do. INT32_MIN is there because its negation does not
    // fit in 32 bits, which can mislead a check by absolute value. Six stereo values are one block
    // of four and half of another.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"only the size field", good.substr(0, 8)},
        {"header cut short", good.substr(0, 30)},
        {"header without values", header(talk, 50, 1)},
        {"another media size", header(sourceOf(talk.path, 98, talk.modified), 50, 1) + values({50, -3})},
        {"another time", header(sourceOf(talk.path, 99, 5), 50, 1) + values({50, -3})},
        {"a path length past the path", longerPath},
        {"an older version's cache", good.substr(0, 16) + values({50, -3, 4, -50})},
        {"negative maximum", header(talk, -1, 1) + values({50, -3})},
        {"a positive value beyond the maximum", header(talk, 40, 1) + values({41, -3})},
        {"a negative value beyond the maximum", header(talk, 40, 1) + values({4, -3, 40, -41})},
        {"channel 2 beyond the maximum", header(talk, 40, 2) + values({4, -3, 41, -1})},
        {"the lowest number", header(talk, 40, 1) + values({4, INT32_MIN})},
        {"half a pair", header(talk, 50, 1) + values({50, -3, 4})},
        {"stereo cut inside a block", header(talk, 50, 2) + values({50, -3, 4, -50, 1, -1})},
        {"three channels", header(talk, 50, 3) + values({1, -1, 2, -2, 3, -3})},
        {"no channels", header(talk, 50, 0) + values({1, -1})},
        {"a trailing byte", good + "x"},
    };
    for (const Case& c : cases) {
        // Starts with known peaks, so that a decoder which fills its output before it has checked
        // everything is caught.
        WaveformPeaks peaks = peaksOf({1, -1}, {}, 1);
        EXPECT_FALSE(decodeWaveformCache(c.bytes, talk, peaks)) << c.what;
        EXPECT_EQ(peaks.channel1, (std::vector<int32_t>{1, -1})) << c.what << ": left as it was";
        EXPECT_EQ(peaks.maximum, 1) << c.what;
    }
}

TEST(WaveformCache, StereoValuesAreSplitByBlock)
{
    WaveformPeaks peaks;
    // A block is four values: 0, -1 go to channel 1 and 2, -3 to channel 2, then the next block
    // begins. The maximum 9 is above the largest value, 7, so it must come from the header and
    // serves as a bound, not as an exact peak.
    ASSERT_TRUE(decodeWaveformCache(header(talk, 9, 2) + values({0, -1, 2, -3, 4, -5, 6, -7}), talk, peaks));
    EXPECT_EQ(peaks.channel1, (std::vector<int32_t>{0, -1, 4, -5}));
    EXPECT_EQ(peaks.channel2, (std::vector<int32_t>{2, -3, 6, -7}));
    EXPECT_EQ(peaks.maximum, 9);
}

TEST(WaveformCache, MissingOversizeAndGarbageFilesAreNeverTrusted)
{
    TempDir dir;
    WaveformPeaks peaks;
    EXPECT_FALSE(readWaveformCache(dir.file("none_cache"), talk, peaks));
    EXPECT_FALSE(readWaveformCache(dir.path(), talk, peaks)) << "a folder";

    // Larger than any recording gives, though valid in every other way (its
    // zeros are silence): not read.
    const wxString big = dir.file("big_cache");
    const std::string start = header(talk, 10, 1);
    // The division rounds down and the 1 added takes the file just past the limit. Steps of 8
    // bytes keep the mono pairs whole, so the size is the only ground for refusing it.
    const uint64_t blocks = (waveformCacheMaxBytes - start.size()) / 8 + 1;
    ASSERT_TRUE(mireltest::writeBytes(big, start));
    // Extending a file with truncate fills it with zeros and normally takes no disk space for
    // them.
    ASSERT_EQ(::truncate(big.utf8_str().data(), start.size() + 8 * blocks), 0);
    EXPECT_FALSE(readWaveformCache(big, talk, peaks));
    EXPECT_TRUE(peaks.channel1.empty());

    // Random headers and values: each is trusted exactly when the writer can
    // have made it, and what passes is consistent.
    std::mt19937 random(14);
    // Both ends are included. The fixed seed repeats the same cases on each run with the same
    // standard library, so a failing round can be reproduced.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int trusted = 0;
    for (int round = 0; round < 3000; ++round) {
        const int channels = pick(0, 3);
        const int maximum = pick(-2, 200);
        const int valueCount = pick(0, 20);
        std::string bytes = header(talk, maximum, channels);
        // Now and then one value beyond the maximum.
        const int over = pick(0, 3) == 0 ? pick(0, valueCount) : -1;
        // With a negative maximum the range would be upside down, which the distribution does not
        // allow. Zero is used instead; such a header is invalid whatever values follow.
        const int bound = std::max(maximum, 0);
        for (int i = 0; i < valueCount; ++i)
            bytes += le32(i == over ? (pick(0, 1) ? bound + 1 : -bound - 1) : pick(-bound, bound));
        // Now and then a header cut short.
        const bool cut = pick(0, 9) == 0;
        // The new length is at most one byte less than a full header, so a cut always damages the
        // header and never just the values.
        if (cut)
            bytes.resize(pick(0, static_cast<int>(header(talk, 0, 1).size()) - 1));
        // The channel test comes before the remainder, which would divide by zero for 0 channels.
        // A mono count must be a multiple of 2 and a stereo one of 4: 10 values pass for one
        // channel but not for two. An over equal to valueCount lies behind the last index, so no
        // bad value was written.
        const bool valid = !cut && maximum >= 0 && (channels == 1 || channels == 2)
            && valueCount > 0 && valueCount % (2 * channels) == 0 && (over < 0 || over == valueCount);
        WaveformPeaks read;
        ASSERT_EQ(decodeWaveformCache(bytes, talk, read), valid)
            << "channels " << channels << " maximum " << maximum << " values " << valueCount
            << " over at " << over
            << (cut ? " cut" : "");
        if (valid) {
            ++trusted;
            EXPECT_EQ(read.maximum, maximum);
            EXPECT_EQ(read.channel1.size() + read.channel2.size(), static_cast<size_t>(valueCount));
            EXPECT_EQ(read.channel2.size(), channels == 2 ? read.channel1.size() : 0u);
        }
    }
    // Guards the test itself: if nearly all the random files were invalid, a decoder that refuses
    // everything would almost pass.
    EXPECT_GT(trusted, 100);
}

// Caches of an earlier version in the preference folder move to the cache
// folder at start (a newer one there wins); what killed cache writes left
// goes from both, what a running writer is writing stays.
TEST(WaveformCache, StartMovesOldCachesAndRemovesWhatKilledWritesLeft)
{
    mireltest::TempDir dir;
    const wxString config = dir.file("config"), cache = dir.file("cache");
    ASSERT_TRUE(wxFileName::Mkdir(config + "/presets", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(cache));
    // The process id in a temporary name tells a killed write from a running one. The file with
    // the live id is as old as the two that must go, so age alone cannot be what saves it.
    const std::string dead = std::to_string(mireltest::endedProcessId());
    const std::string live = std::to_string(::getpid());
    const struct {
        wxString path;
        std::string bytes;
        int ageSeconds;
    } before[] = {
        {config + "/prefs.pref", "LANGUAGE=en\r\n", 0},
        {config + "/a.mp3_cache", "old a", 0},
        {config + "/b.mp3_cache", "old b", 0},
        {cache + "/b.mp3_cache", "new b", 0},
        {config + "/c.mp3_cache.tmp" + dead + "-Ab12Cd", "killed", 120},
        {cache + "/d.mp3_cache.tmp" + dead + "-Ef34Gh", "killed", 120},
        {cache + "/e.mp3_cache.tmp" + live + "-Ij56Kl", "writing", 120},
    };
    for (const auto& file : before) {
        ASSERT_TRUE(mireltest::writeBytes(file.path, file.bytes));
        ASSERT_TRUE(mireltest::ageFile(file.path, file.ageSeconds));
    }
    tidyWaveformCaches(config, cache);
    // Lists subfolders as well as files, so the presets folder is seen to survive. The directory
    // gives no fixed order, hence the sort before comparing.
    const auto names = [](const wxString& folder) {
        std::vector<std::string> found;
        wxDir listing(folder);
        wxString name;
        for (bool more = listing.GetFirst(&name); more; more = listing.GetNext(&name))
            found.push_back(mireltest::utf8(name));
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(names(config), (std::vector<std::string>{"prefs.pref", "presets"}));
    EXPECT_EQ(names(cache), (std::vector<std::string>{"a.mp3_cache", "b.mp3_cache", "e.mp3_cache.tmp" + live + "-Ij56Kl"}));
    EXPECT_EQ(mireltest::readBytes(cache + "/a.mp3_cache"), "old a");
    EXPECT_EQ(mireltest::readBytes(cache + "/b.mp3_cache"), "new b");
}

TEST(WaveformCache, PeaksFitALengthWithinTwoBlocks)
{
    // Only the number of values matters here: two per pair, all of them 1.
    auto pairs = [](size_t count) {
        WaveformPeaks peaks;
        peaks.channel1.assign(2 * count, 1);
        return peaks;
    };
    // 400 pairs for 20,000 ms is 50 ms a pair, and the rows around it mark the edges at 398 and
    // 402. At 50 ms three hours would be 216,000 pairs, yet 98 more must still fit, so a long
    // recording needs more room than two pairs around that figure. Zero pairs fit only a length of
    // zero.
    struct Case {
        size_t pairs;
        int32_t lengthMs;
        bool fits;
    } cases[] = {
        {400, 20000, true},
        {399, 20000, true},        // the last block never filled
        {398, 20000, true},
        {397, 20000, false},
        {402, 20000, true},
        {403, 20000, false},
        {200, 20000, false},       // another recording
        {216098, 10800000, true},  // three hours at 22,050 Hz
        {0, 0, true},
        {0, 1000, false},
        {5, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(waveformFitsLength(pairs(c.pairs), c.lengthMs), c.fits)
            << c.pairs << " pairs, " << c.lengthMs << " ms";
}
