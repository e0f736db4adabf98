#include "playback/FootCtrl.h"

#include <cstring>

#include <dlfcn.h>
#include <link.h>
#include <sys/uio.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "app/Ids.h"
#include "app/Message.h"
#include "app/MessageNames.h"

namespace {

// Whether the bytes can be read in this process: a handle from a faulty
// driver must not take the program down at the first poll.
bool readable(const void* address, size_t length)
{
    char copy[16];
    if (length > sizeof copy)
        return false;
    iovec local{copy, length};
    iovec remote{const_cast<void*>(address), length};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(length);
}

// Whether the address lies in the library itself: a lookup by name also
// searches what the library links to, and a driver without "kill" would
// otherwise hand out the system's kill(pid, signal).
bool definedIn(wxDynamicLibrary& library, void* address)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (!address || !dladdr(address, &info) || !info.dli_fname)
        return false;
    if (dlinfo(library.GetLibHandle(), RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return false;
    return std::strcmp(info.dli_fname, map->l_name) == 0;
}

template <typename Fn>
Fn symbol(wxDynamicLibrary& library, const char* name)
{
    void* address = library.HasSymbol(name) ? library.GetSymbol(name) : nullptr;
    if (!definedIn(library, address)) {
        wxLogMessage("FOOTSWITCH: the driver has no function %s", name);
        return nullptr;
    }
    return reinterpret_cast<Fn>(address);
}

}  // namespace

wxString FootCtrl::libraryPath()
{
    const wxString folder = wxPathOnly(wxStandardPaths::Get().GetExecutablePath());
    return folder + wxFILE_SEP_PATH + wxDynamicLibrary::CanonicalizeName("footswitch");
}

FootCtrl::FootCtrl(wxPanel* receiver) : FootCtrl(receiver, libraryPath())
{
}

FootCtrl::FootCtrl(wxPanel* receiver, const wxString& path) : receiver(receiver)
{
    bind(path);
}

FootCtrl::~FootCtrl()
{
    Stop();
}

void FootCtrl::bind(const wxString& path)
{
    // Most users have no foot switch, so a missing driver is no fault: one
    // plain line says so (the program makes one poller per run). A driver
    // that is there but does not load is one, and the toolkit's loader logs
    // why.
    if (!wxFileName::Exists(path)) {
        wxLogMessage("%s", "no foot switch driver (" + path + "): no foot switch");
        return;
    }
    if (!library.Load(path, wxDL_NOW))
        return;
    kill = symbol<KillFn>(library, "kill");
    getState = symbol<GetStateFn>(library, "getState");
    if (auto makeHandle = symbol<MakeHandleFn>(library, "makeHandle")) {
        handle = makeHandle();
        if (handle && !readable(handle, deviceKindOffset + sizeof(int32_t))) {
            wxLogMessage("FOOTSWITCH: the driver gave an unusable handle");
            handle = nullptr;
        } else if (!handle) {
            wxLogMessage("FOOTSWITCH: the driver gave no handle");
        }
    }
    // Never unloaded: the driver may keep threads of its own.
    library.Detach();
}

int32_t FootCtrl::deviceKind() const
{
    int32_t kind = 0;
    std::memcpy(&kind, static_cast<const char*>(handle) + deviceKindOffset, sizeof kind);
    return kind;
}

void FootCtrl::Notify()
{
    if (!hasDevice())
        return;
    const int32_t kindBefore = deviceKind();
    const int32_t code = getState(handle);
    if (code == 1 || code == 3 || !posted || code != lastCode) {
        posted = true;
        lastCode = code;
        postMessage(receiver ? receiver->GetEventHandler() : nullptr, ID_FOOTSWITCH, msg::kStateChanged,
                    0, code);
    }
    const int32_t kindAfter = deviceKind();
    if (kindAfter != kindBefore)
        wxLogMessage("FOOTSWITCH DETECTED: %d", kindAfter);
}

void FootCtrl::startPolling()
{
    // Without a device there is nothing to poll, and a timer would wake the
    // program 20 times a second for nothing.
    if (!hasDevice())
        return;
    Start(pollInterval, wxTIMER_CONTINUOUS);
}

void FootCtrl::Stop()
{
    if (kill && handle)
        kill(handle);
    handle = nullptr;
    wxTimer::Stop();
}
