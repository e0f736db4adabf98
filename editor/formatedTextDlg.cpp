/*
 * Builds the preset dialog and moves a preset's values in and out of its controls. setText() fills
 * them, at construction and at each later opening, and the getters read them directly. Since "Ok",
 * the close box and Escape merely hide the window, the values are still there when the owner
 * handles the queued "Ok" event.
 */
#include "editor/formatedTextDlg.h"

#include "app/Ids.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "app/Util.h"
#include "editor/TextCtrlPanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const wxColour dialogColour(223, 223, 223);

}  // namespace

formTextDlg::formTextDlg(wxWindow* owner, const wxString& title, const wxString& text,
                         const wxString& fontText, const wxColour& colour)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSTAY_ON_TOP | wxCLOSE_BOX | wxSYSTEM_MENU),
      owner(owner)
{
    SetBackgroundColour(dialogColour);
    textField = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxSize(100, -1), 0);
    // The caption is an interface text; text is the preset's here.
    withoutFont = new wxCheckBox(this, ID_WITHOUT_FONT, ::text("WITHOUT_FONT"));
    formatBar = new TextCtrlPanel(this, wxID_ANY, dialogColour, true);
    // Writes to all three controls above, so they have to exist by now.
    setText(text, fontText, colour);
    auto* ok = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxSize(55, -1));

    Bind(wxEVT_BUTTON, &formTextDlg::onOKBUTTON, this, wxID_OK);
    Bind(wxEVT_CHECKBOX, &formTextDlg::onFormatCB, this, ID_WITHOUT_FONT);
    // The close box and Escape only hide the dialog: the toolkit would take
    // them for the "Ok" button, the only one there is.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Show(false); });
    // Every other key has to be skipped, or it would never reach the text field.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            Show(false);
        else
            event.Skip();
    });

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(5, 5);
    column->Add(textField, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    column->Add(5, 5);
    column->Add(withoutFont, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    column->Add(2, 2);
    column->Add(formatBar, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    column->Add(5, 5);
    column->Add(ok, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, 5);
    column->Add(5, 5);
    SetSizer(column);
    // The window is made to fit its content; the toolkit adds the frame.
    SetClientSize(column->GetMinSize());
    // Centred only now, as the position depends on the final size.
    Centre(wxBOTH);
    Hide();
}

formTextDlg::~formTextDlg() = default;

wxString formTextDlg::getText() const
{
    return textField->GetValue();
}

bool formTextDlg::useFont() const
{
    return !withoutFont->IsChecked();
}

wxFont formTextDlg::getFont() const
{
    return formatBar->getFont();
}

wxColour formTextDlg::getColour() const
{
    return formatBar->getColour();
}

void formTextDlg::setText(const wxString& text, const wxString& fontText, const wxColour& colour)
{
    textField->SetValue(text);
    wxString font = fontText;
    const bool without = font.StartsWith("!");
    withoutFont->SetValue(without);
    // Setting the check box from code sends no event, so onFormatCB() does not run and the bar has
    // to be switched here.
    formatBar->Enable(!without);
    if (without)
        font.Remove(0, 1);
    // The font is loaded even when it is switched off: for "!" followed by a font text, the bar is
    // disabled but already holds that font, and unticking the box brings it back.
    formatBar->setFont(textToFont(font), colour, 0);
}

void formTextDlg::onFormatCB(wxCommandEvent&)
{
    formatBar->Enable(!withoutFont->IsChecked());
}

void formTextDlg::onOKBUTTON(wxCommandEvent& event)
{
    // The event is not skipped, so the toolkit's own "Ok" handling does not run and the dialog has
    // to hide itself. Without an owner it just closes and the values go nowhere.
    if (owner)
        postEvent(owner->GetEventHandler(), event);
    Show(false);
}
