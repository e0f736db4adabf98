/*
 * Splits incoming PCM into whole frames, adds them to running sums and, each time a block fills,
 * appends its means to the targets. init() and setBlocksPerSecond() belong before the first
 * feed(), which fixes the block length for good. The sums and the frame count carry over between
 * calls.
 */
#include "peakra/PeakReducer.h"

#include <algorithm>

void PeakReducer::init(int channels, int bitsPerSample, int blockAlign, int samplesPerSecond)
{
    channels_ = channels;
    bitsPerSample_ = bitsPerSample;
    blockAlign_ = blockAlign;
    samplesPerSecond_ = samplesPerSecond;
    partialFrame_.clear();  // a cut frame of another format means nothing
}

void PeakReducer::setTargets(std::vector<int32_t>* channel1, std::vector<int32_t>* channel2)
{
    channel1_ = channel1;
    channel2_ = channel2;
}

void PeakReducer::setBlocksPerSecond(int blocksPerSecond)
{
    blocksPerSecond_ = blocksPerSecond;
}

void PeakReducer::feed(const uint8_t* bytes, size_t size)
{
    if (framesPerBlock_ == 0) {
        // At least one frame per block: a block must be able to close.
        framesPerBlock_ = std::max(1, samplesPerSecond_ / std::max(1, blocksPerSecond_));
    }
    // Also keeps a blockAlign of zero from reaching the division below.
    if (!givesValues(channels_, bitsPerSample_, blockAlign_))
        return;

    const size_t align = size_t(blockAlign_);
    // With 4-byte frames, a 10-byte buffer gives two frames and leaves 2 bytes; the next buffer's
    // first 2 bytes complete the third.
    if (!partialFrame_.empty()) {
        const size_t take = std::min(align - partialFrame_.size(), size);
        partialFrame_.insert(partialFrame_.end(), bytes, bytes + take);
        bytes += take;
        size -= take;
        if (partialFrame_.size() < align)
            return;
        feedFrames(partialFrame_.data(), 1);
        partialFrame_.clear();
    }
    const size_t frames = size / align;
    feedFrames(bytes, frames);
    partialFrame_.assign(bytes + frames * align, bytes + size);
}

void PeakReducer::feedFrames(const uint8_t* frames, size_t count)
{
    while (count > 0) {
        // With 2205 frames a block and 2000 already in, 500 new frames give a run of 205 that
        // closes the block, then one of 295.
        const size_t run = std::min(count, size_t(framesPerBlock_ - framesInBlock_));
        addFrames(channels_, bitsPerSample_, blockAlign_, frames, run, sums_);
        framesInBlock_ += int(run);
        frames += run * size_t(blockAlign_);
        count -= run;
        if (framesInBlock_ >= framesPerBlock_)
            closeBlock();
    }
}

void PeakReducer::closeBlock()
{
    appendMeans(sums_[0], channel1_, maximum_);
    if (channels_ == 2)
        appendMeans(sums_[1], channel2_, maximum_);
    sums_[0] = PeakSums();
    sums_[1] = PeakSums();
    framesInBlock_ = 0;
}
