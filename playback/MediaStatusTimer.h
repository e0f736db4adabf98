// The position broadcaster: every 40 ms it reads the media control's position
// and queues a "Time changed" message (id ID_PLAYER_TIME, the position in ms
// as extra long) on each of its listeners.
#pragma once

#include <vector>

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxMediaCtrl;

class MediaStatusTimer : public wxTimer {
public:
    MediaStatusTimer();
    ~MediaStatusTimer() override;

    // The control whose position is read; not owned.
    void setPlayer(wxMediaCtrl* player);
    // Appends a listener (not owned; one that is destroyed is skipped).
    void AddStatusListener(wxWindow* listener);

    // One broadcast: each listener gets its own reading of the position.
    void Notify() override;

private:
    wxMediaCtrl* player = nullptr;
    std::vector<wxWeakRef<wxWindow>>* listeners;
};
