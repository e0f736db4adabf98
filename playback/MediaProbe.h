// What a media file holds, read before it is handed to the media control:
// whether it can be played at all, its length and its picture size. The
// toolkit's GStreamer control accepts any file and reports neither until long
// after it says "loaded", so the player asks GStreamer's discoverer first.
#pragma once

#include <cstdint>
#include <wx/string.h>

// Why a file cannot be played, for a message in the user's language.
enum class MediaProblem { none, noFile, folder, unreadable, empty, noDecoder, notMedia, tooSlow };

struct MediaProbe {
    bool playable = false;
    // Why not, in words for the log; empty when playable.
    wxString error;
    MediaProblem problem = MediaProblem::none;
    int32_t duration = 0;  // ms; 0 when unknown or empty
    bool hasAudio = false;
    // The first moving picture (cover art of a sound file does not count).
    bool hasVideo = false;
    int videoWidth = 0;
    int videoHeight = 0;
};

// Reads the file's streams; blocks for at most the time-out. A probe of the
// same path started ahead is taken instead (waiting for it if need be).
MediaProbe probeMedia(const wxString& path, int timeoutMs = 5000);

// Starts probing the file on a worker thread, for a file that is about to be
// loaded: the start-up gives the command line's file to it before it builds
// the window, so GStreamer sets itself up and reads the file meanwhile. The
// next probeMedia of that path takes the result; while it waits to be taken,
// further calls do nothing.
void probeMediaAhead(const wxString& path, int timeoutMs = 5000);

// Whether a probe of the path started ahead is still reading the file: a
// probeMedia of that path now would wait for it.
bool probeAheadRunning(const wxString& path);
