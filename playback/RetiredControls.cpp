#include "playback/RetiredControls.h"

#include <algorithm>

#include <wx/mediactrl.h>

namespace {

// A stopped player has handed over its last messages by then, even on a
// busy machine; one that never reports its stop is let go later.
constexpr long settleMs = 2000;
constexpr long giveUpMs = 10000;
constexpr int sweepMs = 500;

}  // namespace

RetiredControls::RetiredControls()
{
    sweep.SetOwner(this);
    Bind(wxEVT_TIMER, &RetiredControls::onSweep, this);
}

RetiredControls::~RetiredControls()
{
    sweep.Stop();
    for (Kept& k : kept)
        delete k.control;
}

void RetiredControls::retire(wxMediaCtrl* control)
{
    if (!control)
        return;
    control->Hide();
    // What it reports from now on concerns no file of the player's.
    control->SetExtraStyle(control->GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    control->Stop();
    kept.push_back({control, {}});
    if (!sweep.IsRunning())
        sweep.Start(sweepMs);
}

void RetiredControls::onSweep(wxTimerEvent&)
{
    const auto staying = [](const Kept& k) {
        const long age = k.since.Time();
        return (age < settleMs || k.control->GetState() != wxMEDIASTATE_STOPPED) && age < giveUpMs;
    };
    const auto going = std::stable_partition(kept.begin(), kept.end(), staying);
    // Each one's thread takes its pipeline to NULL, removes the bus watch
    // and unrefs it before the delete returns.
    for (auto k = going; k != kept.end(); ++k)
        delete k->control;
    kept.erase(going, kept.end());
    if (kept.empty())
        sweep.Stop();
}
