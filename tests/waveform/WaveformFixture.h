// Fixtures of the waveform tests: the settings and texts the view reads,
// media made with sox and gst-launch, the stand-in libraries, and a frame
// that holds a view and records what it posts.
#pragma once

#include "ControlTestKit.h"
#include "FakePeakra.h"
#include "app/PreferenceManager.h"
#include "playback/Waveform.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dynlib.h>

#include <functional>
#include <memory>
#include <string>

namespace wavetest {

// Colours of the painted view.
const wxColour background(240, 240, 240);
const wxColour peaks(141, 141, 141);
const wxColour played(248, 177, 120);
const wxColour selectionFill(216, 226, 239);
const wxColour selectionEdge(58, 82, 105);
const wxColour cursor(239, 8, 8);
const wxColour stripBackground(219, 219, 219);
const wxColour stripVisible(131, 131, 131);
const wxColour surround(203, 203, 203);
const wxColour wheelBackground(58, 82, 105);
const wxColour labelOrange(250, 122, 32);

// How many pixels of the area show the colour.
int countOf(const wxImage& image, const wxRect& area, const wxColour& colour);

// Runs a shell command quietly; true when it succeeded.
bool shell(const std::string& command);
std::string quoted(const wxString& path);

// Media made for a test in the folder; an empty path when the tool failed.
// A WAV of `seconds` of silence followed by as long a square wave at half
// full scale (16-bit mono, 8 kHz).
wxString silenceThenSquare(const wxString& folder, const wxString& name, int seconds);
// An MP3 of pink noise (mono, 22.05 kHz).
wxString noiseMp3(const wxString& folder, const wxString& name, int seconds);
// A long MP3 that takes a while to decode: 10 seconds of noise (8 kHz
// mono) joined to itself `doublings` times (9: 85 minutes).
wxString longMp3(const wxString& folder, const wxString& name, int doublings);
// A video without any sound.
wxString silentVideo(const wxString& folder, const wxString& name);

// The folder of a stand-in library (full, WITHOUT_MAKEHANDLE, ...).
wxString fakeFolder(const char* variant);
// The stand-in's control block, reset; the library stays loaded.
FakePeakraControl* fakeControl(const char* variant = "full");

// English interface texts, fresh preference and cache folders
// (PREFERENCE_PATH, CACHE_PATH) and the built-in images while a test runs;
// the program's own libpeakra.so.
class WaveformTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The cache file of a media file in the cache folder.
    wxString cacheOf(const wxString& mediaPath) const;

    mireltest::TempDir preferences;
    mireltest::TempDir caches;
    mireltest::TempDir media;
    std::unique_ptr<PreferenceManager> settings;
    std::unique_ptr<PreferenceManager> texts;
};

// A frame with a host panel (which records the view's messages) holding a
// view of 860 x 160 at (10, 20).
class ViewTest : public WaveformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads and waits for the end of the load (state 100 or -1).
    bool loadAndWait(const wxString& path, int timeoutMs = 20000);
    // What the screen shows of the view now.
    wxImage shot();
    // What the screen shows of the view once it shows what `shows` looks
    // for (on a busy machine a repaint reaches the screen a while after the
    // change), or at the deadline what it shows then.
    wxImage shotShowing(const std::function<bool(const wxImage&)>& shows, int timeoutMs = 15000);
    // The MIREL messages the view posted, in order.
    std::vector<controltest::Recorded> messages() const;

    controltest::HostFrame* frame = nullptr;
    Waveform* view = nullptr;
};

}  // namespace wavetest
