/*
 * Passes chunks from a reading thread to one consumer through a ring of slots. The thread fills
 * slot produced_ % kSlots and next hands out slot consumed_ % kSlots; both counts only grow,
 * guarded by one mutex. A chunk handed out counts as consumed only at the following call of next,
 * so its slot is not overwritten while in use.
 */
#include "peakra/ReadAhead.h"

#include <algorithm>

ReadAhead::ReadAhead(std::FILE* file, uint64_t size, size_t chunkSize) : file_(file), left_(size)
{
    for (auto& slot : slots_)
        slot.resize(chunkSize);
    thread_ = std::thread(&ReadAhead::run, this);
}

ReadAhead::~ReadAhead()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ReadAhead::run()
{
    for (;;) {
        int slot;
        {
            std::unique_lock<std::mutex> guard(lock_);
            // Slots from consumed_ on are unread or held by the reader.
            changed_.wait(guard, [this] { return stopping_ || produced_ - consumed_ < kSlots; });
            if (stopping_ || left_ == 0)
                break;
            slot = int(produced_ % kSlots);
        }
        const size_t want = size_t(std::min<uint64_t>(left_, slots_[slot].size()));
        // Read without the lock, so that next can hand out full slots meanwhile; this slot is not
        // yet counted in produced_, so the consumer keeps off it.
        const size_t got = std::fread(slots_[slot].data(), 1, want, file_);
        std::lock_guard<std::mutex> guard(lock_);
        if (got == 0) {
            failed_ = std::ferror(file_) != 0;
            break;  // a file cut short ends early
        }
        filled_[slot] = got;
        left_ -= got;
        ++produced_;
        changed_.notify_all();
    }
    std::lock_guard<std::mutex> guard(lock_);
    finished_ = true;
    changed_.notify_all();
}

bool ReadAhead::next(const uint8_t*& data, size_t& size)
{
    std::unique_lock<std::mutex> guard(lock_);
    if (holding_) {
        ++consumed_;
        holding_ = false;
        changed_.notify_all();
    }
    changed_.wait(guard, [this] { return produced_ > consumed_ || finished_; });
    // Chunks read before the end or an error are handed out first; false comes once none is left.
    if (produced_ == consumed_)
        return false;
    const int slot = int(consumed_ % kSlots);
    data = slots_[slot].data();
    size = filled_[slot];
    holding_ = true;
    return true;
}

bool ReadAhead::failed()
{
    std::lock_guard<std::mutex> guard(lock_);
    return failed_;
}
