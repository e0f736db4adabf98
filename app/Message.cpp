/*
 * Each message is built as a local command event, then postEvent queues a heap copy of it, so the
 * sender goes on without waiting for a handler.
 */
#include "app/Message.h"

wxDEFINE_EVENT(MIREL_EVT_MESSAGE, wxCommandEvent);

void postEvent(wxEvtHandler* target, const wxCommandEvent& event)
{
    if (!target)
        return;
    auto* copy = static_cast<wxCommandEvent*>(event.Clone());
    // A deep copy: the queued string must share no buffer with the sender's.
    copy->SetString(event.GetString().Clone());
    // The queue takes ownership and deletes the copy once it is handled.
    target->QueueEvent(copy);
}

void postMessage(wxEvtHandler* target, int id, const wxString& text, long extra, int code)
{
    wxCommandEvent event(MIREL_EVT_MESSAGE, id);
    event.SetString(text);
    event.SetExtraLong(extra);
    event.SetInt(code);
    postEvent(target, event);
}

void postCommand(wxEvtHandler* target, wxEventType type, int id, const wxString& text)
{
    wxCommandEvent event(type, id);
    event.SetString(text);
    postEvent(target, event);
}
