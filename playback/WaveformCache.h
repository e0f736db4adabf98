// The waveform cache file: the peaks of one media file kept in the user's
// cache folder, so that every later load of that file is one plain read
// instead of a decode. Binary, little-endian, without magic or version:
//
//   offset 0   u64  size of the media file when the cache was written
//   offset 8   i32  maximum amplitude
//   offset 12  i32  channel count: 2 with a second channel, else 1
//   offset 16  i64  the media file's modification time, ns since 1970
//   offset 24  u32  length n of the media file's full path (UTF-8 bytes)
//   offset 28  n    that path
//   then       i32  values to the end: per block of 1/20 s the channel-1
//                   positive and negative mean, then for two channels the
//                   channel-2 positive and negative mean
//
// Recorders name their files alike and fixed-length recordings have equal
// sizes, so a cache counts only for the very file it was made from: the
// same path, size and modification time; a file replaced in place is
// decoded afresh, and so is one whose cache came from an older version
// without those fields. A file that the writer cannot have made (a
// truncated header or block, no values, a negative maximum, a value beyond
// the maximum, a channel count other than 1 or 2, more than a day of stereo)
// counts as stale too.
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

// The media file a cache is made from and valid for.
struct WaveformSource {
    std::string path;       // full path, UTF-8
    uint64_t size = 0;
    int64_t modified = 0;   // ns since 1970
};

// Path, size and modification time of a media file now; false when it
// cannot be read.
bool waveformSourceOf(const wxString& mediaPath, WaveformSource& source);

constexpr uint64_t waveformCacheFixedBytes = 28;
constexpr uint64_t waveformCacheMaxPathBytes = 4096;
// No recording reaches 24 hours of stereo; a larger file is not ours.
constexpr uint64_t waveformCacheMaxBytes =
    waveformCacheFixedBytes + waveformCacheMaxPathBytes + 24ull * 3600 * 20 * 4 * 4;

// The cache file of a media file: its name and extension with "_cache", in
// the cache folder (talk.mp3 in any folder -> <folder>/talk.mp3_cache).
wxString waveformCachePath(const wxString& cacheFolder, const wxString& mediaPath);

// The file's bytes for the peaks of a media file. Blocks run while channel 1
// (and, with two channels, channel 2) has a whole pair.
std::string encodeWaveformCache(const WaveformSource& source, const WaveformPeaks& peaks);
// Fills the peaks from a cache file's bytes; false (peaks untouched) when the
// cache is stale for that media file or not a cache at all.
bool decodeWaveformCache(const std::string& bytes, const WaveformSource& source,
                         WaveformPeaks& peaks);

// The same on files. Reading a missing, unreadable or oversize file gives
// false without reading it whole. Writing replaces the file only when the
// new one is complete; false when it could not be written (also for a path
// too long to be kept).
bool readWaveformCache(const wxString& cachePath, const WaveformSource& source,
                       WaveformPeaks& peaks);
bool writeWaveformCache(const wxString& cachePath, const WaveformSource& source,
                        const WaveformPeaks& peaks);

// At start: the caches that earlier versions kept in the preference folder
// (the old folder) move to the cache folder, where one of the same name
// wins, so that the folder users back up holds no caches; and what killed
// cache writes left in either folder is removed (only when its writer is
// gone).
void tidyWaveformCaches(const wxString& oldFolder, const wxString& cacheFolder);

// Whether peaks can be those of a recording of that length: their blocks
// differ from its twentieths of a second by at most two blocks and 0.2 %
// (blocks are whole frames, so at 22,050 Hz they run 0.05 % short).
bool waveformFitsLength(const WaveformPeaks& peaks, int32_t lengthMs);
