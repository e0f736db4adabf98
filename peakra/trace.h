// The library's trace lines: the GStreamer debug category "peakra", written
// to standard error when enabled (GST_DEBUG=peakra:5).
#pragma once

#include <gst/gst.h>

GST_DEBUG_CATEGORY_EXTERN(peakra_debug);

#define PEAKRA_TRACE(...) GST_CAT_INFO(peakra_debug, __VA_ARGS__)
// For lines repeated several times a second (progress polls).
#define PEAKRA_LOG(...) GST_CAT_LOG(peakra_debug, __VA_ARGS__)

// A stream's format, in the lines the trace has always shown.
inline void traceFormat(int channels, int samplesPerSecond, int blockAlign, int bitsPerSample)
{
    PEAKRA_TRACE("WAVEFORMATEX");
    PEAKRA_TRACE("Kanäle: %d", channels);
    PEAKRA_TRACE("SamplesPerSec: %d", samplesPerSecond);
    PEAKRA_TRACE("BlockAlign: %d", blockAlign);
    PEAKRA_TRACE("Bits per Sample: %d", bitsPerSample);
}
