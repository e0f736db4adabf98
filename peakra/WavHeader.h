// Reads the header of a RIFF/WAVE file. Plain 8- and 16-bit PCM is reduced
// straight from the file, which is several times faster than a decoding
// pipeline that hands it on in 40 ms buffers; every other file is decoded.
#pragma once

#include <cstddef>
#include <cstdint>

struct WavHeader {
    int channels = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    int samplesPerSecond = 0;
    uint64_t dataOffset = 0;
    uint64_t dataSize = 0;  // never beyond the end of the file
};

// Parses the first bytes of a file of the given size. True only for a
// well-formed header of 8- or 16-bit integer PCM whose data chunk starts
// within the given bytes.
bool parsePcmWavHeader(const uint8_t* bytes, size_t size, uint64_t fileSize, WavHeader& header);
