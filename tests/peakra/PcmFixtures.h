// Known PCM and WAV files built byte by byte for the waveform library's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace peakratest {

// The sample of a frame's channel.
using SampleOf = std::function<int(size_t frame, int channel)>;

// Interleaved little-endian PCM: 16-bit signed or 8-bit unsigned samples.
std::string pcm(int bits, int channels, size_t frames, const SampleOf& sample);

// A square wave of the given amplitude around zero (8-bit: around 128),
// half a period high, then half low.
SampleOf square(int amplitude, size_t period = 100);
SampleOf constant(int value);

// A RIFF/WAVE file around the PCM; formatTag 0xFFFE writes the extensible
// form with a PCM sub-format.
std::string wav(int channels, int bits, int rate, const std::string& data, uint16_t formatTag = 1);

// n copies of one (positive mean, negative mean) pair.
std::vector<int32_t> pairs(size_t n, int32_t positive, int32_t negative);

}  // namespace peakratest
