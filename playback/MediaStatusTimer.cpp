#include "playback/MediaStatusTimer.h"

#include <cstdio>

#include <wx/mediactrl.h>

#include "app/Ids.h"
#include "app/Message.h"
#include "app/MessageNames.h"

MediaStatusTimer::MediaStatusTimer() : listeners(new std::vector<wxWeakRef<wxWindow>>)
{
}

MediaStatusTimer::~MediaStatusTimer()
{
    Stop();
    delete listeners;
}

void MediaStatusTimer::setPlayer(wxMediaCtrl* control)
{
    player = control;
}

void MediaStatusTimer::AddStatusListener(wxWindow* listener)
{
    if (!listeners) {
        std::puts("Create List");
        listeners = new std::vector<wxWeakRef<wxWindow>>;
    }
    std::puts("AddListener");
    listeners->emplace_back(listener);
}

void MediaStatusTimer::Notify()
{
    if (!listeners)
        return;
    for (wxWindow* listener : *listeners) {
        if (!listener)
            continue;
        const wxFileOffset tell = player ? player->Tell() : 0;
        // The low 32 bits, as every media time of the program is.
        const long position = tell > 0 ? static_cast<int32_t>(tell & 0xffffffff) : 0;
        postMessage(listener->GetEventHandler(), ID_PLAYER_TIME, msg::kTimeChanged, position);
    }
}
