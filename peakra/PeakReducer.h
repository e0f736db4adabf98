// Reduces interleaved PCM, buffer by buffer, to one pair of values per block
// of a twentieth of a second and channel: the mean of the block's
// non-negative samples and the mean of its negative samples, on an 8-bit
// scale (-128 to 127). Channel 1 is the first sample of each frame; channel 2
// the second, only for stereo. Plain code: it knows nothing of the decoder.
#pragma once

#include "peakra/PeakSums.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PeakReducer {
public:
    // The stream's format; bits other than 8 and 16 yield no values.
    void init(int channels, int bitsPerSample, int blockAlign, int samplesPerSecond);
    // Where the pairs go; not owned. channel2 gets values only for stereo.
    void setTargets(std::vector<int32_t>* channel1, std::vector<int32_t>* channel2);
    void setBlocksPerSecond(int blocksPerSecond);

    // One buffer of PCM. Blocks and frames run on across buffers; a final
    // block that never fills is dropped.
    void feed(const uint8_t* bytes, size_t size);

    // The largest absolute value appended so far.
    int32_t maximum() const { return maximum_; }
    // Frames per block, known from the first buffer on (0 before).
    int framesPerBlock() const { return framesPerBlock_; }

private:
    void feedFrames(const uint8_t* frames, size_t count);
    void closeBlock();

    int channels_ = 0;
    int bitsPerSample_ = 0;
    int blockAlign_ = 0;
    int samplesPerSecond_ = 0;
    int blocksPerSecond_ = 20;
    int framesPerBlock_ = 0;
    int framesInBlock_ = 0;
    std::vector<int32_t>* channel1_ = nullptr;
    std::vector<int32_t>* channel2_ = nullptr;
    int32_t maximum_ = 0;
    PeakSums sums_[2];
    // Bytes of a frame cut off at the end of the previous buffer.
    std::vector<uint8_t> partialFrame_;
};
