// Keeps what the user types, and the tool buttons clicked, while the editor
// is busy with a long edit or a load, and hands them on in the order they
// came once it is free again. Without it the keys of a replace-all went to
// the window around the disabled editor and were lost, and those typed
// during a load went into the guard that keeps the loading editor still.
#pragma once

#include <wx/event.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <deque>
#include <functional>
#include <memory>

class InputHold : public wxEvtHandler {
public:
    // busy tells whether the editor can take input now.
    InputHold(wxWindow& frame, std::function<bool()> busy);
    ~InputHold() override;

    // Called for every event before the window sees it: true when the event
    // is kept to be handed on later, and the caller stops it.
    bool take(wxEvent& event);
    // Events kept and not handed on yet.
    size_t waiting() const { return held.size(); }

private:
    struct Held {
        std::unique_ptr<wxEvent> event;
        wxWeakRef<wxWindow> target;
    };
    bool kept(const wxEvent& event, wxWindow*& target) const;
    void handOn();
    // A key the windows left alone becomes the character it types, as the
    // toolkit makes one from a key press nobody handled.
    static wxKeyEvent typedCharacter(const wxKeyEvent& key);

    wxWindow& frame;
    std::function<bool()> busy;
    std::deque<Held> held;
    wxTimer poll;
    bool handingOn = false;
};
