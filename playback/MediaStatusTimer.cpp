#include "playback/MediaStatusTimer.h"

#include <cstdio>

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

void MediaStatusTimer::setPlayer(PositionSource* source)
{
    player = source;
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

void MediaStatusTimer::wake()
{
    ticksAwake = 0;
    ticksStill = 0;
    if (!IsRunning())
        Start(interval, wxTIMER_CONTINUOUS);
}

bool MediaStatusTimer::settled() const
{
    return ticksAwake * interval >= settleMs && ticksStill * interval >= stillMs;
}

void MediaStatusTimer::Notify()
{
    // Without media there is nothing to ask; a paused player's position
    // stands still once a seek has landed.
    if (!player || !player->hasMedia() || (!player->isPlaying() && settled())) {
        Stop();
        return;
    }
    ++ticksAwake;
    if (!listeners)
        return;
    // Made once: a text from a char array is converted anew at every use.
    static const wxString timeChanged(msg::kTimeChanged);
    for (wxWindow* listener : *listeners) {
        if (!listener)
            continue;
        const long position = player->readPosition();
        ticksStill = position == lastPosition ? ticksStill + 1 : 0;
        lastPosition = position;
        postMessage(listener->GetEventHandler(), ID_PLAYER_TIME, timeChanged, position);
    }
}
