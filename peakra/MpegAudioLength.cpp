#include "peakra/MpegAudioLength.h"

#include <algorithm>
#include <vector>

namespace {

// Where the frames are looked for: the first within the file's first bytes,
// then one near each of several points spread over the file.
constexpr size_t kStartBytes = 64 * 1024;
constexpr size_t kProbeBytes = 16 * 1024;
constexpr int kProbes = 16;
constexpr size_t kHeaderBytes = 4;
constexpr size_t kId3v2HeaderBytes = 10;
constexpr size_t kId3v1Bytes = 128;

struct FrameHeader {
    int version = 0;  // 1, 2 or 25 (MPEG 2.5)
    int layer = 0;
    int bitRate = 0;  // bits per second
    int sampleRate = 0;
    size_t bytes = 0;  // the whole frame's, padding included

    bool sameStream(const FrameHeader& o) const
    {
        return version == o.version && layer == o.layer && sampleRate == o.sampleRate;
    }
};

// Bit rates in kbit/s by bit rate index (1 to 14): MPEG-1 layers I, II and
// III; MPEG-2 and 2.5 layer I, and layers II and III.
const int kBitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
const int kSampleRates[3] = {44100, 48000, 32000};

// A frame header at bytes[0..3]; free-format frames (bit rate index 0) have
// no size of their own and are not taken.
bool parseHeader(const uint8_t* bytes, FrameHeader& header)
{
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return false;
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitRateIndex = bytes[2] >> 4;
    const int sampleRateIndex = (bytes[2] >> 2) & 3;
    const int padding = (bytes[2] >> 1) & 1;
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 || sampleRateIndex == 3)
        return false;
    header.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    header.layer = 4 - layerBits;
    const int table = header.version == 1 ? header.layer - 1 : header.layer == 1 ? 3 : 4;
    header.bitRate = kBitRates[table][bitRateIndex] * 1000;
    header.sampleRate = kSampleRates[sampleRateIndex] / (header.version == 1 ? 1 : header.version == 2 ? 2 : 4);
    if (header.layer == 1) {
        header.bytes = size_t((12 * header.bitRate / header.sampleRate + padding) * 4);
    } else {
        const int samples = header.layer == 3 && header.version != 1 ? 576 : 1152;
        header.bytes = size_t(samples / 8 * header.bitRate / header.sampleRate + padding);
    }
    return header.bytes > kHeaderBytes;
}

// The first frame in the bytes that the next frame's header confirms (a
// lone sync word may lie in any data); its offset in the bytes.
bool findFrame(const std::vector<uint8_t>& bytes, FrameHeader& found, size_t& at)
{
    for (size_t i = 0; i + kHeaderBytes <= bytes.size(); ++i) {
        FrameHeader header, next;
        if (!parseHeader(&bytes[i], header))
            continue;
        const size_t following = i + header.bytes;
        if (following + kHeaderBytes <= bytes.size() && parseHeader(&bytes[following], next) &&
            next.sameStream(header)) {
            found = header;
            at = i;
            return true;
        }
    }
    return false;
}

bool readExactly(const ReadAt& read, std::vector<uint8_t>& bytes, uint64_t at)
{
    size_t got = 0;
    while (got < bytes.size()) {
        const long n = read(bytes.data() + got, bytes.size() - got, at + got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    bytes.resize(got);
    return got > 0;
}

// The size of an ID3v2 tag at the file's start (0 if there is none).
uint64_t id3v2Size(const std::vector<uint8_t>& start)
{
    if (start.size() < kId3v2HeaderBytes || start[0] != 'I' || start[1] != 'D' || start[2] != '3')
        return 0;
    uint64_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (start[size_t(i)] & 0x7F);
    const bool footer = start[5] & 0x10;
    return kId3v2HeaderBytes + size + (footer ? kId3v2HeaderBytes : 0);
}

}  // namespace

bool constantBitRateDurationNs(const ReadAt& read, uint64_t fileSize, int64_t& durationNs)
{
    std::vector<uint8_t> start(size_t(std::min<uint64_t>(fileSize, kId3v2HeaderBytes)));
    if (start.empty() || !readExactly(read, start, 0))
        return false;
    const uint64_t audioStart = id3v2Size(start);
    std::vector<uint8_t> bytes(kStartBytes);
    FrameHeader first;
    size_t offset = 0;
    if (audioStart >= fileSize || !readExactly(read, bytes, audioStart) || !findFrame(bytes, first, offset))
        return false;
    const uint64_t firstFrame = audioStart + offset;
    uint64_t audioEnd = fileSize;
    std::vector<uint8_t> tail(3);
    if (fileSize >= firstFrame + kId3v1Bytes && readExactly(read, tail, fileSize - kId3v1Bytes) &&
        tail.size() == 3 && tail[0] == 'T' && tail[1] == 'A' && tail[2] == 'G')
        audioEnd -= kId3v1Bytes;
    if (audioEnd <= firstFrame)
        return false;
    // Every point's frame must have the first one's bit rate.
    const uint64_t span = audioEnd - firstFrame;
    for (int k = 1; k <= kProbes; ++k) {
        const uint64_t at = firstFrame + span * uint64_t(k) / (kProbes + 1);
        bytes.assign(size_t(std::min<uint64_t>(kProbeBytes, audioEnd - at)), 0);
        FrameHeader header;
        if (!readExactly(read, bytes, at) || !findFrame(bytes, header, offset) || !header.sameStream(first) ||
            header.bitRate != first.bitRate)
            return false;
    }
    durationNs = int64_t(double(span) * 8e9 / double(first.bitRate));
    return durationNs > 0;
}
