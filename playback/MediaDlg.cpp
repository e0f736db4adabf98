#include "playback/MediaDlg.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mediactrl.h>
#include <wx/sizer.h>

#include <gtk/gtk.h>

#include "app/Ids.h"
#include "app/LoadingTimer.h"
#include "app/Message.h"
#include "app/MessageNames.h"
#include "app/Palette.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/images.h"
#include "controls/OpenFilePopup.h"
#include "controls/Slider.h"
#include "playback/MediaStatusTimer.h"
#include "playback/MediaTimeText.h"

namespace {

constexpr int stripHeight = 128;
const wxColour stripTop = palette::kNightBlueDark;
const wxColour stripBottom = palette::kNightBlue;

// The player reads its two settings as whole decimal numbers: a text that
// is not one reads as 0.
long wholeNumber(const SettingKey& key)
{
    long value = 0;
    if (!setting(key).ToLong(&value))
        return 0;
    return value;
}

int32_t clampToInt32(long v)
{
    return static_cast<int32_t>(std::clamp<long>(v, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

void rememberRecent(const wxString& path)
{
    if (mainPrefs)
        OpenFilePopup::sortFileList(path, kRecentMediaPrefix);
}

long styleFromSettings()
{
    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER;
    if (wholeNumber(keys::VIDEO_ON_TOP) == 1)
        style |= wxSTAY_ON_TOP;
    return style;
}

// The largest side of a window on X11.
constexpr int largestWindow = 32767;

// A computed side, truncated, within 0 .. most.
int sizeWithin(double side, int most)
{
    return static_cast<int>(std::clamp(side, 0.0, static_cast<double>(most)));
}

wxFont lightSwiss(int points)
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT);
}

}  // namespace

MediaDlg::MediaDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Mirel-MediaPlayer", wxDefaultPosition, wxDefaultSize,
               styleFromSettings()),
      parent(parent),
      skip(*this)
{
    if (images) {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(*images->dialog_logo));
        SetIcon(icon);
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    loader = new Loader(this);

    slider = new Slider("", wxColour(255, 255, 237), ID_PLAYER_SLIDER, this, wxPoint(100, 50),
                        wxSize(200, 6), 0, false);

    statusTimer = new MediaStatusTimer;
    statusTimer->setPlayer(this);
    statusTimer->AddStatusListener(parent);

    Bind(MIREL_EVT_MESSAGE, &MediaDlg::onSliderMessage, this, ID_PLAYER_SLIDER);
    Bind(wxEVT_PAINT, &MediaDlg::onPaint, this);
    Bind(wxEVT_SIZE, &MediaDlg::onSize, this);
    Bind(wxEVT_ERASE_BACKGROUND, &MediaDlg::onErase, this);
    Bind(wxEVT_CLOSE_WINDOW, &MediaDlg::onClose, this);
    Bind(wxEVT_SHOW, &MediaDlg::onShowEvent, this);

    sizer = new wxBoxSizer(wxVERTICAL);
    // The media control's place until it is made: making it starts
    // GStreamer, which the first paint does not wait for.
    insertVideoArea();
    sizer->Add(50, 50);
    sizer->Add(slider, 0, wxALIGN_CENTER);
    sizer->Add(72, 72);
    SetSizer(sizer);
    SetMinClientSize(wxSize(400, stripHeight));
    Fit();
    // Realised now, without showing anything, as it was when the control
    // came with it: the toolkit holds the first show of a window never
    // realised back until the window manager has told its frame size.
    gtk_widget_realize(GetHandle());
}

void MediaDlg::prepareControl()
{
    mediaControl();
}

wxMediaCtrl* MediaDlg::mediaControl()
{
    if (!controlTried)
        installControl(makeControl());
    return mediaCtrl;
}

wxMediaCtrl* MediaDlg::makeControl()
{
    auto* control = new wxMediaCtrl;
    if (!control->Create(this, ID_MEDIA_CTRL, wxEmptyString, wxDefaultPosition, wxSize(400, 300), 0,
                         wxMEDIABACKEND_GSTREAMER, wxDefaultValidator, "mediaCtrl")) {
        wxLogMessage("CANT CREATE MEDIABACKEND");
        delete control;
        return nullptr;
    }
    // No video area until a video is loaded.
    control->SetSize(-1, 0);
    control->SetMinSize(wxSize(-1, 0));
    control->SetMaxSize(wxSize(-1, 0));
    control->Bind(wxEVT_MEDIA_LOADED, &MediaDlg::onLoaded, this);
    control->Bind(wxEVT_MEDIA_FINISHED, &MediaDlg::onFinished, this);
    control->Bind(wxEVT_MEDIA_STATECHANGED, &MediaDlg::onStateChanged, this);
    // The video sink draws into the control's own window once that exists;
    // before, it would open a window of its own. Realising the widget makes
    // the window without showing anything.
    gtk_widget_realize(control->GetHandle());
    return control;
}

void MediaDlg::installControl(wxMediaCtrl* control)
{
    controlTried = true;
    sizer->Detach(0);
    if (mediaCtrl) {
        mediaCtrl->Unbind(wxEVT_MEDIA_LOADED, &MediaDlg::onLoaded, this);
        mediaCtrl->Unbind(wxEVT_MEDIA_FINISHED, &MediaDlg::onFinished, this);
        mediaCtrl->Unbind(wxEVT_MEDIA_STATECHANGED, &MediaDlg::onStateChanged, this);
        retired.retire(mediaCtrl);
    }
    mediaCtrl = control;
    controlHadFile = false;
    insertVideoArea();
    Layout();
}

void MediaDlg::insertVideoArea()
{
    if (mediaCtrl)
        sizer->Insert(0, mediaCtrl, 1, wxEXPAND | wxFIXED_MINSIZE, 0);
    else
        sizer->InsertStretchSpacer(0, 1);
}

void MediaDlg::releaseMedia()
{
    if (mediaCtrl) {
        loader->Stop();
        setPlaying(false);
        mediaReady = false;
        installControl(nullptr);
    }
    // A seek asked before has no control left to land in.
    seekRecent = false;
    controlTried = true;
}

bool MediaDlg::releaseMediaWithin(long ms)
{
    releaseMedia();
    wxStopWatch watch;
    while (!mediaReleased() && watch.Time() < ms) {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (!loop)
            break;
        loop->YieldFor(wxEVT_CATEGORY_TIMER);
        wxMilliSleep(10);
    }
    return mediaReleased();
}

MediaDlg::~MediaDlg()
{
    loader->Stop();
    statusTimer->Stop();
    delete statusTimer;
    delete loader;
}

int32_t MediaDlg::seekTime() const
{
    return clampToInt32(wholeNumber(keys::PLAYER_SEEK));
}

// ---- what the transport rules do to the control

void MediaDlg::setPlaying(bool nowPlaying)
{
    if (playing == nowPlaying)
        return;
    // A seek still landing is estimated on from where the playback stands
    // now: a step right after a pause starts at the paused place, not at
    // the seek's target.
    const long landing = landingPosition();
    if (landing >= 0) {
        seekTarget = landing;
        sinceSeek.Start();
    }
    playing = nowPlaying;
    statusTimer->wake();
    postMessage(parent->GetEventHandler(), ID_PLAYER_STATE, playing ? msg::kPlaying : msg::kPaused);
}

void MediaDlg::seekTo(long ms)
{
    if (!hasMedia())
        return;
    const long end = getMaxTime();
    seekTarget = std::clamp<long>(ms, 0, std::max<long>(end, 0));
    freshLoad = false;
    seekRecent = true;
    sinceSeek.Start();
    mediaCtrl->Seek(seekTarget);
    statusTimer->wake();
}

long MediaDlg::landingPosition()
{
    constexpr long landingTime = 1000;  // ms; a seek lands within it on a quiet machine
    const long elapsed = sinceSeek.Time();
    if (seekRecent && (elapsed < landingTime || !seekHasLanded())) {
        const long estimate = seekTarget + (playing ? static_cast<long>(elapsed * rate) : 0);
        return std::min<long>(estimate, std::max(getMaxTime(), 0));
    }
    seekRecent = false;
    return -1;
}

bool MediaDlg::seekHasLanded()
{
    // Until the seek has landed the busy pipeline answers no position, which
    // the control reads as 0; on a loaded machine that lasts for seconds,
    // and a step taken from it would jump to the start.
    constexpr long nearStart = 300;  // ms; a target this close to 0 may read 0
    return !mediaCtrl || seekTarget <= nearStart || mediaCtrl->Tell() > 0;
}

long MediaDlg::stepBase()
{
    const long landing = landingPosition();
    if (landing >= 0)
        return landing;
    return freshLoad ? 0 : static_cast<long>(mediaCtrl->Tell());
}

long MediaDlg::readPosition()
{
    const wxFileOffset tell = mediaCtrl->Tell();
    // The low 32 bits, as every media time of the program is.
    return tell > 0 ? static_cast<int32_t>(tell & 0xffffffff) : 0;
}

bool MediaDlg::isStalePosition(long ms)
{
    constexpr long tolerance = 500;  // ms; the control's own lag while playing
    const long landing = landingPosition();
    if (landing >= 0)
        return std::abs(ms - landing) > tolerance;
    // Until it plays a new file, the control may tell where the previous
    // one stood.
    return hasMedia() && !controlStarted && ms != 0;
}

void MediaDlg::seekBy(int32_t deltaMs)
{
    if (!hasMedia())
        return;
    seekTo(stepBase() + deltaMs);
}

void MediaDlg::pause()
{
    if (hasMedia())
        mediaCtrl->Pause();
    setPlaying(false);
}

void MediaDlg::play()
{
    if (!hasMedia())
        return;
    if (mediaCtrl->Play())
        setPlaying(true);
}

// ---- operations

void MediaDlg::Play()
{
    skip.play(seekTime());
    Refresh();
}

void MediaDlg::Pause(bool arm)
{
    skip.pause(arm);
    // Whatever the control did on its own, a pause stops it.
    if (hasMedia())
        mediaCtrl->Pause();
    Refresh();
}

void MediaDlg::PlayPause()
{
    skip.playPause(seekTime());
    Refresh();
}

void MediaDlg::Stop()
{
    // Back to the start, as the control's own stop goes. The control is only
    // paused there: once stopped it would go on telling the old position.
    if (hasMedia()) {
        mediaCtrl->Pause();
        seekTo(0);
    }
    setPlaying(false);
    Refresh();
}

void MediaDlg::replaceControl()
{
    seekRecent = false;
    // GStreamer's tempo filter (1.22) keeps sound queued from the previous
    // file across a stop and crashes when the next file, at another speed,
    // needs a smaller queue (fewer channels, a lower sample rate or shorter
    // samples). A fresh control brings a fresh pipeline, at normal speed;
    // one made ahead that has had no file yet is fresh as it is.
    if (!mediaCtrl || controlHadFile)
        installControl(makeControl());
    rate = 1.0;
    pendingRate = 0;
    setPlaying(false);
}

void MediaDlg::Forward(long ms)
{
    skip.forward(clampToInt32(ms), seekTime());
}

void MediaDlg::Rewind(long ms)
{
    skip.rewind(clampToInt32(ms), seekTime());
}

void MediaDlg::setCurTime(long ms)
{
    seekTo(ms);
    skip.absoluteSeek();
    Refresh();
}

void MediaDlg::updateTime(long ms)
{
    slider->setValue(ms);
    // 25 times a second while playing; a hidden player (all sound files)
    // is painted anew when it is shown.
    if (IsShown())
        Refresh();
}

int MediaDlg::getCurTime()
{
    return clampToInt32(slider->getValue());
}

int MediaDlg::getMaxTime()
{
    if (!hasMedia())
        return 0;
    if (probe.duration > 0)
        return probe.duration;
    const wxFileOffset length = mediaCtrl->Length();
    return length > 0 ? static_cast<int32_t>(length & 0xffffffff) : 0;
}

wxString MediaDlg::getMediaName()
{
    return mediaName;
}

void MediaDlg::setRate(int percent)
{
    // 0 (an empty or garbled setting) would stop the clock altogether.
    // Before the control is made there is no media: a load starts at normal
    // speed anyway.
    if (!mediaCtrl || percent <= 0)
        return;
    const double wanted = percent / 100.0;
    // GStreamer's tempo filter can crash when a rate and its seek reach a
    // pipeline that is still starting: a new file gets its rate once it plays.
    if (hasMedia() && !controlStarted) {
        pendingRate = wanted;
        return;
    }
    pendingRate = 0;
    // A change of rate seeks to where the pipeline last stood, which after a
    // load is where the previous file stood: a rate the control has is left
    // alone, and a new one goes on from the player's own position.
    if (wanted == rate)
        return;
    const long here = hasMedia() ? stepBase() : -1;
    if (!mediaCtrl->SetPlaybackRate(wanted))
        return;
    rate = wanted;
    if (here >= 0)
        seekTo(here);
}

void MediaDlg::applyPendingRate()
{
    if (pendingRate > 0 && hasMedia() && controlStarted)
        setRate(static_cast<int>(std::lround(pendingRate * 100)));
}

void MediaDlg::setVolume(int percent)
{
    volume = std::clamp(percent, 0, 100) / 100.0;
    if (mediaCtrl)
        mediaCtrl->SetVolume(volume);
}

bool MediaDlg::Show(bool show)
{
    shownForVideo = false;
    postMessage(parent->GetEventHandler(), ID_PLAYER_STATE, show ? msg::kShow : msg::kHide);
    shownByRequest = show;
    return wxDialog::Show(show);
}

// ---- loading

bool MediaDlg::loadMedia(const wxString& path)
{
    return loadMedia(path, probeMedia(path));
}

bool MediaDlg::loadMedia(const wxString& path, const MediaProbe& probed)
{
    loading = true;
    if (!loader->IsRunning())
        loader->Start(1000);
    slider->Hide();
    // Every display starts the new file at 0, not at the old file's place.
    slider->setValue(0);
    postMessage(parent->GetEventHandler(), ID_PLAYER_STATE, msg::kNewMediaLoadingPrefix + path);
    mediaName = mediaNameOf(path);

    replaceControl();
    mediaReady = false;
    seekRecent = false;
    loadError.clear();

    probe = probed;
    if (!probe.playable) {
        failLoad(path, probe.error);
        return false;
    }
    controlHadFile = mediaCtrl != nullptr;
    if (!mediaCtrl || !mediaCtrl->Load(path)) {
        failLoad(path, mediaCtrl ? "the media control refused it" : "there is no media control");
        return false;
    }
    // The control passes a volume on only once it has a file.
    mediaCtrl->SetVolume(volume);
    mediaReady = true;
    statusTimer->wake();
    // A new file starts at its beginning at normal speed.
    freshLoad = true;
    controlStarted = false;
    play();
    rememberRecent(path);
    Refresh();
    return true;
}

void MediaDlg::failLoad(const wxString& path, const wxString& reason)
{
    loadError = reason;
    wxLogMessage("Cannot play %s: %s", path, reason);
    loader->Stop();
    // The wheel would stand still over the strip until the next load.
    loading = false;
    slider->Show();
    slider->setRange(0, 0);
    slider->setValue(0);
    rememberRecent(path);
    Layout();
    Refresh();
}

void MediaDlg::onLoaded(wxMediaEvent&)
{
    loader->Stop();
    slider->Show();
    if (!loading)
        return;
    loading = false;

    slider->setRange(0, getMaxTime());
    if (probe.hasVideo && probe.videoHeight >= 1 && probe.videoWidth >= 1) {
        fitVideo();
        showWithoutTheKeys();
        shownForVideo = true;
        postMessage(parent->GetEventHandler(), ID_PLAYER_STATE, msg::kNewVideoLoaded);
    } else {
        fitAudio();
        // The window that a video showed goes with it; one the user showed
        // stays.
        if (shownForVideo && IsShown())
            Show(false);
        postMessage(parent->GetEventHandler(), ID_PLAYER_STATE, msg::kNewAudioLoaded);
    }
    Refresh();
}

void MediaDlg::showWithoutTheKeys()
{
    // A window that comes up on its own leaves the keyboard where it was: the
    // transcriber goes on typing into the editor while the picture plays.
    // The window manager is told when the window is mapped.
    GtkWindow* window = GTK_WINDOW(GetHandle());
    gtk_window_set_focus_on_map(window, FALSE);
    Show(true);
    gtk_window_set_focus_on_map(window, TRUE);
}

void MediaDlg::fitVideo()
{
    mediaCtrl->Show();
    // A file may claim any picture size: every limit stays a size that a
    // window can have, and no taller than the display allows.
    const int w = std::min(probe.videoWidth, largestWindow);
    const int h = std::min(probe.videoHeight, largestWindow);
    const double ratio = static_cast<double>(probe.videoHeight) / probe.videoWidth;
    const int maxH = std::max(wxDisplay(0u).GetGeometry().GetHeight() - 160, 1);
    mediaCtrl->SetMaxSize(wxSize(sizeWithin(maxH / ratio, largestWindow), maxH));
    mediaCtrl->SetSize(w, std::min(h, maxH));
    mediaCtrl->SetMinSize(wxSize(400, sizeWithin(ratio * 400, maxH)));
    Fit();
    // Fitting alone gives the minimum; the picture shows at its own size
    // within the limits.
    const wxSize least = mediaCtrl->GetMinSize();
    const wxSize most = mediaCtrl->GetMaxSize();
    const int width = std::max(std::clamp(w, least.x, std::max(least.x, most.x)), GetClientSize().x);
    const int height = std::clamp(h, least.y, std::max(least.y, most.y));
    SetClientSize(width, height + stripHeight);
}

void MediaDlg::fitAudio()
{
    // A video loaded before leaves no empty picture area behind.
    mediaCtrl->SetMinSize(wxSize(-1, 0));
    mediaCtrl->SetMaxSize(wxSize(-1, 0));
    mediaCtrl->SetSize(-1, 0);
    // The video sink's window keeps the old picture's size and would cover
    // the strip: sound alone needs no control window.
    mediaCtrl->Hide();
    Fit();
}

void MediaDlg::onFinished(wxMediaEvent& event)
{
    seekRecent = false;
    // No seek here: a seek beyond the end would end the media again at once,
    // for ever.
    skip.finished();
    // The control says stopped at the end, yet its pipeline still plays: the
    // next seek would start it again. Paused, it waits at the seek's target;
    // pausing it goes back to the start, so it is put back at the end.
    const long end = getMaxTime();
    pause();
    seekTo(end);
    Refresh();
    event.Skip();
}

void MediaDlg::onStateChanged(wxMediaEvent& event)
{
    // The player's state rules: a control that plays while the player is
    // paused is paused again.
    const bool controlPlays = mediaCtrl->GetState() == wxMEDIASTATE_PLAYING;
    if (hasMedia() && !playing && controlPlays)
        mediaCtrl->Pause();
    // Once playing, the control tells the new file's position, and the rate
    // asked for meanwhile can be set.
    if (controlPlays) {
        freshLoad = false;
        if (!controlStarted && pendingRate > 0)
            CallAfter([this] { applyPendingRate(); });
        controlStarted = true;
    }
    event.Skip();
}

void MediaDlg::onSliderMessage(wxCommandEvent& event)
{
    const wxString text = event.GetString();
    if (text != msg::kValueChangedByUser && text != msg::kTimestampClicked)
        return;
    seekTo(event.GetExtraLong());
    skip.absoluteSeek();
    Refresh();
}

// ---- window

void MediaDlg::onPaint(wxPaintEvent& event)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int W = size.x;
    const wxRect strip(0, size.y - stripHeight, W, stripHeight);

    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(0, 0, W, size.y);

    if (loading) {
        loader->draw(dc, -1, strip, "");
        event.Skip();
        return;
    }

    dc.GradientFillLinear(strip, stripTop, stripBottom, wxDOWN);
    if (images) {
        const wxBitmap panel(*images->media_bg);
        dc.DrawBitmap(panel, strip.x + (W - panel.GetWidth()) / 2, strip.y + 20, true);
    }

    wxString name = mediaName;
    if (name.empty())
        name = text("NO_MEDIA_LOADED");
    dc.SetFont(*wxNORMAL_FONT);
    dc.SetTextForeground(wxColour(230, 236, 242));
    // A long line is shortened to fit the strip: the name first, in its
    // middle, so that the reason of a failed load stays readable.
    constexpr int nameMargin = 8;
    const int room = std::max(W - 2 * nameMargin, 0);
    if (!loadError.empty()) {
        const wxString reason = " - " + loadError;
        const int nameRoom = std::max(room - dc.GetTextExtent(reason).x, room / 3);
        name = wxControl::Ellipsize(name, dc, wxELLIPSIZE_MIDDLE, nameRoom) + reason;
    }
    name = wxControl::Ellipsize(name, dc, wxELLIPSIZE_END, room);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(name, &tw, &th);
    dc.DrawText(name, strip.x + (W - tw) / 2, strip.y + 25);

    const wxFileOffset tell = hasMedia() ? mediaCtrl->Tell() : 0;
    const long position = tell > 0 ? static_cast<int32_t>(tell & 0xffffffff) : 0;

    dc.SetFont(lightSwiss(8));
    dc.GetTextExtent(getTimeString(position, true), &tw, &th);
    dc.DrawText(getTimeString(getMaxTime(), false), strip.x + (W - 200) / 2 + 202,
                strip.y + 50 - (th - 6) / 2);

    dc.SetFont(lightSwiss(30));
    dc.SetTextForeground(*wxWHITE);
    const wxString now = getTimeString(position, false);
    dc.GetTextExtent(now, &tw, &th);
    dc.DrawText(now, strip.x + (W - tw) / 2, strip.y + (stripHeight - th - 66) / 2 + 66);
    event.Skip();
}

void MediaDlg::onSize(wxSizeEvent& event)
{
    Layout();
    Refresh();
    event.Skip();
}

void MediaDlg::onShowEvent(wxShowEvent& event)
{
    event.Skip();
    // The toolkit marks the window shown again when the server reports it
    // mapped; a report that comes after a hide that followed the show at
    // once would leave a hidden window counted as shown.
    if (event.IsShown() && !shownByRequest)
        wxDialog::Show(false);
}

void MediaDlg::onClose(wxCloseEvent& event)
{
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    event.Veto();
    Show(false);
}

void MediaDlg::onPlayPause(wxMouseEvent&)
{
    PlayPause();
}

void MediaDlg::onLoadMedia(wxMouseEvent&)
{
    wxFileDialog dialog(this, _("Neue Media-Datei öffnen"), "", "",
                        "Audiodateien (*.wav;*.mp3;*.wma)|*.wav;*.mp3;*.wma|"
                        "Videodateien (*.mpg;*.avi;*.flv)|*.mpg;*.avi;*.flv",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        loadMedia(dialog.GetPath());
}
