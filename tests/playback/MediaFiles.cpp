/*
 * Builds the media fixtures the playback tests share, by running command-line encoders through the
 * shell and writing damaged files byte by byte. The first call of media() triggers the whole build
 * and later calls return the same paths. A failed command is a non-fatal failure in whichever test
 * made that first call, and the build goes on, so later tests may meet absent files without a
 * second report.
 */
#include "MediaFiles.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "support/TestSupport.h"

namespace playtest {

bool run(const wxString& command)
{
    const int status = std::system((command + " >/dev/null 2>&1").utf8_str().data());
    EXPECT_EQ(status, 0) << "failed: " << command.utf8_str().data();
    return status == 0;
}

namespace {

wxString quoted(const wxString& path)
{
    wxString out = path;
    // A quote cannot be escaped inside single quotes, so each one closes the string, adds an
    // escaped quote and reopens it: a'b becomes 'a'\''b'.
    out.Replace("'", "'\\''");
    return "'" + out + "'";
}

MediaFiles make()
{
    // Static, so the folder outlives this call and the returned paths stay valid.
    static mireltest::TempDir dir;
    MediaFiles m;
    m.folder = dir.path();
    m.wav = dir.file("tone.wav");
    m.shortWav = dir.file("short.wav");
    m.lowRateWav = dir.file("low-rate.wav");
    m.mp3 = dir.file("tone.mp3");
    m.coverMp3 = dir.file("cover.mp3");
    m.ogv = dir.file("clip.ogv");
    m.silentOgv = dir.file("silent.ogv");
    m.zeroWav = dir.file("zero.wav");
    m.empty = dir.file("empty.wav");
    m.garbage = dir.file("garbage.mp3");
    m.cutHeader = dir.file("cut.wav");
    m.truncatedMp3 = dir.file("truncated.mp3");
    m.missing = dir.file("missing.wav");
    m.spaced = dir.file(wxString::FromUTF8("a talk #2 – Müller.wav"));

    const wxString gst = "gst-launch-1.0 -q ";
    run("sox -n -r 44100 -c 1 -b 16 " + quoted(m.wav) + " synth 10 sine 440 vol 0.3");
    run("sox -n -r 44100 -c 1 -b 16 " + quoted(m.shortWav) + " synth 1 sine 330 vol 0.3");
    run("sox -n -r 8000 -c 1 -b 16 " + quoted(m.lowRateWav) + " synth 4 sine 300 vol 0.3");
    run("sox -n -r 44100 -c 1 -b 16 " + quoted(m.zeroWav) + " trim 0 0");
    run("sox -n -r 44100 -c 2 -b 16 " + quoted(dir.file("six.wav")) + " synth 6 pinknoise vol 0.3");
    run("lame --quiet -b 128 " + quoted(dir.file("six.wav")) + " " + quoted(m.mp3));
    run(gst + "videotestsrc num-buffers=1 ! video/x-raw,width=64,height=64 ! jpegenc ! filesink location=" +
        quoted(dir.file("cover.jpg")));
    run("sox -n -r 44100 -c 1 -b 16 " + quoted(dir.file("two.wav")) + " synth 2 sine 500 vol 0.3");
    run("lame --quiet -b 128 --ti " + quoted(dir.file("cover.jpg")) + " " + quoted(dir.file("two.wav")) +
        " " + quoted(m.coverMp3));
    // Both streams last about 3 s: 75 frames at 25 per second, and 130 * 1024 samples at 44100 Hz.
    run(gst + "oggmux name=mux ! filesink location=" + quoted(m.ogv) +
        " videotestsrc num-buffers=75 ! video/x-raw,width=320,height=240,framerate=25/1 ! theoraenc ! mux."
        " audiotestsrc num-buffers=130 samplesperbuffer=1024 ! audio/x-raw,rate=44100,channels=1 !"
        " audioconvert ! vorbisenc ! mux.");
    run(gst + "videotestsrc num-buffers=50 pattern=ball ! video/x-raw,width=320,height=240,framerate=25/1 !"
        " theoraenc ! oggmux ! filesink location=" + quoted(m.silentOgv));
    mireltest::writeBytes(m.empty, "");
    std::string noise(40000, '\0');
    // The fixed seed gives the same bytes on every run; the shift skips the generator's low bits,
    // which repeat after short periods.
    unsigned seed = 7;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    mireltest::writeBytes(m.garbage, noise);
    const std::string wavBytes = mireltest::readBytes(m.wav);
    mireltest::writeBytes(m.cutHeader, wavBytes.substr(0, 20));
    const std::string mp3Bytes = mireltest::readBytes(m.mp3);
    // At a constant bit rate half the bytes hold about half the sound, so 6 s becomes roughly 3 s.
    mireltest::writeBytes(m.truncatedMp3, mp3Bytes.substr(0, mp3Bytes.size() / 2));
    mireltest::writeBytes(m.spaced, wavBytes);
    return m;
}

}  // namespace

const MediaFiles& media()
{
    static const MediaFiles files = make();
    return files;
}

std::vector<Unplayable> unplayableFiles()
{
    return {
        {media().missing, "the file does not exist"},
        {media().folder, "it is a folder, not a file"},
        {media().empty, "the file is empty"},
        {media().garbage, "not a playable media file"},
        {media().cutHeader, "not a playable media file"},
    };
}

}  // namespace playtest
