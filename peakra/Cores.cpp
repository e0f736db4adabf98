/*
 * Takes the thread count from the environment when that holds a valid number, else from the
 * processors available, and keeps it between 1 and kMaxThreads.
 */
#include "peakra/Cores.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

// Beyond this, more pipelines only add set-up time and memory.
constexpr int kMaxThreads = 16;

int processorsOfThisProcess()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    return int(std::thread::hardware_concurrency());
}

}  // namespace

int usableThreads()
{
    if (const char* wanted = std::getenv("PEAKRA_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(wanted, &end, 10);
        // The whole text must be a number: "8x" and "0" are ignored, "64" becomes 16.
        if (end != wanted && *end == '\0' && n >= 1)
            return int(std::min<long>(n, kMaxThreads));
    }
    // The lower bound matters because hardware_concurrency may return 0.
    return std::clamp(processorsOfThisProcess(), 1, kMaxThreads);
}
