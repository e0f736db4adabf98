#include "editor/rtfDlg.h"

#include "app/Ids.h"
#include "app/Message.h"
#include "app/MessageNames.h"
#include "app/PreferenceManager.h"

#include <wx/button.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

rtfDlg::rtfDlg(wxWindow* editor, const wxString& title)
    : wxDialog(wxWindow::FindWindowById(ID_MAIN_FRAME), ID_RTF_DIALOG, title, wxDefaultPosition,
               wxSize(320, 150), wxDEFAULT_DIALOG_STYLE, "dialog"),
      receiver(editor)
{
    wxLogMessage("RTFDLG CONSTRUCT - START");
    auto* box = new wxStaticBox(this, wxID_ANY, "Zeitmarken speichern", wxPoint(5, 5),
                                wxSize(-1, 80), 0, "groupBox");
    withButton = new wxRadioButton(box, wxID_ANY, textOrKey("SAVE_WITH_TIMESTAMP"),
                                   wxPoint(15, 30), wxDefaultSize, wxRB_GROUP, wxDefaultValidator,
                                   "radioButton");
    withoutButton = new wxRadioButton(box, wxID_ANY, textOrKey("SAVE_WITHOUT_TIMESTAMP"),
                                      wxPoint(15, 50), wxDefaultSize, 0, wxDefaultValidator,
                                      "radioButton");
    withButton->SetValue(true);
    // The height is the toolkit's own: a themed button needs more than 30 px.
    auto* ok = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxSize(70, -1), 0,
                            wxDefaultValidator, "button");

    auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    boxSizer->Add(withButton, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    boxSizer->Add(withoutButton, 0, wxALL, 8);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(ok, 1, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(boxSizer, 0, wxEXPAND | wxALL, 10);
    column->Add(buttonRow, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM, 10);
    // Fitted to what it holds, never smaller than its first size: under a
    // window manager a fixed size leaves part of it (the button) outside.
    SetSizer(column);
    column->SetSizeHints(this);
    wxSize size = GetSize();
    size.IncTo(wxSize(320, 150));
    SetSize(size);
    Layout();
    Bind(wxEVT_SIZE, &rtfDlg::onSize, this);
    ok->SetDefault();
    // Return confirms from any of its controls, as the button does.
    Bind(wxEVT_CHAR_HOOK, &rtfDlg::onCharHook, this);
    Centre(wxBOTH);
    Show(false);
    wxLogMessage("RTFDLG CONSTRUCT - END");
}

rtfDlg::~rtfDlg() = default;

void rtfDlg::onSize(wxSizeEvent& event)
{
    // GTK learns the window manager's frame only once the dialog is shown,
    // and then keeps the outer size: the frame's part comes off the inside.
    const wxSize needed = GetSizer()->GetMinSize();
    wxSize client = GetClientSize();
    if (client.x >= needed.x && client.y >= needed.y) {
        event.Skip();
        return;
    }
    // Until the dialog has grown, its controls keep their own sizes (the
    // lowest is cut for a moment): squeezed, the button would be given
    // less height than the toolkit can draw it in.
    client.IncTo(needed);
    GetSizer()->SetDimension(wxPoint(0, 0), client);
    CallAfter([this, client] { SetClientSize(client); });
}

void rtfDlg::onCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(FindWindow(wxID_OK));
    ProcessWindowEvent(click);
}

bool rtfDlg::Show(bool show)
{
    wxLogMessage("RTFDLG::SHOW");
    wxLogMessage(show ? "\t=> SHOW" : "\t=> HIDE");
    if (!show && receiver)
        postMessage(receiver->GetEventHandler(), ID_RTF_DIALOG, msg::kHide);
    return wxDialog::Show(show);
}

bool rtfDlg::withTimeStamp() const
{
    return withButton->GetValue();
}
