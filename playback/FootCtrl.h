// The foot-switch poller. It loads the outside driver library "footswitch"
// (libfootswitch.so) from the program's folder, makes one device handle and,
// every 50 ms once started, queues the pedal state as "State changed" (id
// ID_FOOTSWITCH, the code in the event's integer) on the receiving panel:
// codes 1 (rewind) and 3 (forward) at every poll while they last, any other
// code when it changes. Without the library it does nothing and shows nothing;
// one ordinary log line says that there is none.
#pragma once

#include <cstdint>

#include <wx/dynlib.h>
#include <wx/panel.h>
#include <wx/timer.h>

class FootCtrl : public wxTimer {
public:
    explicit FootCtrl(wxPanel* receiver);
    // The same with the library at another place (tests use a fake one).
    FootCtrl(wxPanel* receiver, const wxString& libraryPath);
    ~FootCtrl() override;

    // Polls every pollInterval ms from now on.
    void startPolling();
    static constexpr int pollInterval = 50;  // ms

    // Releases the device (once) and stops polling. The library stays loaded.
    void Stop() override;
    // One poll.
    void Notify() override;

    // Where the library is looked for: the program's folder.
    static wxString libraryPath();
    bool hasDevice() const { return getState && handle; }

    // The driver's exports.
    using MakeHandleFn = void* (*)();
    using GetStateFn = int32_t (*)(void*);
    using KillFn = void (*)(void*);
    // The driver's handle structure, as far as the program reads it: the
    // device kind is a 32-bit integer at byte offset 8.
    static constexpr size_t deviceKindOffset = 8;

private:
    void bind(const wxString& path);
    int32_t deviceKind() const;

    wxPanel* receiver;
    bool posted = false;
    int32_t lastCode = 0;
    wxDynamicLibrary library;
    KillFn kill = nullptr;
    GetStateFn getState = nullptr;
    void* handle = nullptr;
};
