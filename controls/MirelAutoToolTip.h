// A small self-closing message bubble: an orange rounded box with one line of
// white text, centred over its parent, hidden 2000 ms after it was last shown
// or at once when clicked.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

class MirelAutoToolTip : public wxPanel {
public:
    explicit MirelAutoToolTip(wxWindow* parent);
    ~MirelAutoToolTip() override;

    // Shows the text (one line) for 2000 ms from now.
    void ShowMsg(wxString text);
    // Sizes the bubble to its text and centres it on the parent.
    void SetSizeAndPos();

private:
    void OnPaint(wxPaintEvent& event);
    void OnErase(wxEraseEvent&) {}
    void OnClick(wxMouseEvent& event);
    void OnCloseTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    static wxFont textFont();

    wxWindow* parent;
    wxString message;
    wxTimer closeTimer;
};
