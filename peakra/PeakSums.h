// Sums of samples on the 8-bit scale, the arithmetic under every reduction
// to peaks: per channel, the count and sum of the non-negative samples and
// of the negative ones. A sample on the 8-bit scale: 16-bit little-endian
// divided by 256 with truncation toward zero (so -1 to -255 give 0, as small
// 8-bit noise would); 8-bit unsigned less 128. Other widths give nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PeakSums {
    int64_t positiveCount = 0;
    int64_t positiveSum = 0;
    int64_t negativeCount = 0;
    int64_t negativeSum = 0;

    void add(const PeakSums& other)
    {
        positiveCount += other.positiveCount;
        positiveSum += other.positiveSum;
        negativeCount += other.negativeCount;
        negativeSum += other.negativeSum;
    }
    // Without branches: the signs of sound samples are as good as random.
    void addValue(int32_t value)
    {
        const int64_t negative = value < 0;
        const int64_t sample = value;
        negativeCount += negative;
        positiveCount += 1 - negative;
        negativeSum += sample & -negative;
        positiveSum += sample & (negative - 1);
    }
};

// Whether frames of this layout give values: 8 or 16 bits, and a frame big
// enough for the samples read from it.
bool givesValues(int channels, int bitsPerSample, int blockAlign);

// Adds `count` frames: the first sample of each to sums[0] and, for stereo
// only, the second to sums[1]. The layout must give values.
void addFrames(int channels, int bitsPerSample, int blockAlign, const uint8_t* frames,
               size_t count, PeakSums sums[2]);

// One sample on the 8-bit scale (-128 to 127).
int32_t scaledSample(int bitsPerSample, const uint8_t* sample);

// Appends the pair of means (positive, then negative; a side without samples
// counts as one sample of sum 0) and raises the maximum to their absolute
// values.
void appendMeans(const PeakSums& sums, std::vector<int32_t>* target, int32_t& maximum);
