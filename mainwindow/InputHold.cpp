#include "mainwindow/InputHold.h"

#include "controls/BitmapButton.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <gdk/gdk.h>

namespace {

// Often enough that the first key kept shows right after the editor is free.
constexpr int pollMs = 30;

bool isKey(wxEventType type)
{
    return type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP || type == wxEVT_CHAR;
}

// Keys that only change what the other keys type make no character.
bool typesCharacter(const wxKeyEvent& key)
{
    switch (key.GetKeyCode()) {
    case WXK_SHIFT:
    case WXK_ALT:
    case WXK_CONTROL:
    case WXK_WINDOWS_LEFT:
    case WXK_WINDOWS_RIGHT:
    case WXK_WINDOWS_MENU:
    case WXK_MENU:
    case WXK_CAPITAL:
    case WXK_NUMLOCK:
    case WXK_SCROLL: return false;
    default: return true;
    }
}

}  // namespace

InputHold::InputHold(wxWindow& frame, std::function<bool()> busy) : frame(frame), busy(std::move(busy))
{
    poll.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { handOn(); });
}

InputHold::~InputHold()
{
    poll.Stop();
}

bool InputHold::kept(const wxEvent& event, wxWindow*& target) const
{
    const wxEventType type = event.GetEventType();
    const bool click = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_LEFT_UP;
    if (!isKey(type) && !click)
        return false;
    target = dynamic_cast<wxWindow*>(event.GetEventObject());
    // Not the keys of a dialog over the window.
    if (!target || wxGetTopLevelParent(target) != &frame)
        return false;
    if (isKey(type)) {
        // Escape cancels a load; it is for now, not for later.
        return static_cast<const wxKeyEvent&>(event).GetKeyCode() != WXK_ESCAPE;
    }
    // The tool buttons act on their own clicks; other windows' clicks and
    // drags belong to the moment they were made.
    return click && dynamic_cast<BitmapButton*>(target);
}

bool InputHold::take(wxEvent& event)
{
    // Handed on now: it goes through unless the editor is busy again.
    if (handingOn && !busy())
        return false;
    wxWindow* target = nullptr;
    if (!kept(event, target))
        return false;
    // Once something is kept, what follows waits behind it.
    if (held.empty() && !busy())
        return false;
    held.push_back({std::unique_ptr<wxEvent>(event.Clone()), target});
    if (!poll.IsRunning())
        poll.Start(pollMs);
    return true;
}

void InputHold::handOn()
{
    if (handingOn || busy())
        return;
    handingOn = true;
    while (!held.empty() && !busy()) {
        Held next = std::move(held.front());
        held.pop_front();
        wxWindow* target = next.target.get();
        if (!target)
            continue;
        wxEvent& event = *next.event;
        if (isKey(event.GetEventType())) {
            // Keys go where the focus is now: the editor takes it back when
            // it is free.
            wxWindow* focus = wxWindow::FindFocus();
            if (focus && wxGetTopLevelParent(focus) == &frame)
                target = focus;
        }
        event.SetEventObject(target);
        event.SetId(target->GetId());
        const bool handled = target->HandleWindowEvent(event);
        if (!handled && event.GetEventType() == wxEVT_KEY_DOWN && typesCharacter(static_cast<wxKeyEvent&>(event))) {
            wxKeyEvent character = typedCharacter(static_cast<wxKeyEvent&>(event));
            target->HandleWindowEvent(character);
        }
    }
    handingOn = false;
    if (held.empty())
        poll.Stop();
}

wxKeyEvent InputHold::typedCharacter(const wxKeyEvent& key)
{
    wxKeyEvent character(key);
    character.SetEventType(wxEVT_CHAR);
    // The press tells its letter in capitals; the key symbol it came with
    // is the character typed, in its case, with its shift and its layout.
    const guint32 typed = gdk_keyval_to_unicode(key.GetRawKeyCode());
    if (typed != 0 && !key.ControlDown() && !key.AltDown()) {
        character.m_uniChar = static_cast<wxChar>(typed);
        character.m_keyCode = typed < 127 ? static_cast<int>(typed) : key.GetKeyCode();
    }
    return character;
}
