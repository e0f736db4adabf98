// The blocks of one stretch of a file, decoded where a seek landed: its
// decoder numbers the frames from the landing point's time stamp, which may
// be a few frames off the file's own count, and by how much is learnt only
// later. So between block boundaries only the sums are kept, and around
// each boundary the samples themselves (on the 8-bit scale): once the shift
// is known, every block closes exactly as a single pass would close it.
#pragma once

#include "peakra/PeakSums.h"

#include <cstdint>
#include <vector>

struct PcmLayout {
    int channels = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

class ShiftableBlocks {
public:
    // Blocks of the file's frames start to end (end -1: as far as the data
    // goes), framesPerBlock each. The decoder's frame f is expected to be
    // the file's frame f + expectedShift, give or take tolerance frames.
    ShiftableBlocks(const PcmLayout& layout, int64_t start, int64_t end, int framesPerBlock,
                    int64_t expectedShift, int tolerance);

    // The decoder's frames needed: from firstNeeded up to lastNeeded
    // (exclusive; -1: all that come).
    int64_t firstNeeded() const { return origin_; }
    int64_t lastNeeded() const;

    // Frames in the decoder's numbers, each call continuing the last one;
    // frames not needed are passed over.
    void feed(int64_t at, const uint8_t* frames, int64_t count);

    // Appends the blocks' pairs when the decoder's frame f is the file's
    // frame f + shift. False, and nothing appended, when the shift is beyond
    // the tolerance or frames needed were never fed.
    bool finish(int64_t shift, std::vector<int32_t>& channel1, std::vector<int32_t>& channel2,
                int32_t& maximum) const;

private:
    // Sums of the frames between two boundaries' edges; the count of
    // non-negative samples is the rest of the stretch.
    struct Interior {
        int32_t positiveSum = 0;
        int32_t negativeSum = 0;
        int32_t negativeCount = 0;
    };

    int channelsKept() const { return layout_.channels == 2 ? 2 : 1; }
    void feedEdge(int64_t boundary, int64_t offset, const uint8_t* frames, int64_t count);
    void feedInterior(int64_t block, const uint8_t* frames, int64_t count);
    void addEdge(int64_t boundary, int64_t from, int64_t to, PeakSums sums[2]) const;

    PcmLayout layout_;
    int64_t start_;
    int64_t end_;
    int64_t block_;
    int64_t expected_;
    int64_t tolerance_;
    int64_t edge_;    // 2 * tolerance frames around each boundary
    int64_t origin_;  // the decoder's frame where boundary 0's edge begins
    bool gives_;
    int64_t fedFrom_ = -1;
    int64_t fedTo_ = -1;
    std::vector<int8_t> edges_;  // per boundary, per frame, per channel
    std::vector<Interior> interiors_;  // per block, per channel
};
