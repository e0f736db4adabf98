/*
 * Reduces a decoded stretch to a pair of means per block before it is known exactly where the
 * blocks begin. Around each possible block boundary the single samples are kept (an edge); the
 * frames between edges belong to the same block wherever the boundary falls, so they are only
 * summed (an interior). feed sorts frames into the two as they arrive, and needs them in order,
 * without gaps or overlap. finish then takes the true shift, cuts each edge there and adds up the
 * parts. Positions are in the decoder's numbering, periods counted from origin_.
 */
#include "peakra/ShiftableBlocks.h"

#include <algorithm>

// With 2205 frames a block and a tolerance of 16, each period is an edge of 32 frames and an
// interior of 2173. origin_ is the earliest frame where the first block may start, tolerance_
// before the expected one.
ShiftableBlocks::ShiftableBlocks(const PcmLayout& layout, int64_t start, int64_t end,
                                 int framesPerBlock, int64_t expectedShift, int tolerance)
    : layout_(layout), start_(start), end_(end), block_(std::max(1, framesPerBlock)),
      expected_(expectedShift),
      // The edges of two boundaries must not meet within a block.
      tolerance_(std::clamp<int64_t>(tolerance, 0, (block_ - 1) / 2)), edge_(2 * tolerance_),
      origin_(start - expectedShift - tolerance_),
      gives_(givesValues(layout.channels, layout.bitsPerSample, layout.blockAlign))
{
    // A stretch of known length: room for all its blocks at once, rather
    // than copies of ever larger vectors while the decode runs.
    if (end_ > start_ && gives_) {
        // N whole blocks have N + 1 boundaries, and a remainder plus the last edge may reach into
        // one period more.
        const size_t boundaries = size_t((end_ - start_) / block_ + 2);
        interiors_.reserve(boundaries * size_t(channelsKept()));
        edges_.reserve(boundaries * size_t(edge_ * channelsKept()));
    }
}

int64_t ShiftableBlocks::lastNeeded() const
{
    // One past the last frame wanted: the stretch's end if it lies as late as the tolerance
    // allows, or -1 with an open end.
    return end_ < 0 ? -1 : origin_ + (end_ - start_) + edge_;
}

void ShiftableBlocks::feed(int64_t at, const uint8_t* frames, int64_t count)
{
    if (fedFrom_ < 0)
        fedFrom_ = std::max(at, origin_);
    const int64_t limit = lastNeeded() < 0 ? INT64_MAX : lastNeeded();
    int64_t from = std::max(at, origin_);
    const int64_t to = std::min(at + count, limit);
    if (to <= from)
        return;
    // Recorded even for layouts without values, as finish checks the range fed before it looks at
    // gives_.
    fedTo_ = to;
    if (!gives_)
        return;
    // Each period of a block begins with a boundary's edge, then the
    // block's interior.
    while (from < to) {
        const int64_t u = from - origin_;
        const int64_t period = u / block_;
        const int64_t within = u % block_;
        const uint8_t* bytes = frames + (from - at) * layout_.blockAlign;
        int64_t run;
        if (within < edge_) {
            run = std::min(to - from, edge_ - within);
            feedEdge(period, within, bytes, run);
        } else {
            run = std::min(to - from, block_ - within);
            feedInterior(period, bytes, run);
        }
        from += run;
    }
}

void ShiftableBlocks::feedEdge(int64_t boundary, int64_t offset, const uint8_t* frames, int64_t count)
{
    const int channels = channelsKept();
    const size_t needed = size_t((boundary + 1) * edge_ * channels);
    if (edges_.size() < needed)
        edges_.resize(needed, 0);
    // Samples are kept one by one because the cut is known only in finish; the 8-bit scale fits an
    // int8_t exactly.
    const int sampleBytes = layout_.bitsPerSample / 8;
    int8_t* out = edges_.data() + (boundary * edge_ + offset) * channels;
    for (int64_t f = 0; f < count; ++f) {
        const uint8_t* frame = frames + f * layout_.blockAlign;
        for (int channel = 0; channel < channels; ++channel)
            *out++ = int8_t(scaledSample(layout_.bitsPerSample, frame + channel * sampleBytes));
    }
}

void ShiftableBlocks::feedInterior(int64_t block, const uint8_t* frames, int64_t count)
{
    const int channels = channelsKept();
    const size_t needed = size_t((block + 1) * channels);
    if (interiors_.size() < needed)
        interiors_.resize(needed);
    PeakSums sums[2];
    addFrames(layout_.channels, layout_.bitsPerSample, layout_.blockAlign, frames, size_t(count), sums);
    // The non-negative count is not kept: finish derives it from the full length of the interior,
    // which its range checks ensure was fed.
    for (int channel = 0; channel < channels; ++channel) {
        Interior& interior = interiors_[size_t(block * channels + channel)];
        interior.positiveSum += int32_t(sums[channel].positiveSum);
        interior.negativeSum += int32_t(sums[channel].negativeSum);
        interior.negativeCount += int32_t(sums[channel].negativeCount);
    }
}

// Adds the edge samples of a boundary from offset `from` to `to`.
void ShiftableBlocks::addEdge(int64_t boundary, int64_t from, int64_t to, PeakSums sums[2]) const
{
    const int channels = channelsKept();
    const int8_t* frames = edges_.data() + boundary * edge_ * channels;
    for (int channel = 0; channel < channels; ++channel) {
        // Summed locally: the samples are chars, which may alias anything,
        // so sums in memory would be stored and loaded again per sample.
        PeakSums local;
        for (int64_t offset = from; offset < to; ++offset)
            local.addValue(frames[offset * channels + channel]);
        sums[channel].add(local);
    }
}

bool ShiftableBlocks::finish(int64_t shift, std::vector<int32_t>& channel1,
                             std::vector<int32_t>& channel2, int32_t& maximum) const
{
    // The true block n is the decoder's frames from boundary n + delta on.
    const int64_t delta = expected_ - shift;
    // Every refusal comes before anything is appended, so after false the caller can decode again
    // and pass the same vectors.
    if (delta < -tolerance_ || delta > tolerance_ || fedFrom_ < 0)
        return false;
    const int64_t firstFrame = origin_ + tolerance_ + delta;
    int64_t blocks;
    if (end_ >= 0) {
        blocks = (end_ - start_) / block_;
        if (fedTo_ < firstFrame + blocks * block_)
            return false;
    } else {
        // With an open end only whole blocks count: 5000 frames at 2205 a block give 2 blocks, and
        // the last 590 frames are dropped.
        blocks = std::max<int64_t>(0, (fedTo_ - firstFrame) / block_);
    }
    if (fedFrom_ > firstFrame)
        return false;
    if (!gives_)
        return true;
    const int channels = channelsKept();
    const int64_t interiorFrames = block_ - edge_;
    const int64_t cut = tolerance_ + delta;  // where a block starts within its edge
    channel1.reserve(channel1.size() + size_t(2 * blocks));
    if (layout_.channels == 2)
        channel2.reserve(channel2.size() + size_t(2 * blocks));
    for (int64_t n = 0; n < blocks; ++n) {
        PeakSums sums[2];
        // With a tolerance of 16 and a delta of -5 the cut is 11: 21 frames of this edge, 2173 of
        // the interior and 11 of the next edge make up the 2205.
        addEdge(n, cut, edge_, sums);
        addEdge(n + 1, 0, cut, sums);
        for (int channel = 0; channel < channels; ++channel) {
            const size_t at = size_t(n * channels + channel);
            if (interiorFrames > 0 && at < interiors_.size()) {
                const Interior& interior = interiors_[at];
                sums[channel].positiveSum += interior.positiveSum;
                sums[channel].negativeSum += interior.negativeSum;
                sums[channel].negativeCount += interior.negativeCount;
                sums[channel].positiveCount += interiorFrames - interior.negativeCount;
            }
        }
        appendMeans(sums[0], &channel1, maximum);
        if (layout_.channels == 2)
            appendMeans(sums[1], &channel2, maximum);
    }
    return true;
}
