/*
 * Estimates from a transcript's bytes how much memory reading it would take, and works out how
 * much the process may take. The estimate adds a share per file byte to a share per paragraph; the
 * budget takes the tightest of free memory, control group and address space, then holds a quarter
 * back. budgetNow gathers the live figures and hands them to budget, which reads no files itself.
 * The one shared state is an atomic lowering limit, where 0 means none.
 */
#include "editor/TranscriptMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace TranscriptMemory {

namespace {

// Matches do not overlap. The word must not be empty: the search moves on by its length and would
// never end.
size_t countOf(const std::string& bytes, const char* word)
{
    size_t count = 0;
    const size_t length = std::strlen(word);
    for (size_t at = bytes.find(word); at != std::string::npos; at = bytes.find(word, at + length))
        ++count;
    return count;
}

// A "Name:   1234 kB" line of /proc/meminfo in bytes; 0 without one.
uint64_t meminfoField(const std::string& meminfo, const char* name)
{
    const std::string key = std::string(name) + ":";
    const size_t at = meminfo.find(key);
    if (at == std::string::npos)
        return 0;
    return std::strtoull(meminfo.c_str() + at + key.size(), nullptr, 10) * 1024;
}

// A file that cannot be opened gives an empty text, which budget takes as no control group limit.
std::string fileText(const char* path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string megabytes(uint64_t bytes)
{
    // Rounds up, so a single byte counts as 1 MB. The commas go in from the right, which keeps the
    // positions still to come valid: 1234567 becomes 1234,567 and then 1,234,567.
    const unsigned long long mb = (bytes + (1 << 20) - 1) >> 20;
    std::string digits = std::to_string(mb);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits + " MB";
}

}  // namespace

uint64_t leastNeed(uint64_t fileBytes)
{
    return fileBytes * bytesPerFileByte;
}

// The RTF count errs on the high side, as \pard and \cellx match too; the 1 stands for the text
// after the last end.
uint64_t paragraphEnds(const std::string& bytes, bool rtf)
{
    if (!rtf)
        return static_cast<uint64_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    // \par, \pard and table cells each may begin a paragraph.
    return countOf(bytes, "\\par") + countOf(bytes, "\\cell") + 1;
}

uint64_t longestParagraph(const std::string& bytes, bool rtf)
{
    uint64_t longest = 0;
    size_t from = 0;
    const auto endAt = [&](size_t at) {
        longest = std::max<uint64_t>(longest, at - from);
        // The next paragraph starts at the separator itself, which is counted with it: "ab", a
        // line end and "cde" give 2, then 4.
        from = at;
    };
    if (!rtf) {
        for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
            endAt(at);
        endAt(bytes.size());
        return longest;
    }
    for (size_t at = bytes.find('\\'); at != std::string::npos; at = bytes.find('\\', at + 1)) {
        for (const char* word : {"par", "cell", "row"}) {
            const size_t length = std::strlen(word);
            if (bytes.compare(at + 1, length, word) != 0)
                continue;
            const size_t after = at + 1 + length;
            // \pard, \pararsid and the like are no paragraph ends.
            if (after < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[after])))
                continue;
            endAt(at);
            break;
        }
    }
    // The text after the last separator counts too; a file without separators is one paragraph of
    // its full size.
    endAt(bytes.size());
    return longest;
}

uint64_t need(const std::string& bytes, bool rtf)
{
    // 1,000,000 bytes of plain text with 9,999 line ends need 12,000,000 + 10,000 * 3,200 =
    // 44,000,000 bytes.
    return leastNeed(bytes.size()) + paragraphEnds(bytes, rtf) * bytesPerParagraph;
}

uint64_t budget(const std::string& meminfo, const std::string& cgroupMax, const std::string& cgroupCurrent,
                uint64_t addressSpaceLimit, uint64_t addressSpaceUsed)
{
    uint64_t free = meminfoField(meminfo, "MemAvailable");
    if (free == 0)
        free = meminfoField(meminfo, "MemFree") + meminfoField(meminfo, "Cached");
    if (!cgroupMax.empty() && cgroupMax.compare(0, 3, "max") != 0) {
        const uint64_t limit = std::strtoull(cgroupMax.c_str(), nullptr, 10);
        const uint64_t used = std::strtoull(cgroupCurrent.c_str(), nullptr, 10);
        // Use above the limit leaves 0; the unsigned difference would wrap round to a huge number.
        free = std::min(free, limit > used ? limit - used : 0);
    }
    if (addressSpaceLimit > 0)
        free = std::min(free, addressSpaceLimit > addressSpaceUsed ? addressSpaceLimit - addressSpaceUsed : 0);
    // Dividing first keeps the product from overflowing. With 8 GB available and 1 GB used of a 4
    // GB group limit, 3 GB are left and 2.25 GB are given.
    return free / 4 * 3;
}

namespace {
std::atomic<uint64_t> budgetLimit{0};
}  // namespace

void limitBudget(uint64_t bytes)
{
    budgetLimit = bytes;
}

uint64_t residentBytes()
{
    // statm: total size, then the resident pages.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%llu %llu", &size, &resident) == 2;
    std::fclose(statm);
    const long page = sysconf(_SC_PAGESIZE);
    return read && page > 0 ? resident * static_cast<uint64_t>(page) : 0;
}

uint64_t budgetNow()
{
    uint64_t limit = 0, used = 0;
    rlimit addressSpace{};
    if (getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY) {
        limit = addressSpace.rlim_cur;
        const std::string status = fileText("/proc/self/status");
        const size_t at = status.find("VmSize:");
        if (at != std::string::npos)
            used = std::strtoull(status.c_str() + at + 7, nullptr, 10) * 1024;
    }
    const uint64_t machine = budget(fileText("/proc/meminfo"), fileText("/sys/fs/cgroup/memory.max"),
                                    fileText("/sys/fs/cgroup/memory.current"), limit, used);
    // Read once, so that the test and the minimum see the same value even if another thread sets
    // it meanwhile.
    const uint64_t lowered = budgetLimit;
    return lowered > 0 ? std::min(machine, lowered) : machine;
}

std::string tooLargeDetail(uint64_t needed, uint64_t available)
{
    return "reading it needs about " + megabytes(needed) + " of memory, and " + megabytes(available) +
           " can be given to it";
}

}  // namespace TranscriptMemory
