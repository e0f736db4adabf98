/*
 * Prepares what the waveform tests run on: media files made by command-line tools, a scripted
 * decoding library, and a live view in a frame. The view and its loader read their settings
 * through global pointers, which the base fixture points at its own objects for the length of a
 * test. The view fixture therefore sets up the base first and takes it down last. Its helpers then
 * start a load, run the event loop until it ends, and look at the screen or at the recorded
 * events.
 */
#include "WaveformFixture.h"

#include "app/LanguageTexts.h"
#include "app/Message.h"
#include "app/Ids.h"
#include "app/images.h"
#include "playback/WaveformCache.h"
#include "playback/WaveformLoaderThread.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stopwatch.h>

#include <cstdlib>

namespace wavetest {

bool shell(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Single quotes keep spaces and shell characters in the path literal; the path must not contain a
// single quote itself.
std::string quoted(const wxString& path)
{
    return "'" + std::string(path.utf8_str().data()) + "'";
}

namespace {

// Asks for the file as well as a good exit status, so a tool that reports success without writing
// anything still gives an empty path.
wxString made(const wxString& path, const std::string& command)
{
    return shell(command) && wxFileName::FileExists(path) ? path : wxString();
}

}  // namespace

wxString silenceThenSquare(const wxString& folder, const wxString& name, int seconds)
{
    const wxString path = folder + "/" + name;
    // The pad effect puts the silence in front, so 5 seconds give a file of 10. Dithering is off
    // (-D) to keep the silence at exact zeros.
    return made(path, "sox -D -n -r 8000 -c 1 -b 16 " + quoted(path) + " synth "
                          + std::to_string(seconds) + " square 100 vol 0.5 pad "
                          + std::to_string(seconds));
}

wxString noiseMp3(const wxString& folder, const wxString& name, int seconds)
{
    const wxString path = folder + "/" + name;
    return made(path, "sox -D -n -r 22050 -c 1 -C 32 " + quoted(path) + " synth "
                          + std::to_string(seconds) + " pinknoise vol 0.5");
}

wxString longMp3(const wxString& folder, const wxString& name, int doublings)
{
    const wxString path = folder + "/" + name;
    const std::string target = quoted(path), twice = quoted(path + ".twice");
    std::string command = "sox -D -n -r 8000 -c 1 -C 8 " + target + " synth 10 pinknoise vol 0.5";
    // MP3 is a run of frames, so joined copies play as one. The second file is needed because
    // redirecting into the target would empty it before cat reads it. Nine doublings give 10 * 512
    // = 5120 seconds.
    for (int i = 0; i < doublings; ++i)
        command += " && cat " + target + " " + target + " > " + twice + " && mv " + twice + " " + target;
    return made(path, command);
}

wxString silentVideo(const wxString& folder, const wxString& name)
{
    const wxString path = folder + "/" + name;
    return made(path, "gst-launch-1.0 -q videotestsrc num-buffers=10 ! theoraenc ! oggmux ! filesink location="
                          + quoted(path));
}

int countOf(const wxImage& image, const wxRect& area, const wxColour& colour)
{
    // GetBottom and GetRight are the last row and column inside the area, hence the <= in both
    // loops.
    int n = 0;
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            if (controltest::pixel(image, x, y) == colour)
                ++n;
    return n;
}

wxString fakeFolder(const char* variant)
{
    return wxString(FAKE_PEAKRA_DIR) + "/" + variant;
}

FakePeakraControl* fakeControl(const char* variant)
{
    // Loaded once and kept, as the loader keeps the libraries it used.
    auto* library = new wxDynamicLibrary(fakeFolder(variant) + "/libpeakra.so", wxDL_NOW);
    auto control = reinterpret_cast<FakePeakraControlFunction>(library->GetSymbol("fakePeakraControl"));
    // Detach gives up the library handle, so the delete does not unload it and the returned block
    // stays valid. A later call for the same variant gets the same block, and the reset clears
    // what an earlier test left.
    library->Detach();
    delete library;
    if (!control)
        return nullptr;
    FakePeakraControl* block = control();
    block->reset();
    return block;
}

void WaveformTest::SetUp()
{
    settings = std::make_unique<PreferenceManager>("");
    texts = std::make_unique<PreferenceManager>("");
    applyInterfaceTexts(*texts, "en");
    settings->ChangePref("PREFERENCE_PATH", preferences.path());
    settings->ChangePref("CACHE_PATH", caches.path());
    mainPrefs = settings.get();
    languagePrefs = texts.get();
    controltest::ensureImages();
    WaveformLoaderThread::setLibraryFolder("");
}

void WaveformTest::TearDown()
{
    WaveformLoaderThread::setLibraryFolder("");
    // Events still queued are handled while the global pointers are valid; the objects behind them
    // go only with the fixture.
    mireltest::pumpFor(20);
    mainPrefs = nullptr;
    languagePrefs = nullptr;
}

wxString WaveformTest::cacheOf(const wxString& mediaPath) const
{
    return waveformCachePath(caches.path(), mediaPath);
}

void ViewTest::SetUp()
{
    WaveformTest::SetUp();
    frame = new controltest::HostFrame(wxSize(900, 220));
    view = new Waveform(frame->host, ID_WAVEFORM, wxPoint(10, 20), wxSize(860, 160));
    controltest::showAndSettle(frame);
}

void ViewTest::TearDown()
{
    controltest::parkPointer();
    // Destroy only schedules the frame's deletion. The event loop must run before the base clears
    // the preferences that the view reads.
    frame->Destroy();
    mireltest::pumpFor(30);
    WaveformTest::TearDown();
}

bool ViewTest::loadAndWait(const wxString& path, int timeoutMs)
{
    view->loadWaveform(path);
    // A failed load (-1) ends the wait just as a finished one does, so a test that needs the peaks
    // must also look at the state.
    return mireltest::pumpUntil(
        [&] { return view->getLoadState() == 100 || view->getLoadState() == -1; }, timeoutMs);
}

wxImage ViewTest::shot()
{
    return controltest::grab(view);
}

wxImage ViewTest::shotShowing(const std::function<bool(const wxImage&)>& shows, int timeoutMs)
{
    // At least one picture is taken, even with a timeout of zero. The caller must check the result
    // again, since the last picture is returned whether it matched or not.
    wxImage image = shot();
    for (wxStopWatch watch; !shows(image) && watch.Time() < timeoutMs;)
        image = shot();
    return image;
}

std::vector<controltest::Recorded> ViewTest::messages() const
{
    std::vector<controltest::Recorded> out;
    for (const controltest::Recorded& r : frame->host->events)
        if (r.type == MIREL_EVT_MESSAGE)
            out.push_back(r);
    return out;
}

}  // namespace wavetest
