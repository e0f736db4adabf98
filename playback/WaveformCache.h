// The waveform cache file: the peaks of one media file kept beside the
// settings, so that every later load of that file is one plain read instead
// of a decode. Binary, little-endian, without magic or version:
//
//   offset 0   u64  size of the media file when the cache was written
//   offset 8   i32  maximum amplitude
//   offset 12  i32  channel count: 2 with a second channel, else 1
//   offset 16  i32  values to the end: per block of 1/20 s the channel-1
//                   positive and negative mean, then for two channels the
//                   channel-2 positive and negative mean
//
// A cache counts for a media file when its size field equals the media
// file's current size. A file that the writer cannot have made (a truncated
// header or block, no values, a negative maximum, a channel count other than
// 1 or 2, more than a day of stereo) counts as stale, so the media file is
// decoded afresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

// The peaks of one recording: pairs (positive mean, negative mean) per
// twentieth of a second and channel, on an 8-bit scale.
struct WaveformPeaks {
    std::vector<int32_t> channel1;
    std::vector<int32_t> channel2;  // empty for one channel
    int32_t maximum = 0;            // the largest absolute value
};

constexpr uint64_t waveformCacheHeaderBytes = 16;
// No recording reaches 24 hours of stereo; a larger file is not ours.
constexpr uint64_t waveformCacheMaxBytes = waveformCacheHeaderBytes + 24ull * 3600 * 20 * 4 * 4;

// The cache file of a media file: its name and extension with "_cache", in
// the cache folder (talk.mp3 in any folder -> <folder>/talk.mp3_cache).
wxString waveformCachePath(const wxString& cacheFolder, const wxString& mediaPath);

// The file's bytes for the peaks of a media file of that size. Blocks run
// while channel 1 (and, with two channels, channel 2) has a whole pair.
std::string encodeWaveformCache(uint64_t mediaSize, const WaveformPeaks& peaks);
// Fills the peaks from a cache file's bytes; false (peaks untouched) when the
// cache is stale for a media file of that size or not a cache at all.
bool decodeWaveformCache(const std::string& bytes, uint64_t mediaSize, WaveformPeaks& peaks);

// The same on files. Reading a missing, unreadable or oversize file gives
// false without reading it whole. Writing replaces the file only when the
// new one is complete; false when it could not be written.
bool readWaveformCache(const wxString& cachePath, uint64_t mediaSize, WaveformPeaks& peaks);
bool writeWaveformCache(const wxString& cachePath, uint64_t mediaSize, const WaveformPeaks& peaks);
