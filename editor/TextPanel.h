// Stand-in of the transcript editor until the real one lands: a rich-text
// control that inserts time stamps at the caret, loads and saves through the
// program's file handlers and keeps the playback time, without the format
// bar, synchro mode, autosave copies or worker jobs.
#pragma once

#include "app/PreferenceManager.h"
#include "app/Util.h"
#include "controls/OpenFilePopup.h"
#include "editor/FileHandlers.h"

#include <wx/filename.h>
#include <wx/richtext/richtextctrl.h>

class TextPanel : public wxRichTextCtrl {
public:
    explicit TextPanel(wxWindow* parent)
        : wxRichTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                         wxBORDER_NONE | wxWANTS_CHARS)
    {
        installFileHandlers();
    }

    int addTimeStamp(long ms, bool spaces)
    {
        const wxString stamp = timeToString(int32_t(ms < 0 ? curTime : ms), mainPrefs->GetPref("TIMESTAMP_FORMAT"));
        WriteText(spaces ? " " + stamp + " " : stamp);
        return int(stamp.length());
    }
    void addTimeArea(long startMs, long endMs)
    {
        if (startMs < 0 || endMs < 0)
            return;
        addTimeStamp(startMs, true);
        addTimeStamp(endMs, true);
    }
    void addText(const wxString& text, const wxFont&, const wxColour&, bool) { WriteText(text); }
    void setCurTime(long ms) { curTime = ms; }
    void setMaxTime(long ms) { maxTime = ms; }
    void setSynchro(bool on) { synchro = on; }
    void doZoom(double factor) { zoom = factor; SetFontScale(factor); }
    void increaseZoom(double step) { doZoom(std::clamp(zoom + step, 1.0, 2.5)); }
    void decreaseZoom() { increaseZoom(-0.5); }
    bool extSupported(const wxString& extension) const
    {
        const wxString ext = extension.Lower();
        return ext == "rtf" || ext == "txt" || ext == "xml";
    }
    bool load(const wxString& path)
    {
        if (!extSupported(wxFileName(path).GetExt()) || !LoadFile(path))
            return false;
        filePath = path;
        OpenFilePopup::sortFileList(path, "LAST_TRANSCRIPT_");
        return true;
    }
    bool save(bool askName)
    {
        if (filePath.empty() || askName)
            return false;
        const bool written = saveBufferToFile(GetBuffer(), filePath);
        if (written) {
            DiscardEdits();
            OpenFilePopup::sortFileList(filePath, "LAST_TRANSCRIPT_");
        }
        return written;
    }
    void newText()
    {
        Clear();
        filePath.clear();
    }
    // True when the transcript may be closed.
    bool quit()
    {
        setSynchro(false);
        return true;
    }
    void mediaFileChange(const wxString& mediaPath) { mediaFileName = wxFileName(mediaPath).GetFullName(); }

    double zoom = 1.0;
    wxString filePath;

private:
    long curTime = 0;
    long maxTime = 0;
    bool synchro = false;
    wxString mediaFileName;
};
