// Stand-in of the foot-switch poller until the real one lands: it polls
// nothing.
#pragma once

#include <wx/timer.h>
#include <wx/window.h>

class FootCtrl : public wxTimer {
public:
    explicit FootCtrl(wxWindow* receiver) : receiver(receiver) {}
    void Notify() override {}

private:
    wxWindow* receiver;
};
