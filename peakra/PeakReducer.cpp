#include "peakra/PeakReducer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Local sums stay 32-bit so the loops vectorise; a chunk of this many values
// of at most 128 cannot overflow them.
constexpr size_t kChunk = size_t(1) << 22;

// A sample on the 8-bit scale. 16-bit: little-endian, divided by 256 with
// truncation toward zero (so -1 to -255 give 0, as small 8-bit noise would).
// 8-bit: unsigned, 128 is silence.
template <int Bits>
inline int32_t sampleAt(const uint8_t* p)
{
    if constexpr (Bits == 16) {
        const int16_t sample = int16_t(uint16_t(p[0]) | uint16_t(uint16_t(p[1]) << 8));
        return int32_t(sample) / 256;
    } else {
        return int32_t(p[0]) - 128;
    }
}

struct RunSums {
    int64_t negativeCount = 0;
    int64_t positiveSum = 0;
    int64_t negativeSum = 0;

    void add(int32_t negatives, int32_t positive, int32_t negative)
    {
        negativeCount += negatives;
        positiveSum += positive;
        negativeSum += negative;
    }
};

// Sums a run of one channel's samples, Stride bytes apart (0: the stride
// given at run time). Branch-free: the sign of audio is unpredictable.
template <int Bits, int Stride>
RunSums sumRun(const uint8_t* first, size_t runtimeStride, size_t count)
{
    const size_t stride = Stride ? size_t(Stride) : runtimeStride;
    RunSums sums;
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(count - done, kChunk);
        const uint8_t* p = first + done * stride;
        int32_t negatives = 0, positiveSum = 0, negativeSum = 0;
        for (size_t i = 0; i < n; ++i) {
            const int32_t v = sampleAt<Bits>(p + i * stride);
            const int32_t isNegative = v < 0;
            negatives += isNegative;
            negativeSum += isNegative ? v : 0;
            positiveSum += isNegative ? 0 : v;
        }
        sums.add(negatives, positiveSum, negativeSum);
        done += n;
    }
    return sums;
}

// The dispatchers are built for AVX2 too; the loader picks the best one the
// processor has when the library loads.
#define PEAKRA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))

PEAKRA_VECTOR_CLONES
RunSums sumChannelRun(int bits, int blockAlign, const uint8_t* first, size_t count)
{
    if (bits == 16) {
        if (blockAlign == 2)
            return sumRun<16, 2>(first, 0, count);
        return sumRun<16, 0>(first, size_t(blockAlign), count);
    }
    if (blockAlign == 1)
        return sumRun<8, 1>(first, 0, count);
    return sumRun<8, 0>(first, size_t(blockAlign), count);
}

// 16-bit stereo, the commonest case, in one pass over the frames.
PEAKRA_VECTOR_CLONES
void sumStereo16Run(const uint8_t* first, size_t count, RunSums& left, RunSums& right)
{
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(count - done, kChunk);
        const uint8_t* p = first + done * 4;
        int32_t leftNegatives = 0, leftPositive = 0, leftNegative = 0;
        int32_t rightNegatives = 0, rightPositive = 0, rightNegative = 0;
        for (size_t i = 0; i < n; ++i) {
            uint32_t frame;
            std::memcpy(&frame, p + i * 4, 4);  // little-endian host and stream
            const int32_t l = int32_t(int16_t(uint16_t(frame))) / 256;
            const int32_t r = int32_t(int16_t(uint16_t(frame >> 16))) / 256;
            const int32_t leftIsNegative = l < 0;
            const int32_t rightIsNegative = r < 0;
            leftNegatives += leftIsNegative;
            leftNegative += leftIsNegative ? l : 0;
            leftPositive += leftIsNegative ? 0 : l;
            rightNegatives += rightIsNegative;
            rightNegative += rightIsNegative ? r : 0;
            rightPositive += rightIsNegative ? 0 : r;
        }
        left.add(leftNegatives, leftPositive, leftNegative);
        right.add(rightNegatives, rightPositive, rightNegative);
        done += n;
    }
}

}  // namespace

void PeakReducer::init(int channels, int bitsPerSample, int blockAlign, int samplesPerSecond)
{
    channels_ = channels;
    bitsPerSample_ = bitsPerSample;
    blockAlign_ = blockAlign;
    samplesPerSecond_ = samplesPerSecond;
    partialFrame_.clear();  // a cut frame of another format means nothing
}

void PeakReducer::setTargets(std::vector<int32_t>* channel1, std::vector<int32_t>* channel2)
{
    channel1_ = channel1;
    channel2_ = channel2;
}

void PeakReducer::setBlocksPerSecond(int blocksPerSecond)
{
    blocksPerSecond_ = blocksPerSecond;
}

void PeakReducer::feed(const uint8_t* bytes, size_t size)
{
    if (framesPerBlock_ == 0) {
        // At least one frame per block: a block must be able to close.
        framesPerBlock_ = std::max(1, samplesPerSecond_ / std::max(1, blocksPerSecond_));
    }
    if (blockAlign_ <= 0 || (bitsPerSample_ != 8 && bitsPerSample_ != 16))
        return;
    const int sampleBytes = bitsPerSample_ / 8;
    if (blockAlign_ < sampleBytes * (channels_ == 2 ? 2 : 1))
        return;  // a frame too small for its samples: nothing safe to read

    const size_t align = size_t(blockAlign_);
    if (!partialFrame_.empty()) {
        const size_t take = std::min(align - partialFrame_.size(), size);
        partialFrame_.insert(partialFrame_.end(), bytes, bytes + take);
        bytes += take;
        size -= take;
        if (partialFrame_.size() < align)
            return;
        feedFrames(partialFrame_.data(), 1);
        partialFrame_.clear();
    }
    const size_t frames = size / align;
    feedFrames(bytes, frames);
    partialFrame_.assign(bytes + frames * align, bytes + size);
}

void PeakReducer::feedFrames(const uint8_t* frames, size_t count)
{
    const bool stereo = channels_ == 2;
    const int sampleBytes = bitsPerSample_ / 8;
    while (count > 0) {
        const size_t run = std::min(count, size_t(framesPerBlock_ - framesInBlock_));
        RunSums sums[2];
        if (stereo && bitsPerSample_ == 16 && blockAlign_ == 4) {
            sumStereo16Run(frames, run, sums[0], sums[1]);
        } else {
            for (int channel = 0; channel < (stereo ? 2 : 1); ++channel)
                sums[channel] = sumChannelRun(bitsPerSample_, blockAlign_,
                                              frames + channel * sampleBytes, run);
        }
        for (int channel = 0; channel < (stereo ? 2 : 1); ++channel) {
            Accumulator& total = sums_[channel];
            total.negativeCount += sums[channel].negativeCount;
            total.positiveCount += int64_t(run) - sums[channel].negativeCount;
            total.negativeSum += sums[channel].negativeSum;
            total.positiveSum += sums[channel].positiveSum;
        }
        framesInBlock_ += int(run);
        frames += run * size_t(blockAlign_);
        count -= run;
        if (framesInBlock_ >= framesPerBlock_)
            closeBlock();
    }
}

void PeakReducer::closeBlock()
{
    append(channel1_, sums_[0]);
    if (channels_ == 2)
        append(channel2_, sums_[1]);
    sums_[0] = Accumulator();
    sums_[1] = Accumulator();
    framesInBlock_ = 0;
}

void PeakReducer::append(std::vector<int32_t>* target, const Accumulator& sums)
{
    // A side without samples counts as one sample of sum 0.
    const int32_t positive = int32_t(sums.positiveSum / std::max<int64_t>(sums.positiveCount, 1));
    const int32_t negative = int32_t(sums.negativeSum / std::max<int64_t>(sums.negativeCount, 1));
    if (target) {
        target->push_back(positive);
        target->push_back(negative);
    }
    maximum_ = std::max({maximum_, std::abs(positive), std::abs(negative)});
}
