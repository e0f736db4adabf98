// Long files decoded in segments side by side: the same values as one pass,
// progress, abort and errors, on real media made once for the suite.
#include "PcmFixtures.h"
#include "PeakraLoader.h"
#include "peakra/SegmentPlan.h"

#include <wx/filefn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

using namespace peakratest;

namespace {

// Three minutes of stereo pink noise at 44.1 kHz in each format: with four
// threads, a short first segment and four more.
class PeakraSegments : public PeakraLibrary {
protected:
    static void SetUpTestSuite()
    {
        media = new mireltest::TempDir;
        const wxString source = media->file("source.wav");
        // -R: the same noise on every run.
        made = shell("sox -R -n -r 44100 -c 2 -b 16 " + quoted(source) + " synth 180 pinknoise vol 0.5");
    }
    static void TearDownTestSuite()
    {
        delete media;
        media = nullptr;
    }

    // The source converted by the command given (SOURCE and TARGET in it
    // are replaced by the paths), made once.
    static wxString converted(const std::string& name, std::string command)
    {
        const wxString target = media->file(wxString::FromUTF8(name));
        if (!wxFileExists(target)) {
            for (auto [word, path] : {std::pair {"SOURCE", media->file("source.wav")}, {"TARGET", target}}) {
                const size_t at = command.find(word);
                if (at != std::string::npos)
                    command.replace(at, std::strlen(word), quoted(path));
            }
            EXPECT_TRUE(shell(command)) << command;
        }
        return target;
    }

    // The load with the given thread setting; the most file descriptors
    // open on the file at once while it ran.
    Peaks extractWith(const wxString& file, const char* threads, int* mostOpen = nullptr)
    {
        const ThreadsSetting setting(threads);
        std::atomic<bool> done {false};
        int most = 0;
        std::thread watcher([&] {
            while (!done) {
                most = std::max(most, descriptorsOpenOn(file));
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        Peaks peaks = extract(file);
        done = true;
        watcher.join();
        if (mostOpen)
            *mostOpen = most;
        return peaks;
    }

    // In four threads, segments and all, the values of one pass over the
    // file of so many seconds, count included.
    void expectValuesOfOnePass(const wxString& file, int seconds)
    {
        const Peaks one = extractWith(file, "1");
        int openSegments = 0;
        const Peaks many = extractWith(file, "4", &openSegments);
        ASSERT_EQ(one.result, 0);
        ASSERT_EQ(many.result, 0);
        EXPECT_NEAR(double(one.channel1.size()), seconds * 40, seconds / 20 + 1);
        EXPECT_EQ(many.channel1.size(), one.channel1.size());
        EXPECT_TRUE(many.channel1 == one.channel1) << "channel 1 differs";
        EXPECT_TRUE(many.channel2 == one.channel2) << "channel 2 differs";
        EXPECT_EQ(many.maximum, one.maximum);
        EXPECT_GE(openSegments, 2) << "decoded in one pipeline";
    }

    static mireltest::TempDir* media;
    static bool made;
};

mireltest::TempDir* PeakraSegments::media = nullptr;
bool PeakraSegments::made = false;

struct Format {
    const char* name;
    const char* file;
    const char* command;
    bool segmented;  // decoded by several pipelines (WAV: read by one thread per chunk)
};

void PrintTo(const Format& f, std::ostream* os)
{
    *os << f.name;
}

class PeakraSegmentFormats : public PeakraSegments, public testing::WithParamInterface<Format> {};

// Block for block, in every channel, the values of one pass.
TEST_P(PeakraSegmentFormats, GiveTheValuesOfOnePass)
{
    ASSERT_TRUE(made);
    const Format& f = GetParam();
    const wxString file = converted(f.file, f.command);
    int openOnePass = 0, openSegments = 0;
    const Peaks one = extractWith(file, "1", &openOnePass);
    const Peaks many = extractWith(file, "4", &openSegments);
    ASSERT_EQ(one.result, 0);
    ASSERT_EQ(many.result, 0);
    EXPECT_NEAR(double(one.channel1.size()), 180 * 40, 8);
    EXPECT_EQ(one.channel2.size(), one.channel1.size());
    EXPECT_GT(one.maximum, 0);
    EXPECT_TRUE(many.channel1 == one.channel1) << "channel 1 differs";
    EXPECT_TRUE(many.channel2 == one.channel2) << "channel 2 differs";
    EXPECT_EQ(many.maximum, one.maximum);
    EXPECT_LE(openOnePass, 1);
    if (f.segmented) {
        EXPECT_GE(openSegments, 2) << "decoded in one pipeline";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Media, PeakraSegmentFormats,
    testing::Values(
        // Read straight from disk, in chunks side by side over one descriptor.
        Format {"wav16", "a.wav", "cp SOURCE TARGET", false},
        Format {"wav24", "a24.wav", "sox SOURCE -b 24 TARGET", true},
        Format {"flac", "a.flac", "sox SOURCE TARGET", true},
        Format {"ogg_vorbis", "a.ogg", "sox SOURCE -C 3 TARGET", true},
        Format {"mp3", "a.mp3", "lame --quiet -b 128 SOURCE TARGET", true},
        // No Xing/Info header: the parser cannot tell the length.
        Format {"mp3_no_header", "t.mp3", "lame --quiet -t -b 128 SOURCE TARGET", true},
        // MPEG-2 frames of 576 samples: the first lies wholly in the encoder delay.
        Format {"mp3_22kHz_vbr", "a22.mp3", "lame --quiet --resample 22.05 -V 2 SOURCE TARGET", true},
        // Seeks that land some 20 frames off: such segments are decoded again.
        Format {"wma", "a.wma", "ffmpeg -v error -i SOURCE -c:a wmav2 -b:a 128k TARGET", true},
        Format {"aac", "a.m4a", "ffmpeg -v error -i SOURCE -c:a aac -b:a 128k TARGET", true}));

// The last segment ends where one pass ends. After a seek, Matroska's
// demuxer ends the stream at the duration, while one pass runs on to the
// last sample; its time stamps are whole milliseconds, so the last buffer
// of a 96-kHz Vorbis stream reaches a little past the duration, and with
// it the 1,200th block of a minute.
// One file of the minute below a test, so that each stays within its time
// on a busy machine.
struct MinuteFile {
    const char* name;
    const char* file;
    const char* encode;  // from SOURCE, the minute
};

void PrintTo(const MinuteFile& f, std::ostream* os)
{
    *os << f.name;
}

class PeakraLastSegment : public PeakraSegments, public testing::WithParamInterface<MinuteFile> {};

TEST_P(PeakraLastSegment, EndsWhereOnePassEnds)
{
    ASSERT_TRUE(made);
    const wxString minute = converted("minute96k.wav", "sox -R -n -r 96000 -c 2 -b 16 TARGET synth 60 pinknoise vol 0.5");
    const MinuteFile& f = GetParam();
    std::string encode = f.encode;
    encode.replace(encode.find("SOURCE"), 6, quoted(minute));
    const wxString file = converted(f.file, encode);
    expectValuesOfOnePass(file, 60);
}

INSTANTIATE_TEST_SUITE_P(
    Minute, PeakraLastSegment,
    testing::Values(
        MinuteFile {"mka", "minute.mka", "ffmpeg -v error -i SOURCE -c:a libvorbis TARGET"},
        MinuteFile {"mkv", "minute.mkv",
                    "ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=10 -i SOURCE -t 60 -c:v mpeg4 "
                    "-c:a libvorbis TARGET"},
        MinuteFile {"webm", "minute.webm", "ffmpeg -v error -i SOURCE -c:a libvorbis TARGET"},
        MinuteFile {"ogg", "minute.ogg", "sox SOURCE -C 3 TARGET"},
        MinuteFile {"flac", "minute.flac", "sox SOURCE TARGET"},
        MinuteFile {"m4a", "minute.m4a", "ffmpeg -v error -i SOURCE -c:a aac -b:a 128k TARGET"}),
    [](const testing::TestParamInfo<MinuteFile>& info) { return std::string(info.param.name); });

// Where the windows of a seam lie in digital silence, every shift fits
// them: such a segment is not placed by a guess. WMA's seeks land some 20
// frames off, so a guessed shift gives other values.
TEST_F(PeakraSegments, SeamsInDigitalSilenceGiveTheValuesOfOnePass)
{
    ASSERT_TRUE(made);
    struct Case {
        const char* name;
        const char* file;
        const char* encode;  // from the silenced WAV (SOURCE) to TARGET
        double seekCost;     // what the library takes a seek in this format to cost
    } cases[] = {
        {"wma", "silent-seams.wma", "ffmpeg -v error -i SOURCE -c:a wmav2 -b:a 128k TARGET", 0},
        {"mp3", "silent-seams.mp3", "lame --quiet -b 128 SOURCE TARGET", 0.06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where four threads cut the three minutes.
        std::vector<double> seams;
        for (int64_t start : planSegments(int64_t(44100) * 180, 44100, 2205, 4, c.seekCost).starts)
            seams.push_back(double(start) / 44100);
        ASSERT_EQ(seams.size(), 5u);
        // Silent from the file's start to past the first seam, around the
        // second, from the third on for two seconds, and from before the
        // fourth to the end.
        std::ostringstream silent;
        silent << "between(t,0," << seams[1] + 1 << ")+between(t," << seams[2] - 1 << "," << seams[2] + 1
               << ")+between(t," << seams[3] << "," << seams[3] + 2 << ")+between(t," << seams[4] - 1 << ",180)";
        const wxString silenced = converted(std::string(c.name) + "-silenced.wav",
                                            "ffmpeg -v error -i SOURCE -af \"volume=0:enable='" + silent.str() +
                                                "'\" -c:a pcm_s16le TARGET");
        std::string encode = c.encode;
        encode.replace(encode.find("SOURCE"), 6, quoted(silenced));
        const wxString file = converted(c.file, encode);
        expectValuesOfOnePass(file, 180);
    }
}

// A seek hours into an MP3 lands where the segment begins, as it does
// minutes in: every segment is decoded once, and the values are those of
// one pass. Four hours are made of one piece of 245 frames, 128 blocks,
// over and over (each copy decodes as the one before it); one pass over
// three copies then tells the values of one pass over all of them.
TEST_F(PeakraSegments, SeeksHoursIntoAnMp3LandWhereTheyAreMeant)
{
    ASSERT_TRUE(made);
    // 44.1 kHz, where the parser's time stamps fall behind the most; no
    // header, so that copies can be joined.
    const wxString encoded = converted("piece-encoded.mp3", "lame --quiet -t -b 32 -m m --resample 44.1 SOURCE TARGET");
    const wxString piece = dir.file("piece.mp3");
    ASSERT_TRUE(shell("ffmpeg -v error -i " + quoted(encoded) + " -c:a copy -frames:a 245 -write_xing 0 " +
                      "-id3v2_version 0 -f mp3 " + quoted(piece)));
    const std::string bytes = mireltest::readBytes(piece);
    const auto copies = [&](const wxString& file, int count) {
        std::string joined;
        joined.reserve(bytes.size() * size_t(count));
        for (int i = 0; i < count; ++i)
            joined += bytes;
        return mireltest::writeBytes(file, joined);
    };
    const wxString three = dir.file("three.mp3"), hours = dir.file("hours.mp3");
    const int count = 2250;  // 4 hours of 6.4 s
    ASSERT_TRUE(copies(three, 3));
    ASSERT_TRUE(copies(hours, count));
    const Peaks short3 = extractWith(three, "1");
    ASSERT_EQ(short3.result, 0);
    const size_t copyValues = 2 * 128;
    ASSERT_EQ(short3.channel1.size(), 3 * copyValues);
    const std::vector<int32_t> first(short3.channel1.begin(), short3.channel1.begin() + copyValues);
    const std::vector<int32_t> later(short3.channel1.begin() + copyValues, short3.channel1.begin() + 2 * copyValues);
    ASSERT_TRUE(std::equal(later.begin(), later.end(), short3.channel1.begin() + 2 * copyValues))
        << "the copies decode differently";
    std::vector<int32_t> expected = first;
    for (int i = 1; i < count; ++i)
        expected.insert(expected.end(), later.begin(), later.end());

    const int64_t before = bytesReadSoFar();
    int openSegments = 0;
    const Peaks many = extractWith(hours, "4", &openSegments);
    const double filesRead = double(bytesReadSoFar() - before) / double(count * bytes.size());
    ASSERT_EQ(many.result, 0);
    EXPECT_EQ(many.channel1.size(), expected.size());
    EXPECT_TRUE(many.channel1 == expected) << "the values differ from one pass";
    EXPECT_GE(openSegments, 2) << "decoded in one pipeline";
    // Each segment's seek reads the file from its start, then the segment
    // itself: the ends of the segments added up, and some 30 % more of what
    // is decoded (the parser reads a stream of small frames in overlapping
    // pieces). A segment decoded again would read as far once more, the
    // last one the whole file.
    double ends = 0;
    const std::vector<int64_t> starts = planSegments(int64_t(count) * 282240, 44100, 2205, 4, 0.06).starts;
    for (size_t i = 1; i < starts.size(); ++i)
        ends += double(starts[i]) / (double(count) * 282240);
    ends += 1;
    EXPECT_LT(filesRead, ends + 0.6) << "a segment was decoded again";
}

// Progress counted over several segments.
TEST_F(PeakraSegments, ProgressRisesSteadily)
{
    ASSERT_TRUE(made);
    const wxString file = converted("a.ogg", "sox SOURCE -C 3 TARGET");
    const ThreadsSetting setting("4");
    void* handle = peakra.makeHandle();
    BackgroundLoad load(peakra, handle, file);
    const std::vector<int32_t> seen = load.progress(std::chrono::microseconds(300));
    EXPECT_EQ(load.result(), 0);
    EXPECT_EQ(peakra.getState(handle), 0);
    peakra.killHandle(handle);
    expectSteadyProgress(seen);
}

// A kill ends every pipeline within 100 ms, long before the segments
// would end by themselves, and none of them holds the file open any more.
TEST_F(PeakraSegments, KillEndsEveryPipeline)
{
    ASSERT_TRUE(made);
    const wxString file = converted("a.ogg", "sox SOURCE -C 3 TARGET");
    // Two long segments besides the short first one.
    const ThreadsSetting setting("2");
    void* handle = peakra.makeHandle();
    BackgroundLoad load(peakra, handle, file);
    while (!load.done() && (peakra.getState(handle) < 10 || descriptorsOpenOn(file) < 2))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_FALSE(load.done()) << "the decode ended before it could be killed";
    const auto killed = std::chrono::steady_clock::now();
    peakra.killHandle(handle);
    load.join();
    EXPECT_EQ(load.result(), 0);
    EXPECT_LT(load.returned() - killed, std::chrono::milliseconds(100));
    EXPECT_EQ(descriptorsOpenOn(file), 0) << "a pipeline still runs";
}

// A fatal decoding error three quarters into the file fails the load as
// one pass would, values and all.
TEST_F(PeakraSegments, AnErrorInOneSegmentFailsTheWholeLoad)
{
    ASSERT_TRUE(made);
    const wxString good = converted("a.flac", "sox SOURCE TARGET");
    std::string bytes = mireltest::readBytes(good);
    // Some forty frames in a row whose checksums no longer hold: the decoder gives up.
    for (size_t at = bytes.size() * 3 / 4; at < bytes.size() * 3 / 4 + 300000; at += 997)
        bytes[at] = char(bytes[at] ^ 0x55);
    const wxString broken = dir.file("broken.flac");
    ASSERT_TRUE(mireltest::writeBytes(broken, bytes));
    for (const char* threads : {"1", "4"}) {
        SCOPED_TRACE(threads);
        const auto start = std::chrono::steady_clock::now();
        const Peaks peaks = extractWith(broken, threads);
        EXPECT_EQ(peaks.result, PEAKRA_ERROR_CANNOT_PLAY);
        EXPECT_TRUE(peaks.channel1.empty());
        EXPECT_EQ(peaks.maximum, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(descriptorsOpenOn(broken), 0);
    }
}

}  // namespace
