/*
 * Reduces the PCM bytes of an open WAV file to pairs of block values, using several threads. run()
 * sizes the channel arrays for the whole file, then its threads draw chunk numbers from one atomic
 * counter and copy each chunk's values to a place worked out from that number. Those places never
 * overlap, so the arrays need no lock; only the failure flag and the record of the first short
 * chunk do. finish() trims the arrays after the joins. The counter is not reset, so an object
 * serves one run.
 */
#include "peakra/PcmFileReduction.h"

#include "peakra/PeakReducer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace {

// A chunk small enough to stay in the core's cache between its read and its
// reduction, and big enough that reads cost few calls.
constexpr uint64_t kChunkBytes = 512 * 1024;

}  // namespace

PcmFileReduction::PcmFileReduction(int fd, const WavHeader& header, int blocksPerSecond,
                                   std::atomic<int64_t>& bytesDone)
    : fd_(fd), header_(header), blocksPerSecond_(blocksPerSecond), bytesDone_(bytesDone)
{
    // Must stay the formula that PeakReducer::feed uses, or the blocks closed there would not
    // match the places counted here. At 44100 Hz, 20 blocks a second and 4-byte frames: 2205
    // frames and 8820 bytes a block, 59 blocks a chunk.
    const uint64_t framesPerBlock =
        uint64_t(std::max(1, header.samplesPerSecond / std::max(1, blocksPerSecond)));
    blockBytes_ = framesPerBlock * uint64_t(header.blockAlign);
    chunkBlocks_ = std::max<uint64_t>(1, kChunkBytes / blockBytes_);
    const uint64_t chunkBytes = chunkBlocks_ * blockBytes_;
    // Rounded up so that the data's tail gets a chunk too; totalBlocks_ rounds down, since a cut
    // last block gives no values.
    chunks_ = (header.dataSize + chunkBytes - 1) / chunkBytes;
    totalBlocks_ = header.dataSize / blockBytes_;
}

bool PcmFileReduction::run(int threads, const StopSwitch& stop)
{
    const bool stereo = header_.channels == 2;
    channel1_.assign(totalBlocks_ * 2, 0);
    channel2_.assign(stereo ? totalBlocks_ * 2 : 0, 0);
    std::vector<std::thread> helpers;
    const uint64_t wanted = std::min<uint64_t>(uint64_t(std::max(1, threads)), chunks_);
    for (uint64_t i = 1; i < wanted; ++i) {
        try {
            helpers.emplace_back(&PcmFileReduction::work, this, std::cref(stop));
        } catch (const std::system_error&) {
            break;  // fewer threads do the same work
        }
    }
    work(stop);
    for (std::thread& helper : helpers)
        helper.join();
    finish();
    return !readFailed_;
}

void PcmFileReduction::work(const StopSwitch& stop)
{
    // A single block above kChunkBytes makes its chunk larger than the buffer; reduceChunk then
    // reads it in several pieces.
    std::vector<uint8_t> buffer(size_t(std::min(chunkBlocks_ * blockBytes_, kChunkBytes)));
    std::vector<int32_t> local[2];
    while (!stop.stopped()) {
        const uint64_t chunk = nextChunk_++;
        if (chunk >= chunks_ || !reduceChunk(chunk, buffer, local))
            break;
    }
}

bool PcmFileReduction::reduceChunk(uint64_t chunk, std::vector<uint8_t>& buffer,
                                   std::vector<int32_t> local[2])
{
    const uint64_t chunkBytes = chunkBlocks_ * blockBytes_;
    const uint64_t begin = chunk * chunkBytes;
    const uint64_t size = std::min(chunkBytes, header_.dataSize - begin);
    local[0].clear();
    local[1].clear();
    // Each chunk starts on a block, so its own reducer closes the same
    // blocks a single pass would.
    PeakReducer reducer;
    reducer.init(header_.channels, header_.bitsPerSample, header_.blockAlign,
                 header_.samplesPerSecond);
    reducer.setTargets(&local[0], &local[1]);
    reducer.setBlocksPerSecond(blocksPerSecond_);
    bool ended = false;
    for (uint64_t done = 0; done < size && !ended;) {
        size_t got = 0;
        const size_t want = size_t(std::min<uint64_t>(size - done, buffer.size()));
        if (!readAt(buffer.data(), want, header_.dataOffset + begin + done, got)) {
            std::lock_guard<std::mutex> guard(lock_);
            readFailed_ = true;
            return false;
        }
        reducer.feed(buffer.data(), got);
        bytesDone_ += int64_t(got);
        done += got;
        ended = got < want;  // the file is shorter than it was
    }
    // With 59 blocks a chunk and 100 in all, chunk 1 expects 41; a last chunk that holds only a
    // cut block expects 0.
    const uint64_t expected = std::min(chunkBlocks_, totalBlocks_ - std::min(totalBlocks_, chunk * chunkBlocks_));
    const uint64_t blocks = std::min<uint64_t>(local[0].size() / 2, expected);
    const uint64_t at = chunk * chunkBlocks_ * 2;
    std::copy_n(local[0].begin(), blocks * 2, channel1_.begin() + long(at));
    if (!channel2_.empty())
        std::copy_n(local[1].begin(), std::min<uint64_t>(local[1].size(), blocks * 2),
                    channel2_.begin() + long(at));
    if (blocks < expected) {
        std::lock_guard<std::mutex> guard(lock_);
        // Threads finish in any order, so the lowest chunk number wins: finish() cuts everything
        // after the first gap.
        if (chunk < shortChunk_) {
            shortChunk_ = chunk;
            shortChunkBlocks_ = blocks;
        }
    }
    return true;
}

// True with got below size means the file ended. pread takes its own offset, so the threads share
// fd_ without moving a common position.
bool PcmFileReduction::readAt(uint8_t* to, size_t size, uint64_t at, size_t& got) const
{
    got = 0;
    while (got < size) {
        const ssize_t n = pread(fd_, to + got, size - got, off_t(at + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += size_t(n);
    }
    return true;
}

void PcmFileReduction::finish()
{
    // A file that shrank while it was read ends where its data ended.
    if (shortChunk_ != UINT64_MAX) {
        const size_t values = size_t((shortChunk_ * chunkBlocks_ + shortChunkBlocks_) * 2);
        channel1_.resize(std::min(channel1_.size(), values));
        if (!channel2_.empty())
            channel2_.resize(channel1_.size());
    }
    // Taken from the trimmed arrays, so values cut off above do not count.
    maximum_ = 0;
    for (const auto* channel : {&channel1_, &channel2_}) {
        for (int32_t value : *channel)
            maximum_ = std::max(maximum_, std::abs(value));
    }
}
