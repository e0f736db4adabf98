// Stand-in of the player window until the real one lands: it keeps a
// position, a length and a play state and reports them as the player does,
// but plays nothing.
#pragma once

#include "app/Ids.h"
#include "app/Message.h"
#include "controls/OpenFilePopup.h"

#include <wx/dialog.h>
#include <wx/filename.h>

class MediaDlg : public wxDialog {
public:
    explicit MediaDlg(wxWindow* parent)
        : wxDialog(parent, wxID_ANY, "Mirel-MediaPlayer"), owner(parent)
    {
    }

    bool loadMedia(const wxString& path)
    {
        postMessage(owner->GetEventHandler(), ID_PLAYER_STATE, "New Media is Loading => " + path);
        mediaName = wxFileName(path).GetFullName();
        OpenFilePopup::sortFileList(path, "LAST_MEDIA_");
        const bool loaded = wxFileName::FileExists(path);
        if (loaded) {
            postMessage(owner->GetEventHandler(), ID_PLAYER_STATE, "New Audio Loaded");
            Play();
        }
        return loaded;
    }
    void Play() { setPlaying(true); }
    void Pause(bool) { setPlaying(false); }
    void PlayPause() { setPlaying(!playing); }
    void Stop() { setPlaying(false); }
    void Forward(long ms) { curTime += ms > 0 ? ms : 1000; }
    void Rewind(long ms) { curTime = std::max(0L, curTime - (ms > 0 ? ms : 1000)); }
    void setCurTime(long ms) { curTime = ms; }
    void updateTime(long ms) { curTime = ms; }
    int getCurTime() const { return int(curTime); }
    int getMaxTime() const { return int(maxTime); }
    wxString getMediaName() const { return mediaName; }
    void setRate(int percent) { rate = percent; }
    void setVolume(int percent) { volume = percent; }
    bool canSetPlayback() const { return true; }
    bool Show(bool show = true) override
    {
        postMessage(owner->GetEventHandler(), ID_PLAYER_STATE, show ? "show" : "hide");
        return wxDialog::Show(show);
    }

    bool isPlaying() const { return playing; }
    int getVolume() const { return volume; }
    int getRate() const { return rate; }

private:
    void setPlaying(bool on)
    {
        if (on != playing)
            postMessage(owner->GetEventHandler(), ID_PLAYER_STATE, on ? "playing" : "paused");
        playing = on;
    }

    wxWindow* owner;
    wxString mediaName;
    long curTime = 0;
    long maxTime = 0;
    bool playing = false;
    int volume = 100;
    int rate = 100;
};
