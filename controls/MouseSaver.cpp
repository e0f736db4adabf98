#include "controls/MouseSaver.h"

wxBEGIN_EVENT_TABLE(MouseSavePanel, wxPanel)
    EVT_LEFT_DOWN(MouseSavePanel::OnMSDownClick)
    // A quick second press arrives as a double click.
    EVT_LEFT_DCLICK(MouseSavePanel::OnMSDownClick)
    EVT_LEAVE_WINDOW(MouseSavePanel::OnMSLeave)
wxEND_EVENT_TABLE()

MouseSavePanel::MouseSavePanel(wxWindow* parent, int, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, wxID_ANY, pos, size, wxNO_BORDER)
{
}

void MouseSavePanel::OnMSDownClick(wxMouseEvent&)
{
    pressedInside = true;
}

void MouseSavePanel::OnMSLeave(wxMouseEvent&)
{
    pressedInside = false;
}
