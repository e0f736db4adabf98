/*
 * Walks the RIFF chunks from offset 12 until the data chunk, picks up the sample format on the
 * way, and answers with the samples' offset and size. Numbers are put together byte by byte, so
 * neither alignment nor the machine's byte order matters. The header may be partly filled when the
 * answer is false.
 */
#include "peakra/WavHeader.h"

#include <cstring>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t read16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool readFormat(const uint8_t* chunk, uint32_t chunkSize, WavHeader& header)
{
    if (chunkSize < 16)
        return false;
    uint16_t tag = read16(chunk);
    // The extensible form names its sample format in the first two bytes of
    // its sub-format identifier.
    if (tag == kFormatExtensible && chunkSize >= 40)
        tag = read16(chunk + 24);
    if (tag != kFormatPcm)
        return false;
    header.channels = read16(chunk + 2);
    header.samplesPerSecond = int(read32(chunk + 4));
    header.blockAlign = read16(chunk + 12);
    header.bitsPerSample = read16(chunk + 14);
    // Frames must be packed: 16-bit stereo needs a blockAlign of 2 * 16 / 8 = 4.
    return header.channels > 0 && header.samplesPerSecond > 0 &&
           (header.bitsPerSample == 8 || header.bitsPerSample == 16) &&
           header.blockAlign == header.channels * header.bitsPerSample / 8;
}

}  // namespace

bool parsePcmWavHeader(const uint8_t* bytes, size_t size, uint64_t fileSize, WavHeader& header)
{
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= size;) {
        const uint8_t* id = bytes + at;
        const uint32_t chunkSize = read32(bytes + at + 4);
        const size_t body = at + 8;
        if (std::memcmp(id, "data", 4) == 0) {
            // Without a format read earlier, the samples could not be interpreted.
            if (!haveFormat || body > fileSize)
                return false;
            header.dataOffset = body;
            const uint64_t rest = fileSize - body;
            // Recorders that stream often leave the size 0 or at its maximum.
            const bool sizeUnknown = chunkSize == 0 || chunkSize == 0xFFFFFFFFu;
            // A claim past the end is cut: in a 1000-byte file with its samples at 44, a size of
            // 2000 becomes 956.
            header.dataSize = sizeUnknown || chunkSize > rest ? rest : chunkSize;
            return true;
        }
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (body + chunkSize > size || !readFormat(bytes + body, chunkSize, header))
                return false;
            haveFormat = true;
        }
        at = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    return false;
}
