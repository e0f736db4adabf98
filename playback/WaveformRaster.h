// The pixels of the waveform pictures, computed from the peaks without any
// window: one column per group of peak pairs, a bar up for the positive and
// down for the negative peak around each track's centre line, small peaks
// lifted by a square root so that quiet speech stays visible. The wave
// picture of a long recording is far wider than any bitmap may be, so it is
// made in pieces of columns, only where the view shows it.
#pragma once

#include "playback/WaveformCache.h"

#include <cstdint>
#include <functional>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A picture as the toolkit's images hold it: RGB bytes and one alpha byte
// per pixel, rows from the top; alpha 0 is transparent.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> alpha;

    RasterImage() = default;
    RasterImage(int width, int height);  // all transparent
    void put(int x, int y, Rgb colour);
    bool opaque(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x] != 0; }
    Rgb at(int x, int y) const;
};

// The peaks of one column: the largest positive and smallest negative value
// of its pairs (both from 0), per track.
struct ColumnPeaks {
    int32_t positive1 = 0, negative1 = 0;
    int32_t positive2 = 0, negative2 = 0;
    bool second = false;  // channel 2 had the column's last pair
};

// Walks the channel-1 pairs from firstPair and calls visit for each column
// from firstColumn on, once pairsPerColumn pairs are in it (a fraction
// carries over to the next column), while the column is before endColumn.
// merge folds channel 2 into the first track (the overview); otherwise
// channel 2 gives the second track. Pairs that fill no column are dropped.
void walkColumns(const WaveformPeaks& peaks, double pairsPerColumn, bool merge, size_t firstPair,
                 int firstColumn, int endColumn,
                 const std::function<void(int column, const ColumnPeaks&)>& visit);

// The length in pixels of a bar for a peak of that magnitude in a track of
// half height `half` (0: no bar). Bars shorter than 2 are drawn 2 long; a
// peak below a third of the maximum is lifted; no bar exceeds the half
// height, whatever values a damaged cache holds.
double barLength(int32_t magnitude, int32_t maximum, int half);

// The rows a bar covers from the centre row: upward to above row
// trunc(centre - length), downward to above row trunc(centre + length)
// (the far end pixel is not drawn). first <= last, or first > last for none.
struct RowSpan {
    int first = 0, last = -1;
};
RowSpan barRows(int centre, double length, bool upward);

// Width of the wave picture at the zoom: one column per zoomTenths pairs.
int wavePictureWidth(size_t channel1Values, int zoomTenths);
// Width of the overview picture: the strip's width, or less for a recording
// shorter than the strip at the zoom's scale.
int overviewPictureWidth(size_t channel1Values, int zoomTenths, int stripWidth);

// Columns [firstColumn, firstColumn + columns) of the wave picture of the
// peaks at the zoom: a black outline round the whole picture, one track per
// channel, peaks in the colour, transparent elsewhere.
RasterImage rasterWaveColumns(const WaveformPeaks& peaks, int zoomTenths, int height,
                              int firstColumn, int columns, Rgb colour);
// The overview picture: the whole recording in at most the strip's width,
// both channels merged into one track.
RasterImage rasterOverview(const WaveformPeaks& peaks, int zoomTenths, int height, int stripWidth,
                           Rgb colour);
