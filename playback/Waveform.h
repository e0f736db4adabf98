// The waveform view. Until the real view lands this is a stand-in: an empty
// 160-pixel panel that keeps the length, the cursor and a selection, and the
// time label, which the main window's time bar draws as well.
#pragma once

#include "controls/MouseSaver.h"

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/string.h>

class Waveform : public MouseSavePanel {
public:
    Waveform(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
        : MouseSavePanel(parent, -1, pos, size), messageId(id)
    {
        SetMinSize(wxSize(-1, 160));
        SetMaxSize(wxSize(-1, 160));
        SetSize(-1, -1, -1, 160, wxSIZE_USE_EXISTING);
        SetBackgroundColour(wxColour(240, 240, 240));
    }

    void loadWaveform(const wxString& path) { mediaPath = path; }
    void setMaxTime(long ms) { maxTime = ms; }
    void setCurTime(long ms) { curTime = ms; }
    void deselect() { selectionStart = selectionEnd = -1; }
    long getSelectionStart() const { return selectionStart; }
    long getSelectionEnd() const { return selectionEnd; }
    void setSelection(long start, long end) { selectionStart = start; selectionEnd = end; }
    long getCurTime() const { return curTime; }
    long getMaxTime() const { return maxTime; }
    const wxString& getMediaPath() const { return mediaPath; }

    // Draws a time label: a rounded plate in three shades of the base colour
    // with the text on it, in the dc's current text colour. A width or height
    // of 0 or less means none is given: the plate then stands at x, and at
    // y - 3; otherwise it is centred in that width or height.
    static void drawTimeRect(wxDC& dc, const wxString& text, int x, int y, int w, int h,
                             const wxColour& base);

protected:
    wxSize DoGetBestSize() const override { return wxSize(-1, 160); }

private:
    int messageId;
    wxString mediaPath;
    long maxTime = 0;
    long curTime = 0;
    long selectionStart = -1;
    long selectionEnd = -1;
};
