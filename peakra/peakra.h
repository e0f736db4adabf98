// The waveform extraction library's exports, shared by the library and the
// program that loads it at run time and binds these names.
//
// Calling order per handle: makeHandle, then loadFile once, then getWavedata
// (not after an abort), then killHandle exactly once. getState may come from
// any thread while loadFile runs; killHandle from another thread aborts a
// running loadFile, and the handle is freed once that call has returned.
// No memory crosses the boundary: the caller's storage is filled through its
// own append callback, and the handle is freed only by killHandle.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(PEAKRA_BUILDING)
#define PEAKRA_EXPORT __attribute__((visibility("default")))
#else
#define PEAKRA_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Storage owned by the caller: the library calls append with values that
// stay valid only during the call; the caller copies them.
typedef struct PeakraSink {
    void* context;
    void (*append)(void* context, const int32_t* values, size_t count);
} PeakraSink;

// Results of loadFile (every result other than 0 means "no waveform").
enum {
    PEAKRA_OK = 0,                // decoded to the end, or aborted
    PEAKRA_ERROR_INIT = 1,        // the media framework could not start
    PEAKRA_ERROR_PIPELINE = 2,    // the decoding pipeline could not be built
    PEAKRA_ERROR_CANNOT_PLAY = 3, // missing or unreadable file, or decoding failed
    PEAKRA_ERROR_ARGUMENT = 4,    // null handle or null path
    PEAKRA_ERROR_NO_AUDIO = 23    // the file has no audio stream
};

// A new handle, or null when it cannot be made.
PEAKRA_EXPORT void* makeHandle(void);

// Decodes the first audio stream of the file (UTF-8 path) on the calling
// thread; returns when it is done, aborted or failed.
PEAKRA_EXPORT int32_t loadFile(void* handle, const char* utf8Path);

// Progress of a running loadFile in percent (0 to 100); 0 when none runs.
PEAKRA_EXPORT int32_t getState(void* handle);

// Appends the channel-1 and channel-2 peaks (positive mean, negative mean
// per twentieth of a second) to the caller's storage and writes the largest
// absolute value. A mono file leaves channel 2 untouched. Returns 0, or
// PEAKRA_ERROR_ARGUMENT for a null handle.
PEAKRA_EXPORT int32_t getWavedata(void* handle, const PeakraSink* channel1,
                                  const PeakraSink* channel2, int32_t* maximum);

// Aborts a running loadFile and frees the handle (at once when nothing runs
// on it, otherwise when the interrupted loadFile returns).
PEAKRA_EXPORT void killHandle(void* handle);

// The exports' types, for binding them by name.
typedef void* (*PeakraMakeHandle)(void);
typedef int32_t (*PeakraLoadFile)(void*, const char*);
typedef int32_t (*PeakraGetState)(void*);
typedef int32_t (*PeakraGetWavedata)(void*, const PeakraSink*, const PeakraSink*, int32_t*);
typedef void (*PeakraKillHandle)(void*);

#ifdef __cplusplus
}
#endif
