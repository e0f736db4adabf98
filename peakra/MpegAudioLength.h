// The length of a raw MPEG audio file (MP3 and its kin) of a constant bit
// rate, from its frame headers and its size. Its parser knows the length
// only from a Xing, Info or VBRI header, which many such files lack (LAME
// with -t, many recorders and converters); without a length the file would
// not be cut into segments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Reads up to size bytes at a position; the bytes read (0 at the end, -1 on
// an error).
using ReadAt = std::function<long(uint8_t* to, size_t size, uint64_t at)>;

// The play time of a file of fileSize bytes, in nanoseconds: true only when
// it starts with MPEG audio frames (after an ID3v2 tag, if any) and frames
// spread over the whole file all have the first one's bit rate, sample rate,
// version and layer. A file of varying bit rate gets no estimate: its size
// says little about its length.
bool constantBitRateDurationNs(const ReadAt& read, uint64_t fileSize, int64_t& durationNs);
