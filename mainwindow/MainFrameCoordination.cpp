// Keeping player, waveform, time bar, time display, title and editor in step,
// and opening files: the table of the children's messages and their
// handlers; the pedals look their commands up in the command table
// (mainwindow/CommandTable.h).
#include "mainwindow/MainFrame.h"

#include "app/Ids.h"
#include "app/Message.h"
#include "app/MessageNames.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "controls/BitmapButton.h"
#include "controls/HidingBar.h"
#include "controls/Slider.h"
#include "editor/TextPanel.h"
#include "mainwindow/ControlSettingsPanel.h"
#include "mainwindow/MainFrameRules.h"
#include "playback/MediaDlg.h"
#include "playback/MediaSlider.h"
#include "playback/MediaTimeCtrl.h"
#include "playback/Waveform.h"

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

void storeFolderOf(const wxString& path)
{
    if (mainPrefs)
        changeSetting(keys::LAST_PATH, wxFileName(path).GetPath());
}

}  // namespace

void MainFrame::showPosition(long ms, bool seek)
{
    if (seek)
        waveform->seekTo(ms);
    else
        waveform->setCurTime(ms);
    timeBar->setCurTime(ms);
    textPanel->setCurTime(ms);
    timeDisplay->setCurTime(ms);
}

void MainFrame::writeTitle()
{
    setTitleText(player->getCurTime(), player->getMaxTime(), player->getMediaName());
}

namespace {

// The text a message handler is bound for (a prefix row: the start of it),
// handed to its binding as the binding's user data.
class MessageText : public wxObject {
public:
    MessageText(const char* text, bool prefix) : text(text), prefix(prefix) {}
    bool matches(const wxString& message) const { return prefix ? message.StartsWith(text) : message == text; }

private:
    wxString text;
    bool prefix;
};

// A handler's first step: whether the message carries the text the handler
// was bound for; any other text goes on to the next handler of its id.
bool isOwnMessage(wxCommandEvent& message)
{
    const auto* bound = dynamic_cast<const MessageText*>(message.GetEventUserData());
    if (bound && bound->matches(message.GetString()))
        return true;
    message.Skip();
    return false;
}

struct MessageRoute {
    int id;
    const char* text;
    void (MainFrame::*handler)(wxCommandEvent&);
    bool prefix = false;
};

}  // namespace

void MainFrame::bindMessages()
{
    // The position and seek messages are taken from any of their senders.
    const int positionSenders[] = {ID_PLAYER_TIME, ID_WAVEFORM, ID_MEDIA_SLIDER, ID_TIMESTAMP_CLICK};
    const std::pair<const char*, void (MainFrame::*)(wxCommandEvent&)> positionMessages[] = {
        {msg::kTimeChanged, &MainFrame::onTimeChanged},
        {msg::kValueChangedByUser, &MainFrame::onValueChangedByUser},
        {msg::kTimestampClicked, &MainFrame::onTimestampClicked},
        {msg::kPause, &MainFrame::onSelectionPause},
    };
    std::vector<MessageRoute> routes;
    for (const int id : positionSenders)
        for (const auto& [text, handler] : positionMessages)
            routes.push_back({id, text, handler});
    const MessageRoute playerState[] = {
        {ID_PLAYER_STATE, msg::kNewAudioLoaded, &MainFrame::onMediaLoaded},
        {ID_PLAYER_STATE, msg::kNewVideoLoaded, &MainFrame::onMediaLoaded},
        {ID_PLAYER_STATE, msg::kNewMediaLoadingPrefix, &MainFrame::onMediaLoading, true},
        {ID_PLAYER_STATE, msg::kPlaying, &MainFrame::onPlayingOrPaused},
        {ID_PLAYER_STATE, msg::kPaused, &MainFrame::onPlayingOrPaused},
        {ID_PLAYER_STATE, msg::kShow, &MainFrame::onPlayerShownOrHidden},
        {ID_PLAYER_STATE, msg::kHide, &MainFrame::onPlayerShownOrHidden},
    };
    routes.insert(routes.end(), std::begin(playerState), std::end(playerState));
    // The toolkit calls each handler bound for the id in turn while the
    // ones before pass the event on (isOwnMessage): a text that no row
    // takes stays unhandled.
    for (const MessageRoute& route : routes)
        Bind(MIREL_EVT_MESSAGE, route.handler, this, route.id, wxID_ANY, new MessageText(route.text, route.prefix));
    // Bound last, so tried first: every state message is logged, whichever
    // row takes it.
    Bind(MIREL_EVT_MESSAGE, &MainFrame::onMediaStateChange, this, ID_PLAYER_STATE);
}

void MainFrame::onMediaStateChange(wxCommandEvent& message)
{
    wxLogMessage("%s", "onMediaStateChange - " + message.GetString());
    message.Skip();
}

void MainFrame::onTimeChanged(wxCommandEvent& message)
{
    if (!isOwnMessage(message))
        return;
    // Paused or stopped, the broadcast repeats the last position: one
    // comparison and nothing else. Shortly after a seek the control may
    // still report where it was; the displays stay at the seek's target.
    const long ms = message.GetExtraLong();
    const long before = player->getCurTime();
    if (ms == before || player->isStalePosition(ms))
        return;
    player->updateTime(ms);
    showPosition(ms);
    // The title shows tenths of a second.
    if (ms / 100 != before / 100)
        writeTitle();
}

void MainFrame::onValueChangedByUser(wxCommandEvent& message)
{
    if (!isOwnMessage(message))
        return;
    const long ms = message.GetExtraLong();
    player->setCurTime(ms);
    showPosition(ms, true);
    writeTitle();
}

void MainFrame::onTimestampClicked(wxCommandEvent& message)
{
    if (!isOwnMessage(message))
        return;
    const long ms = message.GetExtraLong();
    player->setCurTime(ms);
    showPosition(ms, true);
    waveform->deselect();
    player->Play();
    writeTitle();
}

void MainFrame::onSelectionPause(wxCommandEvent& message)
{
    if (!isOwnMessage(message))
        return;
    // No automatic rewind, so the next play starts where the selection
    // began.
    player->Pause(false);
}

void MainFrame::onMediaLoaded(wxCommandEvent& message)
{
    if (!isOwnMessage(message))
        return;
    player->setVolume(volumeOfSetting(setting(keys::PLAYER_VOL)));
    player->setRate(rateOfSetting(setting(keys::PLAYER_RATE)));
    writeTitle();
    const long length = player->getMaxTime();
    textPanel->setMaxTime(length);
    waveform->setMaxTime(length);
    timeBar->setMaxTime(length);
    if (message.GetString() == msg::kNewVideoLoaded)
        showPlayerButton->setSelected(player->IsShown());
    if (Slider* rateSlider = controlPanel->getRateSlider()) {
        rateSlider->Enable(player->canSetPlayback());
        rateSlider->Refresh();
    }
}

void MainFrame::onMediaLoading(wxCommandEvent& message)
{
    if (!isOwnMessage(message))
        return;
    const wxString path = message.GetString().Mid(sizeof(msg::kNewMediaLoadingPrefix) - 1);
    // A file the player refused has no waveform either: reading it would
    // only bring a second message about the same file.
    if (path != refusedMedia)
        waveform->loadWaveform(path);
    textPanel->mediaFileChange(path);
    // The new file starts at 0: no display keeps the old file's place.
    showPosition(player->getCurTime());
    writeTitle();
}

void MainFrame::onPlayingOrPaused(wxCommandEvent& message)
{
    if (!isOwnMessage(message))
        return;
    playPauseButton->setSelected(message.GetString() == msg::kPlaying);
}

void MainFrame::onPlayerShownOrHidden(wxCommandEvent& message)
{
    if (!isOwnMessage(message))
        return;
    showPlayerButton->setSelected(message.GetString() == msg::kShow);
}

void MainFrame::stepBack()
{
    // The step lands where playback never went: not the end of a selection.
    waveform->stepComing();
    player->Rewind(0);
}

void MainFrame::stepForward()
{
    waveform->stepComing();
    player->Forward(0);
}

void MainFrame::onFootswitch(wxCommandEvent& event)
{
    if (event.GetString() != msg::kStateChanged)
        return;
    if (const std::optional<Command> command = commandOfPedal(event.GetInt()))
        runCommand(*command);
}

void MainFrame::onFileDrop(wxCommandEvent& event)
{
    // One event per dropped file, handled in the order of the drop. The
    // extension decides; a file without one (in a folder with a dot, say)
    // goes to the player.
    const wxString path = event.GetString();
    const wxString extension = wxFileName(path).GetExt();
    if (!extension.empty() && textPanel->extSupported(extension))
        textPanel->load(path);
    else if (!loadMedia(path))
        wxMessageBox(refusalMessage(path), "", wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP, this);
}

void MainFrame::onFileLoad(wxCommandEvent& event)
{
    const wxString path = event.GetString();
    if (!wxFileName::FileExists(path)) {
        wxMessageBox(text("ERROR_FILE_NOT_EXISTS"), "", wxOK | wxCENTRE | wxSTAY_ON_TOP, this);
        onLoadFile();
        return;
    }
    if (event.GetId() == ID_POPUP_TRANSCRIPT)
        textPanel->load(path);
    else if (event.GetId() == ID_POPUP_MEDIA && !loadMedia(path))
        wxMessageBox(refusalMessage(path), "", wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP, this);
}

void MainFrame::onLoadFile()
{
    // "*" rather than "*.*": on this platform "*.*" hides files without a
    // dot in their name.
    wxFileDialog dialog(this, text("FILE_CHOOSER_TITLE"), setting(keys::LAST_PATH), "",
                        text("SHOW_ALL_FILES") + "|*", wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = dialog.GetPath();
    storeFolderOf(path);
    // The question comes once the transcript is read: a long one is read
    // in the background, and one that could not be read asks nothing.
    if (textPanel->load(path, [this, path] { CallAfter([this, path] { offerRecordingOf(path); }); }))
        return;
    if (!loadMedia(path))
        wxMessageBox(text("ERROR_NO_MEDIA_TRANSKRIPT"), "", wxOK | wxCENTRE | wxSTAY_ON_TOP, this);
}

void MainFrame::offerRecordingOf(const wxString& transcriptPath)
{
    // The transcript of the recording that is loaded: nothing to ask.
    const bool recordingLoaded = player->getMaxTime() > 0 && player->getLoadError().empty();
    if (recordingLoaded && transcriptOfLoadedRecording(transcriptPath, player->getMediaName()))
        return;
    const wxString folder = wxFileName(transcriptPath).GetPath();
    std::vector<wxString> files;
    wxDir dir(folder);
    wxString name;
    const wxString pattern = wxFileName(transcriptPath).GetName() + ".*";
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, pattern, wxDIR_FILES); more; more = dir.GetNext(&name))
        files.push_back(name);
    std::sort(files.begin(), files.end());
    // A recording of the transcript's name beside it is proposed.
    const wxString recording = recordingBeside(transcriptPath, files);
    if (!askYesNo(mainPanel, text("LOAD_FURTHER_MEDIA")))
        return;
    wxFileDialog dialog(this, text("FILE_CHOOSER_TITLE"), folder, recording, text("SHOW_ALL_FILES") + "|*",
                        wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return;
    storeFolderOf(dialog.GetPath());
    if (!loadMedia(dialog.GetPath()))
        wxMessageBox(refusalMessage(dialog.GetPath()), "", wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP, this);
}

void MainFrame::syncPreferencesButton()
{
    preferencesButton->setSelected(!leftBar->isHiding());
}

void MainFrame::onTopBarButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_TOGGLE_TOP_BAR: topBar->toggle(); break;
    case ID_TOGGLE_BOTTOM_BAR: bottomBar->toggle(); break;
    case ID_TOGGLE_LEFT_BAR:
        leftBar->toggle();
        syncPreferencesButton();
        break;
    default: break;
    }
    textPanel->Layout();
}
