// The player window: the only place where media is played. It holds the
// toolkit's media control (the video area), a position slider and a busy
// wheel, owns the position broadcaster, and reports to its parent by queued
// messages under ID_PLAYER_STATE ("New Media is Loading => <path>",
// "New Audio Loaded", "New Video Loaded", "playing", "paused", "show",
// "hide"). Its owner drives it only by calls.
//
// The toolkit's GStreamer control says "loaded" for any file and reports
// neither length nor picture size until much later, lags one loop turn with
// its state and passes through paused on every seek. So the player reads each
// file with GStreamer's discoverer before loading it and keeps its own
// playing or paused state, which alone decides the transport rules. Each
// file gets a control, and so a GStreamer pipeline, of its own: the old one
// is retired (see RetiredControls).
#pragma once

#include <wx/dialog.h>
#include <wx/stopwatch.h>

#include "playback/MediaProbe.h"
#include "playback/MediaStatusTimer.h"
#include "playback/PlaybackSteps.h"
#include "playback/RetiredControls.h"

class wxBoxSizer;
class wxMediaCtrl;
class wxMediaEvent;
class wxShowEvent;
class Loader;
class Slider;

class MediaDlg : public wxDialog, private MediaPort, private PositionSource {
public:
    // Built hidden, with the parent as the broadcaster's listener; the
    // broadcaster ticks while the media plays and after each seek.
    explicit MediaDlg(wxWindow* parent);
    ~MediaDlg() override;

    // Stops the current media, reads the file and, when it can be played,
    // loads and starts it. False when it cannot be played (the reason is
    // logged and kept in getLoadError). The path goes first in the recent
    // media list either way.
    bool loadMedia(const wxString& path);
    // The same with the file's probe already taken.
    bool loadMedia(const wxString& path, const MediaProbe& probed);

    // Plays; from a pause with the automatic rewind armed it first jumps back
    // PLAYER_SEEK ms.
    void Play();
    // Pauses; true arms the automatic rewind (unless a skip run goes on).
    void Pause(bool arm);
    void PlayPause();
    // Back to the start, paused; the skip state stays as it was.
    void Stop();
    // Skip by ms when above 0, else by the accelerating step.
    void Forward(long ms);
    void Rewind(long ms);

    // Seeks to ms from the start and disarms the automatic rewind.
    void setCurTime(long ms);
    // Takes a reported position for display; seeks nothing, posts nothing.
    void updateTime(long ms);
    // The last position taken by updateTime or chosen on the slider.
    int getCurTime();
    // Whether a reported position is the one from before the latest seek,
    // which the control still answers while that seek lands, or any but the
    // start before a new file plays.
    bool isStalePosition(long ms);
    // The length of the loaded media in ms; 0 without playable media.
    int getMaxTime();
    wxString getMediaName();
    // Percentages: 100 is normal speed (pitch kept), full volume.
    void setRate(int percent);
    void setVolume(int percent);
    bool canSetPlayback() { return true; }

    // Queues "show" or "hide", then shows or hides the window.
    bool Show(bool show = true) override;

    // Whether the player plays now, as it was told (not the control's
    // lagging report).
    bool isPlaying() const override { return playing; }
    bool isLoading() const { return loading; }
    // Why the last load failed; empty after a good load.
    const wxString& getLoadError() const { return loadError; }
    // What the last load read of its file (why it could not be played).
    const MediaProbe& getProbe() const { return probe; }
    // The media control, made at the first need; null when GStreamer's
    // control cannot be had.
    wxMediaCtrl* getMediaCtrl() { return mediaControl(); }
    bool hasMediaCtrl() const { return mediaCtrl != nullptr; }
    // Makes the media control now, so the first load does not wait for it;
    // the window is built without it.
    void prepareControl();
    const SkipState& getSkipState() const { return skip; }
    // Before the window goes: its control is stopped and retired like a
    // replaced one, and no new one is made. GStreamer's player calls into
    // its control for a while after a stop, and the toolkit's control does
    // not disconnect itself when deleted: deleting a playing one lets those
    // calls write into freed memory. The window may go once mediaReleased().
    void releaseMedia();
    bool mediaReleased() const { return !mediaCtrl && retired.empty(); }
    // Releases and lets timers and GStreamer's calls run (no input) until
    // the controls have gone or the time is up; true when they have gone.
    bool releaseMediaWithin(long ms);

    // Mouse handlers bound to no event: play/pause, and an open dialog.
    void onPlayPause(wxMouseEvent& event);
    void onLoadMedia(wxMouseEvent& event);

private:
    // MediaPort over the control.
    void seekBy(int32_t deltaMs) override;
    void pause() override;
    void play() override;

    wxMediaCtrl* mediaControl();
    void setPlaying(bool nowPlaying);
    // A new control (with a new pipeline) in place of the old one, before
    // another file is loaded.
    void replaceControl();
    // A control with no video area; null when the toolkit cannot make one.
    wxMediaCtrl* makeControl();
    // Puts the control (or none) in place of the present one, which retires.
    void installControl(wxMediaCtrl* control);
    // The control, or a spacer without one, as the top of the window.
    void insertVideoArea();
    void seekTo(long ms);
    // Where a relative step starts: the control's position, or, shortly
    // after a seek, where that seek is taking the media.
    long stepBase();
    // Where the latest seek is taking the media while it lands; -1 after.
    long landingPosition();
    // Whether the control tells a position again after the latest seek.
    bool seekHasLanded();
    // PositionSource for the broadcaster.
    bool hasMedia() const override { return mediaCtrl && mediaReady; }
    long readPosition() override;
    int32_t seekTime() const;
    void failLoad(const wxString& path, const wxString& reason);
    void fitVideo();
    void showWithoutTheKeys();
    void fitAudio();
    void applyPendingRate();

    void onLoaded(wxMediaEvent& event);
    void onFinished(wxMediaEvent& event);
    void onStateChanged(wxMediaEvent& event);
    void onSliderMessage(wxCommandEvent& event);
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onErase(wxEraseEvent&) {}
    void onClose(wxCloseEvent& event);
    void onShowEvent(wxShowEvent& event);

    // Takes the state messages and the broadcaster's positions.
    wxWindow* parent;
    wxBoxSizer* sizer = nullptr;
    Slider* slider = nullptr;
    wxMediaCtrl* mediaCtrl = nullptr;
    RetiredControls retired;
    bool controlTried = false;  // made, or failed to be made
    // Whether the control has been given a file: then the next needs another.
    bool controlHadFile = false;
    Loader* loader = nullptr;
    MediaStatusTimer* statusTimer = nullptr;
    wxString mediaName;
    bool loading = false;
    SkipState skip;

    // The adapter's own state.
    bool playing = false;
    bool mediaReady = false;
    MediaProbe probe;
    wxString loadError;
    double rate = 1.0;
    double volume = 1.0;
    // The last seek: the control goes on telling the old position until the
    // seek has landed, and GStreamer gathers seeks that follow closely.
    long seekTarget = 0;
    bool seekRecent = false;
    // Loaded and not yet playing: the control may still tell the previous
    // file's position, and the new one stands at its start.
    bool freshLoad = false;
    // Shown by the load of a video (not by the user): a sound file hides it.
    bool shownForVideo = false;
    // Whether the window was last asked to show (true) or to hide.
    bool shownByRequest = false;
    // Whether the control has played the loaded file yet, and the rate asked
    // for before it did (0 when none).
    bool controlStarted = false;
    double pendingRate = 0;
    wxStopWatch sinceSeek;
};
