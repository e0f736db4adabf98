// Writes the preference files soon after a setting changes, so that a crash
// or a kill loses at most the last moment's changes.
#pragma once

#include "app/Startup.h"

#include <wx/timer.h>

#include <vector>

class PreferenceManager;

class PreferenceWriter : public wxTimer {
public:
    PreferenceWriter() = default;
    // Stops listening to the stores; writes nothing.
    ~PreferenceWriter() override;
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    // Writes the store's file after its changes from now on (a store whose
    // file could not be read is not watched: it stays as it is).
    void watch(PreferenceManager& store);
    // Writes every store changed since its last write.
    void writeChanged();

    void Notify() override { writeChanged(); }

private:
    void changed(PreferenceManager& store);

    struct Watched {
        PreferenceManager* store;
        bool changed;
    };
    std::vector<Watched> stores;
    CoalescedWrite schedule;
};
