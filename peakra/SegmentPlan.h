// Where a long file is cut for a decode in segments side by side, and how
// neighbouring segments are matched up. Plain arithmetic on frame counts;
// every cut falls on a block's first frame.
#pragma once

#include <cstdint>
#include <vector>

struct SegmentPlan {
    // Segment i decodes the file's frames from starts[i] up to
    // starts[i + 1]; the last one to the end of the file. One start: a
    // single pass.
    std::vector<int64_t> starts;
    // Frames decoded and dropped before a seeked segment's first window,
    // so the decoder has settled where the segment begins.
    int64_t warmup = 0;
    // Half the width of the window of frames that both neighbours decode
    // around the frame where they meet; they must agree in it.
    int64_t window = 0;
    // How far a seek may land from where its time stamps say, in frames,
    // for the neighbours' windows still to be matched.
    int64_t searchRange = 0;
    // How far it may land off while the blocks stay closable from sums.
    int tolerance = 0;

    bool segmented() const { return starts.size() > 1; }
};

// The first segment is short: its seam with the second, matched first,
// comes early, so a file whose seeks cannot be matched is found out before
// much work is done. The rest of the file is cut into as many segments as
// there are threads, none shorter than a minimum. seekCost is what a seek
// costs per frame of its target position, as a share of decoding a frame
// (0 for seeks that cost nothing to speak of): later segments are made that
// much shorter, so that all end together.
SegmentPlan planSegments(int64_t totalFrames, int rate, int framesPerBlock, int threads,
                         double seekCost = 0);

// How two neighbours' windows agree: nowhere, at exactly one shift (which
// places the later one for sure), or at several (digital silence, or a
// sound that repeats within the range, fits many shifts alike).
enum class SeamMatch { Nowhere, Once, Ambiguous };

// Two neighbours' windows over the frames around their seam, each in its
// own decoder's numbering: the shift d, within +-range, for which the later
// one's frame c is the earlier one's frame c + d. A short window agrees
// nowhere; shift is set only when they agree once. Where no shift fits
// byte for byte, samples of sampleBits (8 or 16) may each differ by one
// step: after a seek, MP3's decoder now and then rounds a sample the other
// way.
SeamMatch matchSeam(const std::vector<uint8_t>& earlier, const std::vector<uint8_t>& later,
                    int frameBytes, int64_t range, int64_t& shift, int sampleBits = 0);
