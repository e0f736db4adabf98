// Reads a file's bytes ahead on its own thread in cache-sized chunks, so that
// reading a big WAV file and reducing it overlap.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

class ReadAhead {
public:
    // Reads up to size bytes from the file's current position; the file
    // stays the caller's and must outlive this object.
    ReadAhead(std::FILE* file, uint64_t size, size_t chunkSize);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next chunk, valid until the next call; false at the end.
    bool next(const uint8_t*& data, size_t& size);
    // A read failed before the end.
    bool failed();

private:
    static constexpr int kSlots = 4;

    void run();

    std::FILE* file_;
    uint64_t left_;
    std::vector<uint8_t> slots_[kSlots];
    size_t filled_[kSlots] = {};
    std::mutex lock_;
    std::condition_variable changed_;
    uint64_t produced_ = 0;
    uint64_t consumed_ = 0;
    bool holding_ = false;
    bool finished_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
