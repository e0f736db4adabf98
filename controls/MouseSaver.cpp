/*
 * Binds the left press, the double click and the leave event to two handlers that keep
 * pressedInside for derived panels.
 */
#include "controls/MouseSaver.h"

MouseSavePanel::MouseSavePanel(wxWindow* parent, int, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, wxID_ANY, pos, size, wxNO_BORDER)
{
    Bind(wxEVT_LEFT_DOWN, &MouseSavePanel::OnMSDownClick, this);
    // A quick second press arrives as a double click.
    Bind(wxEVT_LEFT_DCLICK, &MouseSavePanel::OnMSDownClick, this);
    Bind(wxEVT_LEAVE_WINDOW, &MouseSavePanel::OnMSLeave, this);
}

void MouseSavePanel::OnMSDownClick(wxMouseEvent&)
{
    // A release does not clear the flag here; it stays set until the pointer leaves or other code
    // resets it.
    pressedInside = true;
}

void MouseSavePanel::OnMSLeave(wxMouseEvent&)
{
    pressedInside = false;
}
