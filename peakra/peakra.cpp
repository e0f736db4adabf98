// The five exports. A handle is a number naming a live handle object, never
// a pointer into the library: a call with a killed or unknown handle is
// refused instead of touching freed memory. A running loadFile keeps its
// object alive, so killHandle from another thread frees it only once that
// call has returned.
#include "peakra/peakra.h"

#include "peakra/trace.h"
#include "peakra/waveformLoaderHandle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>

GST_DEBUG_CATEGORY(peakra_debug);

namespace {

using HandlePtr = std::shared_ptr<waveformLoaderHandle>;

struct Registry {
    std::mutex lock;
    std::map<uintptr_t, HandlePtr> live;
    uintptr_t lastId = 0;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

uintptr_t idOf(void* handle)
{
    return reinterpret_cast<uintptr_t>(handle);
}

HandlePtr find(void* handle)
{
    Registry& all = registry();
    std::lock_guard<std::mutex> guard(all.lock);
    auto found = all.live.find(idOf(handle));
    return found == all.live.end() ? nullptr : found->second;
}

bool wasIssued(void* handle)
{
    Registry& all = registry();
    std::lock_guard<std::mutex> guard(all.lock);
    return idOf(handle) != 0 && idOf(handle) <= all.lastId;
}

bool startGStreamer()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        started = gst_init_check(nullptr, nullptr, nullptr);
        if (started)
            GST_DEBUG_CATEGORY_INIT(peakra_debug, "peakra", 0, "waveform extraction");
    });
    return started;
}

}  // namespace

extern "C" {

void* makeHandle(void)
{
    if (!startGStreamer())
        return nullptr;
    HandlePtr handle(new (std::nothrow) waveformLoaderHandle);
    if (!handle)
        return nullptr;
    Registry& all = registry();
    std::lock_guard<std::mutex> guard(all.lock);
    const uintptr_t id = ++all.lastId;
    all.live.emplace(id, std::move(handle));
    PEAKRA_TRACE("HANDLE CREATED");
    return reinterpret_cast<void*>(id);
}

int32_t loadFile(void* handle, const char* utf8Path)
{
    HandlePtr loader = find(handle);
    if (!loader) {
        // A handle killed before its load began counts as aborted.
        return wasIssued(handle) ? PEAKRA_OK : PEAKRA_ERROR_ARGUMENT;
    }
    if (!utf8Path)
        return PEAKRA_ERROR_ARGUMENT;
    PEAKRA_TRACE("LOAD FILE");
    return loader->load(utf8Path);
}

int32_t getState(void* handle)
{
    HandlePtr loader = find(handle);
    return loader ? loader->getState() : 0;
}

int32_t getWavedata(void* handle, const PeakraSink* channel1, const PeakraSink* channel2,
                    int32_t* maximum)
{
    HandlePtr loader = find(handle);
    if (!loader)
        return PEAKRA_ERROR_ARGUMENT;
    loader->getWavedata(channel1, channel2, maximum);
    return PEAKRA_OK;
}

void killHandle(void* handle)
{
    HandlePtr loader;
    {
        Registry& all = registry();
        std::lock_guard<std::mutex> guard(all.lock);
        auto found = all.live.find(idOf(handle));
        if (found == all.live.end())
            return;
        loader = std::move(found->second);
        all.live.erase(found);
    }
    PEAKRA_TRACE("KILL WF_HANDLE");
    loader->kill();
    // Freed here, or by a running loadFile when it drops its reference.
}

}  // extern "C"
