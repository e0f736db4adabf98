// Media controls taken out of use, each kept until its GStreamer player can
// really go. GStreamer's player (1.22) is never freed, thread, pipeline and
// all, while a message it has sent still waits on the event loop, and it
// sends some of them after a stop is asked (the last position, the state).
// So a retired control is stopped, kept from telling its window anything,
// and deleted once it has reported the stop and a few loop-filled seconds
// have passed for the messages before it (or, without the report, later).
#pragma once

#include <vector>

#include <wx/event.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

class wxMediaCtrl;

class RetiredControls : public wxEvtHandler {
public:
    RetiredControls();
    // Deletes the controls still kept.
    ~RetiredControls() override;

    // Takes the control, out of any sizer and with no handler of its
    // owner's left, and lets it go.
    void retire(wxMediaCtrl* control);
    // Whether every control taken has gone.
    bool empty() const { return kept.empty(); }

private:
    struct Kept {
        wxMediaCtrl* control;
        wxStopWatch since;
    };
    void onSweep(wxTimerEvent&);

    std::vector<Kept> kept;
    wxTimer sweep;
};
