// Keeping player, waveform, time bar, time display, title and editor in step,
// and opening files: the handlers of the children's messages; the tool and
// transport buttons and the pedals look their commands up in the command
// table (mainwindow/CommandTable.h).
#include "mainwindow/MainFrame.h"

#include "app/Ids.h"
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

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <utility>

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

void MainFrame::onTimeChange(wxCommandEvent& event)
{
    // One handler per message; any other text is ignored.
    static const std::pair<const char*, void (MainFrame::*)(long)> handlers[] = {
        {msg::kTimeChanged, &MainFrame::onTimeChanged},
        {msg::kValueChangedByUser, &MainFrame::onValueChangedByUser},
        {msg::kTimestampClicked, &MainFrame::onTimestampClicked},
        {msg::kPause, &MainFrame::onSelectionPause},
    };
    const wxString message = event.GetString();
    for (const auto& [text, handler] : handlers) {
        if (message == text) {
            (this->*handler)(event.GetExtraLong());
            return;
        }
    }
}

void MainFrame::onTimeChanged(long ms)
{
    // Paused or stopped, the broadcast repeats the last position: one
    // comparison and nothing else. Shortly after a seek the control may
    // still report where it was; the displays stay at the seek's target.
    const long before = player->getCurTime();
    if (ms == before || player->isStalePosition(ms))
        return;
    player->updateTime(ms);
    showPosition(ms);
    // The title shows tenths of a second.
    if (ms / 100 != before / 100)
        writeTitle();
}

void MainFrame::onValueChangedByUser(long ms)
{
    player->setCurTime(ms);
    showPosition(ms, true);
    writeTitle();
}

void MainFrame::onTimestampClicked(long ms)
{
    player->setCurTime(ms);
    showPosition(ms, true);
    waveform->deselect();
    player->Play();
    writeTitle();
}

void MainFrame::onSelectionPause(long)
{
    // No automatic rewind, so the next play starts where the selection
    // began.
    player->Pause(false);
}

void MainFrame::takeLoadedMedia(bool video)
{
    player->setVolume(volumeOfSetting(setting(keys::PLAYER_VOL)));
    player->setRate(rateOfSetting(setting(keys::PLAYER_RATE)));
    writeTitle();
    const long length = player->getMaxTime();
    textPanel->setMaxTime(length);
    waveform->setMaxTime(length);
    timeBar->setMaxTime(length);
    if (video)
        showPlayerButton->setSelected(player->IsShown());
    if (Slider* rateSlider = controlPanel->getRateSlider()) {
        rateSlider->Enable(player->canSetPlayback());
        rateSlider->Refresh();
    }
}

void MainFrame::onMediaStateChange(wxCommandEvent& event)
{
    const wxString message = event.GetString();
    wxLogMessage("%s", "onMediaStateChange - " + message);
    if (message == msg::kNewAudioLoaded || message == msg::kNewVideoLoaded) {
        takeLoadedMedia(message == msg::kNewVideoLoaded);
    } else if (message.StartsWith(msg::kNewMediaLoadingPrefix)) {
        const wxString path = message.Mid(sizeof(msg::kNewMediaLoadingPrefix) - 1);
        // A file the player refused has no waveform either: reading it
        // would only bring a second message about the same file.
        if (path != refusedMedia)
            waveform->loadWaveform(path);
        textPanel->mediaFileChange(path);
        // The new file starts at 0: no display keeps the old file's place.
        showPosition(player->getCurTime());
        writeTitle();
    } else if (message == msg::kPaused || message == msg::kPlaying) {
        playPauseButton->setSelected(message == msg::kPlaying);
    } else if (message == msg::kShow || message == msg::kHide) {
        showPlayerButton->setSelected(message == msg::kShow);
    }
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
    else
        loadMedia(path);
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
    else if (event.GetId() == ID_POPUP_MEDIA)
        loadMedia(path);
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
    if (textPanel->load(path)) {
        // The transcript of the recording that is loaded: nothing to ask.
        const bool recordingLoaded = player->getMaxTime() > 0 && player->getLoadError().empty();
        if (recordingLoaded && transcriptOfLoadedRecording(path, player->getMediaName()))
            return;
        if (!askYesNo(mainPanel, text("LOAD_FURTHER_MEDIA")))
            return;
        dialog.SetDirectory(wxFileName(path).GetPath());
        dialog.SetFilename("");
        if (dialog.ShowModal() != wxID_OK)
            return;
        storeFolderOf(dialog.GetPath());
        loadMedia(dialog.GetPath());
        return;
    }
    if (!loadMedia(path))
        wxMessageBox(text("ERROR_NO_MEDIA_TRANSKRIPT"), "", wxOK | wxCENTRE | wxSTAY_ON_TOP, this);
}

void MainFrame::toggleBar(HidingBar* bar)
{
    if (bar->isHiding())
        bar->Show(true);
    else
        bar->Hide();
}

void MainFrame::syncPreferencesButton()
{
    preferencesButton->setSelected(!leftBar->isHiding());
}

void MainFrame::onTopBarButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_TOGGLE_TOP_BAR: toggleBar(topBar); break;
    case ID_TOGGLE_BOTTOM_BAR: toggleBar(bottomBar); break;
    case ID_TOGGLE_LEFT_BAR:
        toggleBar(leftBar);
        syncPreferencesButton();
        break;
    default: break;
    }
    textPanel->Layout();
}

void MainFrame::onTextBarCommand(wxCommandEvent& event)
{
    if (const std::optional<Command> command = commandOfButton(event.GetId()))
        runCommand(*command);
}
