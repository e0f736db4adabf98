/*
 * Packs waveform peaks and the identity of their media file into one byte string, and unpacks them
 * only while that identity still matches. A caller fills a WaveformSource from the file on disk,
 * then passes it with the cache path to the read or write function. No state is kept between
 * calls, so encoder and decoder must agree on offsets and value order: a change to one needs the
 * same change in the other.
 */
#include "playback/WaveformCache.h"

#include "app/SafeFile.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace {

void putLittleEndian(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Indexes without a bounds check, so callers must first make sure that at + bytes lies within the
// string.
uint64_t getLittleEndian(const std::string& in, size_t at, int bytes)
{
    uint64_t value = 0;
    // Starts at the highest byte; the unsigned char cast keeps bytes from 0x80 up from being
    // sign-extended over the others.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[at + i]);
    return value;
}

int32_t getInt32(const std::string& in, size_t at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(getLittleEndian(in, at, 4)));
}

void putInt32(std::string& out, int32_t value)
{
    putLittleEndian(out, static_cast<uint32_t>(value), 4);
}

}  // namespace

wxString waveformCachePath(const wxString& cacheFolder, const wxString& mediaPath)
{
    return cacheFolder + wxFileName::GetPathSeparator() + wxFileName(mediaPath).GetFullName()
        + "_cache";
}

bool waveformSourceOf(const wxString& mediaPath, WaveformSource& source)
{
    wxFileName name(mediaPath);
    // The header comparison is by exact path text, so a relative path must become absolute first.
    name.MakeAbsolute();
    const std::string path = name.GetFullPath().utf8_string();
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return false;
    source.path = path;
    source.size = static_cast<uint64_t>(info.st_size);
    source.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

std::string encodeWaveformCache(const WaveformSource& source, const WaveformPeaks& peaks)
{
    const bool stereo = !peaks.channel2.empty();
    // Halving drops an unpaired last value: 5 values give 2 blocks.
    size_t blocks = peaks.channel1.size() / 2;
    if (stereo)
        blocks = std::min(blocks, peaks.channel2.size() / 2);

    std::string out;
    out.reserve(waveformCacheFixedBytes + source.path.size() + blocks * (stereo ? 16 : 8));
    putLittleEndian(out, source.size, 8);
    putInt32(out, peaks.maximum);
    putInt32(out, stereo ? 2 : 1);
    putLittleEndian(out, static_cast<uint64_t>(source.modified), 8);
    putLittleEndian(out, source.path.size(), 4);
    out += source.path;
    for (size_t g = 0; g < blocks; ++g) {
        putInt32(out, peaks.channel1[2 * g]);
        putInt32(out, peaks.channel1[2 * g + 1]);
        if (stereo) {
            putInt32(out, peaks.channel2[2 * g]);
            putInt32(out, peaks.channel2[2 * g + 1]);
        }
    }
    return out;
}

namespace {

// Whether the header names that very media file; the offset of the values
// when it does, else 0.
size_t valuesStartFor(const std::string& bytes, const WaveformSource& source)
{
    // The length test must come first, as the reads after it are unchecked.
    if (bytes.size() < waveformCacheFixedBytes || getLittleEndian(bytes, 0, 8) != source.size
        || static_cast<int64_t>(getLittleEndian(bytes, 16, 8)) != source.modified)
        return 0;
    const uint64_t pathBytes = getLittleEndian(bytes, 24, 4);
    // If the bytes end inside the path, compare sees a shorter string and reports a difference.
    if (pathBytes != source.path.size()
        || bytes.compare(waveformCacheFixedBytes, pathBytes, source.path) != 0)
        return 0;
    return waveformCacheFixedBytes + pathBytes;
}

}  // namespace

bool decodeWaveformCache(const std::string& bytes, const WaveformSource& source,
                         WaveformPeaks& peaks)
{
    const size_t start = valuesStartFor(bytes, source);
    if (start == 0)
        return false;
    const int32_t maximum = getInt32(bytes, 8);
    const int32_t channels = getInt32(bytes, 12);
    // Cannot wrap below zero: the whole path has matched, so start is at most the size.
    const size_t valueBytes = bytes.size() - start;
    if (maximum < 0 || (channels != 1 && channels != 2))
        return false;
    // The channel check above keeps this divisor from being zero. With 40 value bytes, mono gives
    // 5 blocks, while stereo is refused because 40 % 16 leaves 8.
    const size_t blockBytes = 8 * static_cast<size_t>(channels);
    if (valueBytes == 0 || valueBytes % blockBytes != 0)
        return false;

    const size_t values = valueBytes / 4;
    // Filled separately, so a bad value found halfway leaves the caller's peaks as they were.
    WaveformPeaks read;
    read.maximum = maximum;
    read.channel1.reserve(channels == 2 ? values / 2 : values);
    read.channel2.reserve(channels == 2 ? values / 2 : 0);
    for (size_t k = 0; k < values; ++k) {
        const int32_t value = getInt32(bytes, start + 4 * k);
        // The writer's maximum is the largest value it wrote: a value beyond
        // it would be drawn off the scale, a blank wave.
        if (value > maximum || value < -maximum)
            return false;
        // Stereo values repeat in fours: k = 0 and 1 go to channel 1, k = 2 and 3 to channel 2.
        if (channels == 2 && k % 4 >= 2)
            read.channel2.push_back(value);
        else
            read.channel1.push_back(value);
    }
    peaks = std::move(read);
    return true;
}

bool readWaveformCache(const wxString& cachePath, const WaveformSource& source,
                       WaveformPeaks& peaks)
{
    if (!wxFileName::FileExists(cachePath))
        return false;
    wxFile file;
    if (!file.Open(cachePath, wxFile::read))
        return false;
    // A failed length query gives a negative number, which the signed comparison below rejects.
    const wxFileOffset length = file.Length();
    if (length < static_cast<wxFileOffset>(waveformCacheFixedBytes)
        || static_cast<uint64_t>(length) > waveformCacheMaxBytes)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    size_t done = 0;
    // One read may deliver less than asked, so it repeats until the end or an error.
    while (done < bytes.size()) {
        const ssize_t got = file.Read(&bytes[done], bytes.size() - done);
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    // Cuts off the unread tail, whose zero bytes would otherwise pass as silent blocks.
    bytes.resize(done);
    return decodeWaveformCache(bytes, source, peaks);
}

bool writeWaveformCache(const wxString& cachePath, const WaveformSource& source,
                        const WaveformPeaks& peaks)
{
    if (source.path.size() > waveformCacheMaxPathBytes)
        return false;
    const std::string bytes = encodeWaveformCache(source, peaks);
    // The reader applies the same limit, so a larger file would never be accepted back.
    if (bytes.size() > waveformCacheMaxBytes)
        return false;
    return safeWriteFile(cachePath, bytes);
}

void tidyWaveformCaches(const wxString& oldFolder, const wxString& cacheFolder)
{
    const std::string suffix = "_cache";
    // The folders must differ: with equal ones each cache would find itself as its own target and
    // be deleted.
    if (!oldFolder.empty() && oldFolder != cacheFolder && wxDir::Exists(oldFolder)) {
        removeStaleTemporariesIn(oldFolder, suffix);
        // Names are collected before anything moves, so the listing does not run over a changing
        // folder.
        wxArrayString names;
        {
            wxDir old(oldFolder);
            wxString name;
            for (bool more = old.IsOpened() && old.GetFirst(&name, "*" + suffix, wxDIR_FILES); more;
                 more = old.GetNext(&name))
                names.Add(name);
        }
        for (const wxString& name : names) {
            const wxString from = oldFolder + wxFileName::GetPathSeparator() + name;
            const wxString to = cacheFolder + wxFileName::GetPathSeparator() + name;
            if (wxFileName::FileExists(to) || !wxRenameFile(from, to, false))
                wxRemoveFile(from);  // made again when it is next needed
        }
    }
    removeStaleTemporariesIn(cacheFolder, suffix);
}

bool waveformFitsLength(const WaveformPeaks& peaks, int32_t lengthMs)
{
    const double blocks = static_cast<double>(peaks.channel1.size() / 2);
    // A block lasts 50 ms; a negative length counts as zero.
    const double expected = std::max<int32_t>(lengthMs, 0) / 50.0;
    // For 60,000 ms, 1200 blocks are expected and the tolerance is 4.4, so 1196 to 1204 blocks
    // fit.
    return std::abs(blocks - expected) <= 2 + expected * 0.002;
}
