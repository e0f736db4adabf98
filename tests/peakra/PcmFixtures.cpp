/*
 * Builds PCM streams and WAV files as byte strings, with sample functions that tests combine to
 * get signals whose means are known in advance. Multi-byte numbers go through put16 and put32,
 * which fix the byte order whatever the host's. A sample function is called once per frame and
 * channel by pcm(), and its result can be wrapped by wav().
 */
#include "PcmFixtures.h"

namespace peakratest {

namespace {

// Low byte first: 0x1234 is stored as 34 12. Bits above the sixteenth are dropped.
void put16(std::string& out, unsigned value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

std::string pcm(int bits, int channels, size_t frames, const SampleOf& sample)
{
    std::string out;
    out.reserve(frames * size_t(channels) * size_t(bits / 8));
    for (size_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const int value = sample(frame, channel);
            // The casts keep the two's complement bits, so -2 becomes FE FF. Eight-bit samples are
            // stored as given, so the sample function itself must add the offset of 128.
            if (bits == 16)
                put16(out, unsigned(uint16_t(int16_t(value))));
            else
                out += char(uint8_t(value));
        }
    }
    return out;
}

SampleOf square(int amplitude, size_t period)
{
    // With a period of 100, frames 0 to 49 are high and 50 to 99 low. The period must not be 0.
    return [=](size_t frame, int) { return frame % period < period / 2 ? amplitude : -amplitude; };
}

SampleOf constant(int value)
{
    return [=](size_t, int) { return value; };
}

std::string wav(int channels, int bits, int rate, const std::string& data, uint16_t formatTag)
{
    const bool extensible = formatTag == 0xFFFE;
    const int blockAlign = channels * bits / 8;
    std::string format;
    put16(format, formatTag);
    put16(format, unsigned(channels));
    put32(format, uint32_t(rate));
    put32(format, uint32_t(rate * blockAlign));
    put16(format, unsigned(blockAlign));
    put16(format, unsigned(bits));
    if (extensible) {
        // The size of the extension that follows: 2 bytes of valid bits, 4 of speaker mask and 16
        // of GUID.
        put16(format, 22);
        put16(format, unsigned(bits));
        put32(format, 0);  // no speaker positions
        // KSDATAFORMAT_SUBTYPE_PCM
        const unsigned char pcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                           0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        format.append(reinterpret_cast<const char*>(pcmGuid), 16);
    }
    std::string out = "RIFF";
    // Counts what follows this field: "WAVE", the two 8-byte chunk headers, the format and the
    // data. A plain 16-byte format gives 36 plus the data.
    put32(out, uint32_t(4 + 8 + format.size() + 8 + data.size()));
    out += "WAVEfmt ";
    put32(out, uint32_t(format.size()));
    out += format;
    out += "data";
    put32(out, uint32_t(data.size()));
    out += data;
    return out;
}

std::vector<int32_t> pairs(size_t n, int32_t positive, int32_t negative)
{
    std::vector<int32_t> out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(positive);
        out.push_back(negative);
    }
    return out;
}

}  // namespace peakratest
