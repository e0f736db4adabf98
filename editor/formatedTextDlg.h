// The text-preset dialog: one preset's text, and the font and colour it is
// inserted in (an embedded format bar), or "without font" to insert it in
// the surrounding font. Modeless, without a parent window, kept on top;
// "Ok" hands the values to the text-preset control that opened it.
#pragma once

#include <wx/dialog.h>

class TextCtrlPanel;
class wxCheckBox;
class wxTextCtrl;

class formTextDlg : public wxDialog {
public:
    // Built hidden with the values loaded; fontText is a font text, a
    // leading "!" checking the without-font box.
    formTextDlg(wxWindow* owner, const wxString& title, const wxString& text,
                const wxString& fontText, const wxColour& colour);
    ~formTextDlg() override;

    wxString getText() const;
    // False while the without-font box is checked.
    bool useFont() const;
    wxFont getFont() const;
    wxColour getColour() const;
    // Loads the values into the dialog (open or hidden) as the constructor does.
    void setText(const wxString& text, const wxString& fontText, const wxColour& colour);

    void onFormatCB(wxCommandEvent& event);
    // Queues the button's event to the owner, then hides the dialog.
    void onOKBUTTON(wxCommandEvent& event);

    TextCtrlPanel* getFormatBar() const { return formatBar; }
    wxCheckBox* getWithoutFontBox() const { return withoutFont; }
    wxTextCtrl* getTextField() const { return textField; }

private:
    wxTextCtrl* textField;
    wxCheckBox* withoutFont;
    TextCtrlPanel* formatBar;
    wxWindow* owner;
};
