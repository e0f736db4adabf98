// Small media files made once per test program with sox, lame and
// gst-launch-1.0, in a folder that lives as long as the program.
#pragma once

#include <vector>

#include <wx/string.h>

namespace playtest {

struct MediaFiles {
    wxString folder;
    wxString wav;         // 10 s, 44.1 kHz mono tone
    wxString shortWav;    // 1 s
    wxString lowRateWav;  // 4 s, 8 kHz mono tone
    wxString mp3;         // 6 s, 128 kbit/s
    wxString coverMp3;    // 2 s with a picture as cover art
    wxString ogv;         // 3 s, 320 x 240 Theora with Vorbis sound
    wxString silentOgv;   // 2 s, 320 x 240 Theora without sound
    wxString zeroWav;     // a WAV header with no samples: 0 s
    wxString empty;       // 0 bytes
    wxString garbage;     // random bytes named .mp3
    wxString cutHeader;   // the first 20 bytes of the WAV
    wxString truncatedMp3;  // the first half of the MP3
    wxString missing;     // no such file
    wxString spaced;      // the WAV under a name with spaces, '#' and non-ASCII
};

// Makes the files on first use; every path is absolute.
const MediaFiles& media();

// The files that cannot be played, each with words its refusal holds.
struct Unplayable {
    wxString path;
    const char* reason;
};
std::vector<Unplayable> unplayableFiles();

// Runs a shell command; false (and a failure noted) when it fails.
bool run(const wxString& command);

}  // namespace playtest
