// The text-preset control: a one-line preview of a preset (a text with the
// font and colour it is inserted in, kept in three mainPrefs keys) that
// opens the text-preset dialog on a click. When the user confirms, it writes
// the three keys and, with a message id of 0 or more, queues a text-updated
// command event under that id to its parent carrying the text as it was
// before, so the receiver finds the new values in the store.
#pragma once

#include <wx/panel.h>

class formTextDlg;

class formTextCtrl : public wxPanel {
public:
    formTextCtrl(wxPanel* parent, wxPoint pos, wxSize size, wxString textKey, wxString fontKey,
                 wxString colourKey, int messageId);
    ~formTextCtrl() override;

    // Repaints at once.
    bool Enable(bool enable = true) override;

    // Opens the dialog with the stored values (made on the first click).
    void OnClick(wxMouseEvent& event);
    // Takes over the dialog's values.
    void onInputFinished(wxCommandEvent& event);

    formTextDlg* getDialog() const { return dialog; }

private:
    void OnPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onErase(wxEraseEvent&) {}

    wxPanel* parent;
    bool hover = false;
    wxString textKey;
    wxString fontKey;
    wxString colourKey;
    int messageId;
    formTextDlg* dialog = nullptr;
};
