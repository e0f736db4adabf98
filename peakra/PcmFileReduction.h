// Reduces the PCM of a plain WAV file straight from disk. The data is cut
// into chunks of whole blocks, which several threads read and reduce side by
// side (the reads of a warm file are copies from memory, and several cores
// copy faster than one); each chunk's values go to their place, so the
// result is the one a single pass over the file gives.
#pragma once

#include "peakra/StopSwitch.h"
#include "peakra/WavHeader.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class PcmFileReduction {
public:
    // Bytes reduced are added to bytesDone as the chunks are done.
    PcmFileReduction(int fd, const WavHeader& header, int blocksPerSecond,
                     std::atomic<int64_t>& bytesDone);

    // Reads and reduces the data on the calling thread and threads - 1 more;
    // ends early once the switch is thrown. False when a read failed.
    bool run(int threads, const StopSwitch& stop);

    std::vector<int32_t>& channel1() { return channel1_; }
    std::vector<int32_t>& channel2() { return channel2_; }
    int32_t maximum() const { return maximum_; }

private:
    void work(const StopSwitch& stop);
    bool reduceChunk(uint64_t chunk, std::vector<uint8_t>& buffer, std::vector<int32_t> local[2]);
    bool readAt(uint8_t* to, size_t size, uint64_t at, size_t& got) const;
    void finish();

    const int fd_;
    const WavHeader header_;
    const int blocksPerSecond_;
    uint64_t blockBytes_ = 0;
    uint64_t chunkBlocks_ = 0;
    uint64_t chunks_ = 0;
    uint64_t totalBlocks_ = 0;

    std::atomic<uint64_t> nextChunk_{0};
    std::atomic<int64_t>& bytesDone_;
    std::mutex lock_;  // guards what follows, written at the end of a chunk
    bool readFailed_ = false;
    uint64_t shortChunk_ = UINT64_MAX;  // the first chunk the file ended in
    uint64_t shortChunkBlocks_ = 0;

    std::vector<int32_t> channel1_;
    std::vector<int32_t> channel2_;
    int32_t maximum_ = 0;
};
