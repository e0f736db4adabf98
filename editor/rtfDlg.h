// The question asked when a transcript is saved under an RTF name: with or
// without its time stamps. Modeless; every way of hiding it (the "Ok"
// button, the close box, Hide) tells the editor, which then writes the file.
#pragma once

#include <wx/dialog.h>

class wxRadioButton;

class rtfDlg : public wxDialog {
public:
    // The dialog stands over the main window (found by ID_MAIN_FRAME); its
    // "hide" message goes to the editor. Built hidden.
    rtfDlg(wxWindow* editor, const wxString& title);
    ~rtfDlg() override;

    // Hiding first queues "hide" (ID_RTF_DIALOG) to the editor.
    bool Show(bool show = true) override;
    bool withTimeStamp() const;

private:
    void onSize(wxSizeEvent& event);
    void onCharHook(wxKeyEvent& event);

    wxRadioButton* withButton;
    wxRadioButton* withoutButton;
    wxWindow* receiver;
};
