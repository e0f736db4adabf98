// Drives libpeakra.so (loaded from this program's folder, as the program
// does) over one media file and prints one line of figures:
//   peakra_bench FILE             extract; time, values, maximum, peak memory
//   peakra_bench FILE --abort PERCENT
//                                 start, kill from another thread once the
//                                 progress reaches PERCENT, and time how long
//                                 loadFile takes to return; the figure counts
//                                 only if loadFile was still running
//                                 (finished_first=1 otherwise) and left no
//                                 descriptor open on the file
//   peakra_bench FILE --read      only read the file (the floor for WAV)
#include "peakra/peakra.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Looks up the library's five functions at run time and measures them on one file, either as a
// whole extraction or as a load killed part way by a second thread. main() picks the mode from the
// arguments, has bind() fill one Exports and passes it on; the plain reading mode branches off
// before that and needs no library. Both library modes make their own handle, load, kill the
// handle once and print a single line. The value they return becomes the exit status of the
// process.
struct Exports {
    PeakraMakeHandle makeHandle = nullptr;
    PeakraLoadFile loadFile = nullptr;
    PeakraGetState getState = nullptr;
    PeakraGetWavedata getWavedata = nullptr;
    PeakraKillHandle killHandle = nullptr;
};

std::string ownFolder()
{
    char path[PATH_MAX] = {};
    // readlink() writes no terminating null, so the string is built from the returned length, or
    // left empty on failure. /opt/x/peakra_bench gives the folder /opt/x.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, length > 0 ? size_t(length) : 0);
    return self.substr(0, self.rfind('/'));
}

bool bind(Exports& exports)
{
    // RTLD_NOW resolves undefined symbols here, so a missing one fails now and not inside a timed
    // call. The library stays open because the pointers in Exports are used until the end.
    void* library = dlopen((ownFolder() + "/libpeakra.so").c_str(), RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return false;
    }
    exports.makeHandle = reinterpret_cast<PeakraMakeHandle>(dlsym(library, "makeHandle"));
    exports.loadFile = reinterpret_cast<PeakraLoadFile>(dlsym(library, "loadFile"));
    exports.getState = reinterpret_cast<PeakraGetState>(dlsym(library, "getState"));
    exports.getWavedata = reinterpret_cast<PeakraGetWavedata>(dlsym(library, "getWavedata"));
    exports.killHandle = reinterpret_cast<PeakraKillHandle>(dlsym(library, "killHandle"));
    return exports.makeHandle && exports.loadFile && exports.getState && exports.getWavedata &&
           exports.killHandle;
}

// Matches the sink callback: context is the vector whose address was put in the PeakraSink.
// Appending keeps the result right whether the values come in one call or in several.
void appendTo(void* context, const int32_t* values, size_t count)
{
    auto* target = static_cast<std::vector<int32_t>*>(context);
    target->insert(target->end(), values, values + count);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// FNV-1a over both channels' values: equal sums, equal waveforms.
uint64_t checksum(const std::vector<int32_t>& channel1, const std::vector<int32_t>& channel2)
{
    uint64_t hash = 1469598103934665603ull;
    for (const auto* channel : {&channel1, &channel2}) {
        for (int32_t value : *channel) {
            // The cast keeps a negative value to 32 bits: -1 is mixed in as 0xffffffff, not
            // sign-extended to 64.
            hash ^= uint32_t(value);
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// Linux gives ru_maxrss in kilobytes, as a high-water mark that does not fall when memory is
// freed.
long peakResidentKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int extract(const Exports& peakra, const char* file)
{
    void* handle = peakra.makeHandle();
    const auto start = std::chrono::steady_clock::now();
    // Only this call is timed; making the handle and fetching the values stay outside.
    const int32_t result = peakra.loadFile(handle, file);
    const double seconds = secondsSince(start);
    std::vector<int32_t> channel1, channel2;
    PeakraSink sink1 {&channel1, appendTo}, sink2 {&channel2, appendTo};
    int32_t maximum = 0;
    peakra.getWavedata(handle, &sink1, &sink2, &maximum);
    // The values now sit in the two vectors, so the figures below no longer need the handle. The
    // peak memory includes these copies.
    peakra.killHandle(handle);
    // Megabytes of 10^6 bytes: 1,000,000 values of 4 bytes give 4.0. The peak beside it divides
    // kilobytes by 1024.
    const double valueMb = double((channel1.size() + channel2.size()) * sizeof(int32_t)) / 1e6;
    std::printf("result=%d seconds=%.3f values=%zu+%zu max=%d checksum=%016llx peak_rss_mb=%.1f "
                "values_mb=%.1f\n",
                result, seconds, channel1.size(), channel2.size(), maximum,
                static_cast<unsigned long long>(checksum(channel1, channel2)),
                double(peakResidentKb()) / 1024.0, valueMb);
    return result;
}

// Descriptors of this process open on the file.
int openOn(const char* file)
{
    char wanted[PATH_MAX];
    // The links under /proc hold resolved absolute paths, so the argument must be resolved too
    // before the two can match.
    if (!realpath(file, wanted))
        return 0;
    int count = 0;
    for (int fd = 0; fd < 1024; ++fd) {
        char target[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        // A descriptor that is not open makes readlink() return -1 and adds nothing.
        count += length > 0 && std::string(target, size_t(length)) == wanted;
    }
    return count;
}

int abortAt(const Exports& peakra, const char* file, int percent)
{
    void* handle = peakra.makeHandle();
    int32_t result = -1;
    std::atomic<bool> done {false};
    std::chrono::steady_clock::time_point returned;
    std::thread loader([&] {
        result = peakra.loadFile(handle, file);
        returned = std::chrono::steady_clock::now();
        done = true;
    });
    int progress = 0;
    // done is tested first, so a file that loads before reaching PERCENT still ends the loop, and
    // progress keeps the last value polled.
    while (!done && (progress = peakra.getState(handle)) < percent)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    const auto killed = std::chrono::steady_clock::now();
    // Read before the kill; read after it, a load that the kill had ended could pass for one that
    // finished by itself.
    const bool finishedFirst = done;
    peakra.killHandle(handle);
    // result and returned are plain variables written by the loader, so they may be read only
    // after the join.
    loader.join();
    // Can be negative when the load finished first: returned at 80.0 ms and killed at 80.1 ms
    // gives -0.1.
    const double latencyMs = std::chrono::duration<double, std::milli>(returned - killed).count();
    std::printf("result=%d progress_at_kill=%d finished_first=%d abort_ms=%.1f open_after=%d\n", result,
                progress, finishedFirst ? 1 : 0, latencyMs, openOn(file));
    return result;
}

int readOnly(const char* file)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = open(file, O_RDONLY);
    if (fd < 0)
        return 1;
    std::vector<char> buffer(128 * 1024);
    size_t total = 0;
    // One buffer is reused, so memory stays flat whatever the file size. A file of 300,000 bytes
    // typically takes reads of 131,072, 131,072 and 37,856, then one of 0 that ends the loop.
    for (ssize_t got; (got = read(fd, buffer.data(), buffer.size())) > 0;)
        total += size_t(got);
    close(fd);
    std::printf("result=0 seconds=%.3f bytes=%zu\n", secondsSince(start), total);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[2], "--read") == 0)
        return readOnly(argv[1]);
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--abort") == 0)) {
        std::fprintf(stderr, "usage: %s FILE [--abort PERCENT | --read]\n", argv[0]);
        return 2;
    }
    Exports peakra;
    if (!bind(peakra))
        return 2;
    return argc == 4 ? abortAt(peakra, argv[1], std::atoi(argv[3])) : extract(peakra, argv[1]);
}
