#include "playback/WaveformCache.h"

#include "app/SafeFile.h"

#include <wx/file.h>
#include <wx/filename.h>

#include <algorithm>

namespace {

void putLittleEndian(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

uint64_t getLittleEndian(const std::string& in, size_t at, int bytes)
{
    uint64_t value = 0;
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

std::string encodeWaveformCache(uint64_t mediaSize, const WaveformPeaks& peaks)
{
    const bool stereo = !peaks.channel2.empty();
    size_t blocks = peaks.channel1.size() / 2;
    if (stereo)
        blocks = std::min(blocks, peaks.channel2.size() / 2);

    std::string out;
    out.reserve(waveformCacheHeaderBytes + blocks * (stereo ? 16 : 8));
    putLittleEndian(out, mediaSize, 8);
    putInt32(out, peaks.maximum);
    putInt32(out, stereo ? 2 : 1);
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

bool decodeWaveformCache(const std::string& bytes, uint64_t mediaSize, WaveformPeaks& peaks)
{
    if (bytes.size() < waveformCacheHeaderBytes || bytes.size() > waveformCacheMaxBytes)
        return false;
    if (getLittleEndian(bytes, 0, 8) != mediaSize)
        return false;
    const int32_t maximum = getInt32(bytes, 8);
    const int32_t channels = getInt32(bytes, 12);
    const size_t valueBytes = bytes.size() - waveformCacheHeaderBytes;
    if (maximum < 0 || (channels != 1 && channels != 2))
        return false;
    const size_t blockBytes = 8 * static_cast<size_t>(channels);
    if (valueBytes == 0 || valueBytes % blockBytes != 0)
        return false;

    const size_t values = valueBytes / 4;
    WaveformPeaks read;
    read.maximum = maximum;
    read.channel1.reserve(channels == 2 ? values / 2 : values);
    read.channel2.reserve(channels == 2 ? values / 2 : 0);
    for (size_t k = 0; k < values; ++k) {
        const int32_t value = getInt32(bytes, waveformCacheHeaderBytes + 4 * k);
        if (channels == 2 && k % 4 >= 2)
            read.channel2.push_back(value);
        else
            read.channel1.push_back(value);
    }
    peaks = std::move(read);
    return true;
}

bool readWaveformCache(const wxString& cachePath, uint64_t mediaSize, WaveformPeaks& peaks)
{
    if (!wxFileName::FileExists(cachePath))
        return false;
    wxFile file;
    if (!file.Open(cachePath, wxFile::read))
        return false;
    const wxFileOffset length = file.Length();
    if (length < static_cast<wxFileOffset>(waveformCacheHeaderBytes)
        || static_cast<uint64_t>(length) > waveformCacheMaxBytes)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = file.Read(&bytes[done], bytes.size() - done);
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return decodeWaveformCache(bytes, mediaSize, peaks);
}

bool writeWaveformCache(const wxString& cachePath, uint64_t mediaSize, const WaveformPeaks& peaks)
{
    const std::string bytes = encodeWaveformCache(mediaSize, peaks);
    if (bytes.size() > waveformCacheMaxBytes)
        return false;
    return safeWriteFile(cachePath, bytes);
}
