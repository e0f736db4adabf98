// The built libpeakra.so, loaded by name from the program's folder and bound
// by name, as the program does, on media made for each test.
#include "PcmFixtures.h"
#include "PeakraLoader.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

using namespace peakratest;
using mireltest::TempDir;

namespace {

// Plain files made byte by byte, and media converted from them.
class PeakraFiles : public PeakraLibrary {
protected:
    wxString writeWav(const wxString& name, const std::string& bytes)
    {
        const wxString path = dir.file(name);
        EXPECT_TRUE(mireltest::writeBytes(path, bytes));
        return path;
    }

    // 1.04 s of a 441 Hz square of amplitude 8192, 16-bit mono at 44.1 kHz.
    wxString squareWav()
    {
        return writeWav("square.wav", wav(1, 16, 44100, pcm(16, 1, 45864, square(8192))));
    }

    // Ten minutes of stereo noise as MP3 without a length header: ten
    // seconds encoded once and repeated (such frames join seamlessly).
    // Without a known duration it is decoded in one pass.
    wxString longMp3()
    {
        const wxString piece = dir.file("piece.mp3"), whole = dir.file("long.mp3");
        EXPECT_TRUE(shell("sox -n -r 44100 -c 2 -b 16 -t wav - synth 10 whitenoise vol 0.5 | "
                          "lame --quiet -t -b 128 - " + quoted(piece)));
        std::string bytes = mireltest::readBytes(piece), all;
        for (int i = 0; i < 60; ++i)
            all += bytes;
        EXPECT_TRUE(mireltest::writeBytes(whole, all));
        return whole;
    }
};

TEST_F(PeakraLibrary, ExportsExactlyTheFiveFunctions)
{
    FILE* listing = popen(("nm -D --defined-only " + quoted(libraryPath())).c_str(), "r");
    ASSERT_NE(listing, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, listing)) {
        char address[64], kind[8], name[400];
        if (std::sscanf(line, "%63s %7s %399s", address, kind, name) == 3)
            names.insert(name);
    }
    pclose(listing);
    EXPECT_EQ(names, (std::set<std::string> {"getState", "getWavedata", "killHandle", "loadFile", "makeHandle"}));
}

struct MediaCase {
    const char* name;
    // Makes the file in the folder and returns its path.
    std::function<wxString(const TempDir&)> make;
    size_t pairs1;
    size_t pairs2;
    int32_t positive, negative;  // expected means of every block but the edges
    int32_t tolerance;
    int32_t maximum;
};

void PrintTo(const MediaCase& c, std::ostream* os)
{
    *os << c.name;
}

wxString written(const TempDir& dir, const char* name, const std::string& bytes)
{
    const wxString path = dir.file(wxString::FromUTF8(name));
    EXPECT_TRUE(mireltest::writeBytes(path, bytes));
    return path;
}

// The 1.04-s square, written as WAV and converted by sox to another format.
wxString converted(const TempDir& dir, int channels, const char* name, const char* soxOptions)
{
    const wxString source = written(dir, "source.wav", wav(channels, 16, 44100, pcm(16, channels, 45864, square(8192))));
    const wxString path = dir.file(wxString::FromUTF8(name));
    EXPECT_TRUE(shell("sox " + quoted(source) + " " + soxOptions + " " + quoted(path)));
    return path;
}

class PeakraMedia : public PeakraFiles, public testing::WithParamInterface<MediaCase> {};

TEST_P(PeakraMedia, DecodesToTheMeansOfTheSignal)
{
    const MediaCase& c = GetParam();
    const Peaks peaks = extract(c.make(dir));
    ASSERT_EQ(peaks.result, 0);
    const auto near = [&](size_t expected, size_t actual) {
        // Lossy codecs add or trim a few milliseconds at the edges.
        return c.tolerance == 0 ? expected == actual : actual + 4 >= expected && actual <= expected + 4;
    };
    EXPECT_TRUE(near(c.pairs1 * 2, peaks.channel1.size())) << peaks.channel1.size();
    EXPECT_TRUE(near(c.pairs2 * 2, peaks.channel2.size())) << peaks.channel2.size();
    if (c.pairs2 > 0) {
        EXPECT_EQ(peaks.channel1.size(), peaks.channel2.size());
    }
    for (const auto* channel : {&peaks.channel1, &peaks.channel2}) {
        // Skip the first and last block, where codecs fade in and out.
        for (size_t i = 2; i + 2 < channel->size(); i += 2) {
            EXPECT_NEAR((*channel)[i], c.positive, c.tolerance) << "pair " << i / 2;
            EXPECT_NEAR((*channel)[i + 1], c.negative, c.tolerance) << "pair " << i / 2;
        }
    }
    EXPECT_NEAR(peaks.maximum, c.maximum, c.tolerance == 0 ? 0 : 3 * c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PeakraMedia,
    testing::Values(
        MediaCase {"wav16_mono", [](const TempDir& d) { return written(d, "a.wav", wav(1, 16, 44100, pcm(16, 1, 45864, square(8192)))); },
                   20, 0, 32, -32, 0, 32},
        MediaCase {"wav16_six_channels", [](const TempDir& d) {
                       return written(d, "a.wav", wav(6, 16, 44100, pcm(16, 6, 45864, [](size_t f, int ch) {
                                                          return ch == 0 ? square(8192)(f, 0) : 32767;
                                                      }), 0xFFFE));
                   },
                   20, 0, 32, -32, 0, 32},
        MediaCase {"wav8_mono", [](const TempDir& d) { return written(d, "a.wav", wav(1, 8, 8000, pcm(8, 1, 8000, [](size_t f, int) { return 128 + square(64, 80)(f, 0); }))); },
                   20, 0, 64, -64, 0, 64},
        MediaCase {"wav16_22kHz", [](const TempDir& d) { return written(d, "a.wav", wav(1, 16, 22050, pcm(16, 1, 22050, square(8192, 50)))); },
                   20, 0, 32, -32, 0, 32},
        // Decoded by GStreamer rather than read straight: the same values.
        MediaCase {"flac_lossless", [](const TempDir& d) { return converted(d, 1, "a.flac", ""); }, 20, 0, 32, -32, 0, 32},
        MediaCase {"wav24_converted_to_16", [](const TempDir& d) { return converted(d, 1, "a24.wav", "-b 24"); }, 20, 0, 32, -32, 0, 32},
        MediaCase {"wav_float_converted_to_16", [](const TempDir& d) { return converted(d, 2, "af.wav", "-e floating-point -b 32"); },
                   20, 20, 32, -32, 1, 32},
        // Ten seconds of stereo: reduced across several read-ahead chunks.
        MediaCase {"wav16_stereo_long", [](const TempDir& d) { return written(d, "a.wav", wav(2, 16, 44100, pcm(16, 2, 441000, square(8192)))); },
                   200, 200, 32, -32, 0, 32},
        // A name that a URI must escape.
        MediaCase {"mp3_stereo", [](const TempDir& d) { return converted(d, 2, "talk #1 %20 ü.mp3", "-C 192"); }, 20, 20, 32, -32, 4, 34},
        MediaCase {"ogg_vorbis", [](const TempDir& d) { return converted(d, 1, "a.ogg", "-C 6"); }, 20, 0, 32, -32, 4, 34},
        MediaCase {"video_with_sound", [](const TempDir& d) {
                       const wxString source = written(d, "s.wav", wav(1, 16, 44100, pcm(16, 1, 45864, square(8192))));
                       const wxString path = d.file("clip.mkv");
                       EXPECT_TRUE(shell("gst-launch-1.0 -q matroskamux name=mux ! filesink location=" + quoted(path) +
                                         " videotestsrc num-buffers=26 ! video/x-raw,width=320,height=240,framerate=25/1"
                                         " ! theoraenc ! mux. filesrc location=" + quoted(source) +
                                         " ! wavparse ! audioconvert ! vorbisenc quality=0.6 ! mux."));
                       return path;
                   },
                   20, 0, 32, -32, 4, 34}));

// 16-bit stereo, read straight from the file, with a second channel unlike the first.
TEST_F(PeakraFiles, StereoSecondChannelIsTheSecondSample)
{
    const Peaks peaks = extract(writeWav("s.wav", wav(2, 16, 44100, pcm(16, 2, 45864, [](size_t f, int ch) {
                                                          return ch == 0 ? square(8192)(f, 0) : -12800;
                                                      }))));
    ASSERT_EQ(peaks.result, 0);
    EXPECT_EQ(peaks.channel1, pairs(20, 32, -32));
    EXPECT_EQ(peaks.channel2, pairs(20, 0, -50));
    EXPECT_EQ(peaks.maximum, 50);
}

TEST_F(PeakraFiles, CopiesIntoTheCallersStorageAndKeepsItsOwn)
{
    void* handle = peakra.makeHandle();
    ASSERT_EQ(peakra.loadFile(handle, squareWav().utf8_str().data()), 0);
    std::vector<int32_t> first {7}, second {8, 9};
    PeakraSink sink1 {&first, appendTo}, sink2 {&second, appendTo};
    int32_t maximum = 0;
    ASSERT_EQ(peakra.getWavedata(handle, &sink1, &sink2, &maximum), 0);
    std::vector<int32_t> expected {7};
    const std::vector<int32_t> values = pairs(20, 32, -32);
    expected.insert(expected.end(), values.begin(), values.end());
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, (std::vector<int32_t> {8, 9})) << "a mono file leaves channel 2 untouched";
    EXPECT_EQ(maximum, 32);

    std::vector<int32_t> again;
    PeakraSink sink3 {&again, appendTo};
    ASSERT_EQ(peakra.getWavedata(handle, &sink3, nullptr, nullptr), 0);
    EXPECT_EQ(again, values);
    peakra.killHandle(handle);
}

TEST_F(PeakraLibrary, RefusesFilesWithoutAudioAtOnce)
{
    const wxString garbage = dir.file("noise.mp3");
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += char((i * 7919 + i / 13) & 0xFF);
    ASSERT_TRUE(mireltest::writeBytes(garbage, bytes));
    const wxString silentVideo = dir.file("silent.ogv");
    ASSERT_TRUE(shell("gst-launch-1.0 -q videotestsrc num-buffers=10 ! theoraenc ! oggmux ! filesink location=" +
                      quoted(silentVideo)));
    ASSERT_TRUE(mireltest::writeBytes(dir.file("empty.wav"), ""));
    struct Case {
        const char* name;
        wxString path;
        int32_t code;
    } cases[] = {
        {"missing", dir.file("missing file #1.wav"), PEAKRA_ERROR_CANNOT_PLAY},
        {"garbage", garbage, PEAKRA_ERROR_CANNOT_PLAY},
        {"empty", dir.file("empty.wav"), PEAKRA_ERROR_CANNOT_PLAY},
        {"folder", dir.path(), PEAKRA_ERROR_CANNOT_PLAY},
        {"video without sound", silentVideo, PEAKRA_ERROR_NO_AUDIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        const Peaks peaks = extract(c.path);
        EXPECT_EQ(peaks.result, c.code);
        // The decoder's error ends the wait at once; a refusal that waited
        // for the preroll's deadline (20 s) instead would take twice this.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_TRUE(peaks.channel1.empty());
        EXPECT_EQ(peaks.maximum, 0);
    }
}

TEST_F(PeakraFiles, RefusesNullAndEndedHandles)
{
    std::vector<int32_t> values;
    PeakraSink sink {&values, appendTo};
    int32_t maximum = 5;
    EXPECT_EQ(peakra.loadFile(nullptr, "x.wav"), PEAKRA_ERROR_ARGUMENT);
    EXPECT_EQ(peakra.getState(nullptr), 0);
    EXPECT_EQ(peakra.getWavedata(nullptr, &sink, &sink, &maximum), PEAKRA_ERROR_ARGUMENT);
    peakra.killHandle(nullptr);

    void* handle = peakra.makeHandle();
    EXPECT_EQ(peakra.loadFile(handle, nullptr), PEAKRA_ERROR_ARGUMENT);
    // Killed before its load began: the load counts as aborted and decodes nothing.
    peakra.killHandle(handle);
    EXPECT_EQ(peakra.loadFile(handle, squareWav().utf8_str().data()), 0);
    EXPECT_EQ(peakra.getWavedata(handle, &sink, &sink, &maximum), PEAKRA_ERROR_ARGUMENT);
    EXPECT_EQ(peakra.getState(handle), 0);
    peakra.killHandle(handle);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(maximum, 5);
}

// Progress of one pipeline over the whole file (a file without a known
// duration: position against the estimated duration).
TEST_F(PeakraFiles, ReportsProgressOnlyWhileDecoding)
{
    const wxString file = longMp3();
    void* handle = peakra.makeHandle();
    EXPECT_EQ(peakra.getState(handle), 0);
    BackgroundLoad load(peakra, handle, file);
    const std::vector<int32_t> seen = load.progress(std::chrono::milliseconds(2));
    EXPECT_EQ(load.result(), 0);
    EXPECT_EQ(peakra.getState(handle), 0);
    std::vector<int32_t> peaks;
    PeakraSink sink {&peaks, appendTo};
    peakra.getWavedata(handle, &sink, nullptr, nullptr);
    EXPECT_NEAR(double(peaks.size()), 600.0 * 40, 240);  // each piece adds the encoder's delay
    peakra.killHandle(handle);
    expectSteadyProgress(seen);
}

// Run under AddressSanitizer: the handle lives until the interrupted load
// has returned, and nothing leaks.
TEST_F(PeakraFiles, KillFromAnotherThreadEndsTheLoadPromptly)
{
    const wxString file = longMp3();
    void* handle = peakra.makeHandle();
    BackgroundLoad load(peakra, handle, file);
    while (!load.done() && peakra.getState(handle) < 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(load.done()) << "the decode ended before it could be aborted";
    const auto killed = std::chrono::steady_clock::now();
    peakra.killHandle(handle);
    load.join();
    EXPECT_EQ(load.result(), 0);
    EXPECT_LT(load.returned() - killed, std::chrono::milliseconds(500));
}

// A WAV file is read straight from disk; a kill part-way through ends the
// reading there. What is read after the kill is measured from the kill on,
// so a busy machine that lets the kill come late does not count against it.
TEST_F(PeakraFiles, KillDuringAWavReadEndsItToo)
{
    // Ten minutes of stereo (106 MB): one second of noise, repeated.
    const std::string second = pcm(16, 2, 44100, [](size_t frame, int channel) {
        return int((frame * 7919 + size_t(channel) * 104729) % 16384) - 8192;
    });
    std::string data;
    data.reserve(second.size() * 600);
    for (int i = 0; i < 600; ++i)
        data += second;
    const wxString file = writeWav("ten minutes.wav", wav(2, 16, 44100, data));
    const int64_t size = int64_t(data.size());
    // One thread reads it, the slowest way, so the kill comes well before the end.
    const ThreadsSetting oneThread("1");
    bool killedWhileReading = false;
    for (int attempt = 0; attempt < 10 && !killedWhileReading; ++attempt) {
        void* handle = peakra.makeHandle();
        const int64_t before = bytesReadSoFar();
        BackgroundLoad load(peakra, handle, file);
        while (!load.done() && peakra.getState(handle) < 10)
            std::this_thread::yield();
        peakra.killHandle(handle);
        const int64_t atKill = bytesReadSoFar();
        load.join();
        const int64_t afterKill = bytesReadSoFar() - atKill;
        EXPECT_EQ(load.result(), 0);
        // Only a kill with a quarter of the file still unread shows anything.
        killedWhileReading = atKill - before < size * 3 / 4;
        if (killedWhileReading) {
            EXPECT_LT(afterKill, size / 20) << "the read went on after the kill";
        }
    }
    EXPECT_TRUE(killedWhileReading) << "every read was nearly done before the kill came";
}

}  // namespace
