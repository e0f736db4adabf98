#include "peakra/SegmentPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t kFirstSegmentSeconds = 10;
constexpr int64_t kMinSegmentSeconds = 20;
constexpr int64_t kWarmupMs = 1000;
constexpr int64_t kComparedFrames = 4096;
constexpr int64_t kSearchRange = 512;
constexpr int kTolerance = 16;

int64_t roundUp(int64_t frames, int64_t block)
{
    return (frames + block - 1) / block * block;
}

}  // namespace

SegmentPlan planSegments(int64_t totalFrames, int rate, int framesPerBlock, int threads,
                         double seekCost)
{
    SegmentPlan plan;
    plan.starts.push_back(0);
    if (threads < 2 || rate <= 0 || framesPerBlock <= 0 || totalFrames <= 0)
        return plan;
    const int64_t block = framesPerBlock;
    const int64_t first = roundUp(kFirstSegmentSeconds * rate, block);
    const int64_t rest = totalFrames - first;
    const int64_t segments = std::min<int64_t>(threads, rest / (kMinSegmentSeconds * rate));
    if (segments < 2)
        return plan;
    // Segment k takes seekCost * start + length; equal for all, the starts
    // grow as start' = (1 - c) * start + t, with t chosen to end at the end.
    const double c = std::clamp(seekCost, 0.0, 0.5);
    const double shrink = std::pow(1 - c, double(segments));
    const double t = c > 0 ? (double(totalFrames) - shrink * double(first)) * c / (1 - shrink)
                           : double(rest) / double(segments);
    double start = double(first);
    plan.starts.push_back(first);
    for (int64_t k = 1; k < segments; ++k) {
        start = (1 - c) * start + t;
        plan.starts.push_back(std::max(plan.starts.back() + block, int64_t(start) / block * block));
    }
    plan.searchRange = kSearchRange;
    plan.window = kComparedFrames / 2 + kSearchRange;
    plan.warmup = std::max<int64_t>(kWarmupMs * rate / 1000, 2 * plan.window);
    plan.tolerance = kTolerance;
    return plan;
}

namespace {

// Whether two runs of samples agree to within one step of each sample.
bool nearlyEqual(const uint8_t* a, const uint8_t* b, size_t bytes, int sampleBits)
{
    if (sampleBits == 16) {
        for (size_t i = 0; i + 1 < bytes; i += 2) {
            const int x = int16_t(uint16_t(a[i] | a[i + 1] << 8));
            const int y = int16_t(uint16_t(b[i] | b[i + 1] << 8));
            if (std::abs(x - y) > 1)
                return false;
        }
        return true;
    }
    if (sampleBits == 8) {
        for (size_t i = 0; i < bytes; ++i) {
            if (std::abs(int(a[i]) - int(b[i])) > 1)
                return false;
        }
        return true;
    }
    return false;
}

}  // namespace

SeamMatch matchSeam(const std::vector<uint8_t>& earlier, const std::vector<uint8_t>& later,
                    int frameBytes, int64_t range, int64_t& shift, int sampleBits)
{
    const size_t size = earlier.size();
    if (frameBytes <= 0 || size != later.size() || size % size_t(frameBytes) != 0)
        return SeamMatch::Nowhere;
    const int64_t frames = int64_t(size) / frameBytes;
    const int64_t compared = frames - 2 * range;
    if (compared <= 0)
        return SeamMatch::Nowhere;
    // Every shift is tried: a second one that fits makes the first no
    // better than a guess. Sound that is not silent mostly differs in its
    // first bytes, so the search costs next to nothing.
    const uint8_t* middle = later.data() + range * frameBytes;
    const size_t bytes = size_t(compared * frameBytes);
    for (const bool exact : {true, false}) {
        bool found = false;
        int64_t fit = 0;
        for (int64_t d = -range; d <= range; ++d) {
            const uint8_t* candidate = earlier.data() + (range + d) * frameBytes;
            if (exact ? std::memcmp(middle, candidate, bytes) != 0
                      : !nearlyEqual(middle, candidate, bytes, sampleBits))
                continue;
            if (found)
                return SeamMatch::Ambiguous;
            found = true;
            fit = d;
        }
        if (found) {
            shift = fit;
            return SeamMatch::Once;
        }
    }
    return SeamMatch::Nowhere;
}
