/*
 * Plays the part of a peak-decoding library, with behaviour scripted and calls counted through one
 * block of atomics that the test reads while other threads are inside the exports. A load goes
 * from makeHandle through loadFile and getWavedata to killHandle. The handle's lock and condition
 * variable let a kill from another thread end a loadFile that is waiting. The block is a static of
 * the library, so each loaded copy has its own script and counts.
 */
#include "FakePeakra.h"

#include "peakra/peakra.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

FakePeakraControl control;

// Handles are never freed, so a late call on one is counted, not a crash.
struct Handle {
    std::mutex lock;
    std::condition_variable killedSignal;
    bool killed = false;
    bool loading = false;
};

// Linux keeps a nice value per thread, so the thread id asks about the caller alone. A build
// without loadFile has no caller for this, hence the attribute.
[[maybe_unused]] int ownNice()
{
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
}

bool alive(Handle* handle)
{
    std::lock_guard<std::mutex> guard(handle->lock);
    if (handle->killed)
        ++control.misuse;
    return !handle->killed;
}

}  // namespace

FAKE_EXPORT FakePeakraControl* fakePeakraControl()
{
    return &control;
}

#ifndef FAKE_WITHOUT_MAKEHANDLE
FAKE_EXPORT void* makeHandle(void)
{
    ++control.handlesMade;
    // Killed handles stay (a use after the kill is counted as misuse), held
    // where they stay reachable until the process ends.
    static auto* made = new std::vector<std::unique_ptr<Handle>>;
    static std::mutex madeLock;
    std::lock_guard<std::mutex> guard(madeLock);
    // The vector may move its pointers when it grows, but the handles stay put, so addresses given
    // out earlier remain valid.
    made->push_back(std::make_unique<Handle>());
    return made->back().get();
}
#endif

#ifndef FAKE_WITHOUT_LOADFILE
FAKE_EXPORT int32_t loadFile(void* opaque, const char*)
{
    auto* handle = static_cast<Handle*>(opaque);
    {
        // Like the library: a handle killed before its load began counts as
        // aborted (a stop may come just before the call).
        std::lock_guard<std::mutex> guard(handle->lock);
        if (handle->killed)
            return PEAKRA_OK;
    }
    ++control.loadCalls;
    control.loadNice = ownNice();
    // A new thread inherits the nice value of its creator; the join makes the result ready before
    // the load goes on.
    std::thread([] { control.startedThreadNice = ownNice(); }).join();
    {
        std::unique_lock<std::mutex> guard(handle->lock);
        handle->loading = true;
        ++control.loadsRunning;
        const auto wait = control.blockUntilKilled ? std::chrono::milliseconds(20000)
                                                   : std::chrono::milliseconds(control.loadDelayMs.load());
        // The wait releases the lock, which lets killHandle in. The predicate is tested first, so
        // a kill that came between the two locked parts ends the wait at once.
        handle->killedSignal.wait_for(guard, wait, [&] { return handle->killed; });
        --control.loadsRunning;
        handle->loading = false;
    }
    return control.result;
}
#endif

FAKE_EXPORT int32_t getState(void* opaque)
{
    alive(static_cast<Handle*>(opaque));
    return control.state;
}

#ifndef FAKE_WITHOUT_GETWAVEDATA
FAKE_EXPORT int32_t getWavedata(void* opaque, const PeakraSink* channel1, const PeakraSink* channel2,
                                int32_t* maximum)
{
    if (!alive(static_cast<Handle*>(opaque)))
        return PEAKRA_ERROR_ARGUMENT;
    ++control.wavedataCalls;
    std::this_thread::sleep_for(std::chrono::milliseconds(control.wavedataDelayMs.load()));
    std::vector<int32_t> values;
    for (int i = 0; i < control.pairs; ++i) {
        values.push_back(control.peak);
        values.push_back(-control.peak / 2);
    }
    // The size counts values, not pairs: the default script appends 50 times (40, -20), which is
    // 100.
    channel1->append(channel1->context, values.data(), values.size());
    if (control.stereo)
        channel2->append(channel2->context, values.data(), values.size());
    *maximum = control.peak;
    return 0;
}
#endif

FAKE_EXPORT void killHandle(void* opaque)
{
    auto* handle = static_cast<Handle*>(opaque);
    std::lock_guard<std::mutex> guard(handle->lock);
    if (handle->killed)
        ++control.misuse;
    handle->killed = true;
    ++control.kills;
    if (handle->loading)
        ++control.killsDuringLoad;
    handle->killedSignal.notify_all();
}
