#include "peakra/PeakSums.h"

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

    void add(int64_t negatives, int64_t positive, int64_t negative)
    {
        negativeCount += negatives;
        positiveSum += positive;
        negativeSum += negative;
    }
    void add(const RunSums& other) { add(other.negativeCount, other.positiveSum, other.negativeSum); }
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
    if (bits == 16)
        return sumRun<16, 0>(first, size_t(blockAlign), count);
    if (blockAlign == 1)
        return sumRun<8, 1>(first, 0, count);
    return sumRun<8, 0>(first, size_t(blockAlign), count);
}

// Contiguous 16-bit samples (mono, or stereo frames) summed with the
// compiler's vector types: a lane holds one sample, so in stereo the even
// lanes are the first channel and the odd lanes the second. Lanes add up in
// 16 bits for a short stretch and then widen into 32-bit lanes.
struct ParitySums {
    RunSums lane[2];  // even, odd samples
};

// Adds the even and the odd 16-bit lanes into two sets of 32-bit lanes.
template <typename V16, typename V32, typename U32>
__attribute__((always_inline)) inline void widen(V32* sums, const V16& narrow)
{
    const V32 pairs = V32(narrow);
    sums[0] += V32(U32(pairs) << 16) >> 16;  // the even lane, sign-extended
    sums[1] += pairs >> 16;
}

template <typename V16, typename V32, typename U32>
__attribute__((always_inline)) inline void sum16Lanes(const uint8_t* bytes, size_t samples,
                                                      ParitySums& out)
{
    constexpr size_t kLanes = sizeof(V16) / sizeof(int16_t);
    // 128 vectors of values in -128..127 cannot overflow a 16-bit lane.
    constexpr size_t kNarrowRun = 128;
    const size_t vectors = samples / kLanes;
    V32 positive[2] = {}, negative[2] = {}, negatives[2] = {};
    for (size_t done = 0; done < vectors;) {
        const size_t n = std::min(vectors - done, kNarrowRun);
        V16 runPositive = {}, runNegative = {}, runNegatives = {};
        for (size_t i = 0; i < n; ++i) {
            V16 x;
            std::memcpy(&x, bytes + (done + i) * sizeof(V16), sizeof(V16));
            const V16 v = (x + ((x >> 15) & 255)) >> 8;  // x / 256, toward zero
            const V16 isNegative = v < 0;                // all bits set where negative
            runPositive += v & ~isNegative;
            runNegative += v & isNegative;
            runNegatives -= isNegative;
        }
        widen<V16, V32, U32>(positive, runPositive);
        widen<V16, V32, U32>(negative, runNegative);
        widen<V16, V32, U32>(negatives, runNegatives);
        done += n;
    }
    for (int parity = 0; parity < 2; ++parity) {
        int64_t p = 0, q = 0, c = 0;
        for (size_t lane = 0; lane < kLanes / 2; ++lane) {
            p += positive[parity][lane];
            q += negative[parity][lane];
            c += negatives[parity][lane];
        }
        out.lane[parity].add(c, p, q);
    }
    for (size_t i = vectors * kLanes; i < samples; ++i) {
        const int32_t v = sampleAt<16>(bytes + 2 * i);
        out.lane[i & 1].add(v < 0, v < 0 ? 0 : v, v < 0 ? v : 0);
    }
}

typedef int16_t V16x8 __attribute__((vector_size(16)));
typedef int32_t V32x4 __attribute__((vector_size(16)));
typedef uint32_t U32x4 __attribute__((vector_size(16)));

void sum16Sse2(const uint8_t* bytes, size_t samples, ParitySums& out)
{
    sum16Lanes<V16x8, V32x4, U32x4>(bytes, samples, out);
}

#if defined(__x86_64__) || defined(__i386__)
typedef int16_t V16x16 __attribute__((vector_size(32)));
typedef int32_t V32x8 __attribute__((vector_size(32)));
typedef uint32_t U32x8 __attribute__((vector_size(32)));

__attribute__((target("avx2"))) void sum16Avx2(const uint8_t* bytes, size_t samples,
                                               ParitySums& out)
{
    sum16Lanes<V16x16, V32x8, U32x8>(bytes, samples, out);
}
#endif

using Sum16 = void (*)(const uint8_t*, size_t, ParitySums&);

// Twice the lanes where the processor has them (chosen once, at load).
Sum16 pickSum16()
{
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2"))
        return sum16Avx2;
#endif
    return sum16Sse2;
}

const Sum16 sum16 = pickSum16();

// Sums of one run of frames within a block: contiguous 16-bit mono or
// stereo by lanes, anything else sample by sample with its stride.
void sumFrames(int bits, int blockAlign, bool stereo, const uint8_t* frames, size_t count,
               RunSums sums[2])
{
    const bool littleEndianHost = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    if (littleEndianHost && bits == 16 && blockAlign == (stereo ? 4 : 2)) {
        const size_t samples = count * (stereo ? 2 : 1);
        for (size_t done = 0; done < samples;) {
            // Bounded so the 32-bit lanes cannot overflow, whatever the block size.
            const size_t n = std::min(samples - done, kChunk);
            ParitySums lanes;
            sum16(frames + 2 * done, n, lanes);
            if (stereo) {
                sums[0].add(lanes.lane[0]);
                sums[1].add(lanes.lane[1]);
            } else {
                sums[0].add(lanes.lane[0]);
                sums[0].add(lanes.lane[1]);
            }
            done += n;
        }
        return;
    }
    const int sampleBytes = bits / 8;
    for (int channel = 0; channel < (stereo ? 2 : 1); ++channel)
        sums[channel] = sumChannelRun(bits, blockAlign, frames + channel * sampleBytes, count);
}

}  // namespace

bool givesValues(int channels, int bitsPerSample, int blockAlign)
{
    if (blockAlign <= 0 || (bitsPerSample != 8 && bitsPerSample != 16))
        return false;
    return blockAlign >= bitsPerSample / 8 * (channels == 2 ? 2 : 1);
}

void addFrames(int channels, int bitsPerSample, int blockAlign, const uint8_t* frames,
               size_t count, PeakSums sums[2])
{
    const bool stereo = channels == 2;
    RunSums run[2];
    sumFrames(bitsPerSample, blockAlign, stereo, frames, count, run);
    for (int channel = 0; channel < (stereo ? 2 : 1); ++channel) {
        PeakSums& total = sums[channel];
        total.negativeCount += run[channel].negativeCount;
        total.positiveCount += int64_t(count) - run[channel].negativeCount;
        total.negativeSum += run[channel].negativeSum;
        total.positiveSum += run[channel].positiveSum;
    }
}

int32_t scaledSample(int bitsPerSample, const uint8_t* sample)
{
    return bitsPerSample == 16 ? sampleAt<16>(sample) : sampleAt<8>(sample);
}

void appendMeans(const PeakSums& sums, std::vector<int32_t>* target, int32_t& maximum)
{
    const int32_t positive = int32_t(sums.positiveSum / std::max<int64_t>(sums.positiveCount, 1));
    const int32_t negative = int32_t(sums.negativeSum / std::max<int64_t>(sums.negativeCount, 1));
    if (target) {
        target->push_back(positive);
        target->push_back(negative);
    }
    maximum = std::max({maximum, std::abs(positive), std::abs(negative)});
}
