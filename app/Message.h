// Children report to their owners by queued command events, never by calls.
// The string messages between our own windows ("Time changed", "playing", ...)
// travel as command events of one private type, MIREL_EVT_MESSAGE; the
// toolkit's own update-UI events would reach the same handlers at idle time.
#pragma once

#include <wx/event.h>

wxDECLARE_EVENT(MIREL_EVT_MESSAGE, wxCommandEvent);

// Queues a string message under the id on the target's handler. The extra
// long value carries a time in milliseconds or a value, the integer a small
// code. Safe to call from any thread.
void postMessage(wxEvtHandler* target, int id, const wxString& text,
                 long extra = 0, int code = 0);

// Queues a command event of the toolkit's type (button clicked, text updated,
// ...) as a native control would post it. Safe to call from any thread.
void postCommand(wxEvtHandler* target, wxEventType type, int id,
                 const wxString& text = wxString());

// Queues a copy of an already built command event (its strings copied deeply,
// so the sender may drop its object at once).
void postEvent(wxEvtHandler* target, const wxCommandEvent& event);
