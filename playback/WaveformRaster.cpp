#include "playback/WaveformRaster.h"

#include <algorithm>
#include <climits>
#include <cmath>

RasterImage::RasterImage(int width, int height)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      rgb(static_cast<size_t>(this->width) * this->height * 3, 0),
      alpha(static_cast<size_t>(this->width) * this->height, 0)
{
}

void RasterImage::put(int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    const size_t at = static_cast<size_t>(y) * width + x;
    rgb[3 * at] = colour.r;
    rgb[3 * at + 1] = colour.g;
    rgb[3 * at + 2] = colour.b;
    alpha[at] = 255;
}

Rgb RasterImage::at(int x, int y) const
{
    const size_t at = static_cast<size_t>(y) * width + x;
    return {rgb[3 * at], rgb[3 * at + 1], rgb[3 * at + 2]};
}

void walkColumns(const WaveformPeaks& peaks, double pairsPerColumn, bool merge, size_t firstPair,
                 int firstColumn, int endColumn,
                 const std::function<void(int column, const ColumnPeaks&)>& visit)
{
    if (!(pairsPerColumn > 0))
        return;
    const std::vector<int32_t>& one = peaks.channel1;
    const std::vector<int32_t>& two = peaks.channel2;
    const size_t pairs = one.size() / 2;
    const size_t pairs2 = two.size() / 2;
    ColumnPeaks column;
    double filled = 0;
    int x = firstColumn;
    for (size_t j = firstPair; j < pairs && x < endColumn; ++j) {
        column.positive1 = std::max(column.positive1, one[2 * j]);
        column.negative1 = std::min(column.negative1, one[2 * j + 1]);
        const bool hasSecond = j < pairs2;
        if (hasSecond && merge) {
            column.positive1 = std::max(column.positive1, two[2 * j]);
            column.negative1 = std::min(column.negative1, two[2 * j + 1]);
        } else if (hasSecond) {
            column.positive2 = std::max(column.positive2, two[2 * j]);
            column.negative2 = std::min(column.negative2, two[2 * j + 1]);
        }
        filled += 1;
        if (filled >= pairsPerColumn) {
            column.second = hasSecond && !merge;
            visit(x, column);
            filled -= pairsPerColumn;
            ++x;
            column = ColumnPeaks();
        }
    }
}

double barLength(int32_t magnitude, int32_t maximum, int half)
{
    if (maximum <= 0 || magnitude <= 0 || half <= 0)
        return 0;
    const double scale = static_cast<double>(half) / maximum;
    const double plain = magnitude * scale;
    double length = plain;
    if (plain < 2)
        length = 2;
    else if (static_cast<double>(maximum) / magnitude > 3)
        length = plain * std::sqrt((maximum / 3.0) / magnitude);
    return std::min<double>(length, half);
}

RowSpan barRows(int centre, double length, bool upward)
{
    if (length <= 0)
        return {};
    if (upward)
        return {static_cast<int>(std::trunc(centre - length)) + 1, centre};
    return {centre, static_cast<int>(std::trunc(centre + length)) - 1};
}

int wavePictureWidth(size_t channel1Values, int zoomTenths)
{
    if (zoomTenths <= 0)
        return 0;
    return static_cast<int>(std::min<size_t>(channel1Values / 2 / zoomTenths, 1u << 30));
}

int overviewPictureWidth(size_t channel1Values, int zoomTenths, int stripWidth)
{
    return std::max(0, std::min(stripWidth, wavePictureWidth(channel1Values, zoomTenths)));
}

namespace {

const Rgb black{0, 0, 0};

void drawTrack(RasterImage& image, int x, int centre, int half, int32_t positive, int32_t negative,
               int32_t maximum, Rgb colour)
{
    const RowSpan up = barRows(centre, barLength(positive, maximum, half), true);
    for (int y = up.first; y <= up.last; ++y)
        image.put(x, y, colour);
    // The smallest int32 has no positive twin; it counts as the largest.
    const int32_t depth = negative == INT32_MIN ? INT32_MAX : -negative;
    const RowSpan down = barRows(centre, barLength(depth, maximum, half), false);
    for (int y = down.first; y <= down.last; ++y)
        image.put(x, y, colour);
}

// The black outline of a picture `pictureWidth` wide, for the image that
// holds its columns from firstColumn on.
void drawOutline(RasterImage& image, int firstColumn, int pictureWidth)
{
    for (int x = 0; x < image.width; ++x) {
        image.put(x, 0, black);
        image.put(x, image.height - 1, black);
        const int column = firstColumn + x;
        if (column == 0 || column == pictureWidth - 1)
            for (int y = 0; y < image.height; ++y)
                image.put(x, y, black);
    }
}

}  // namespace

RasterImage rasterWaveColumns(const WaveformPeaks& peaks, int zoomTenths, int height,
                              int firstColumn, int columns, Rgb colour)
{
    const int pictureWidth = wavePictureWidth(peaks.channel1.size(), zoomTenths);
    firstColumn = std::clamp(firstColumn, 0, pictureWidth);
    columns = std::clamp(columns, 0, pictureWidth - firstColumn);
    RasterImage image(columns, height);
    if (columns == 0 || height <= 0)
        return image;
    drawOutline(image, firstColumn, pictureWidth);

    const bool twoTracks = !peaks.channel2.empty();
    const int tracks = twoTracks ? 2 : 1;
    const int centre1 = twoTracks ? height / 4 : height / 2;
    const int centre2 = 3 * (height / 4);
    const int half = (height / 2) / tracks;
    walkColumns(peaks, zoomTenths, false, static_cast<size_t>(firstColumn) * zoomTenths,
                firstColumn, firstColumn + columns, [&](int column, const ColumnPeaks& c) {
                    const int x = column - firstColumn;
                    drawTrack(image, x, centre1, half, c.positive1, c.negative1, peaks.maximum,
                              colour);
                    if (twoTracks && c.second)
                        drawTrack(image, x, centre2, half, c.positive2, c.negative2,
                                  peaks.maximum, colour);
                });
    return image;
}

RasterImage rasterOverview(const WaveformPeaks& peaks, int zoomTenths, int height, int stripWidth,
                           Rgb colour)
{
    const int width = overviewPictureWidth(peaks.channel1.size(), zoomTenths, stripWidth);
    RasterImage image(width, height);
    if (width == 0 || height <= 0)
        return image;
    drawOutline(image, 0, width);
    const double pairsPerColumn = peaks.channel1.size() * 0.5 / width;
    walkColumns(peaks, pairsPerColumn, true, 0, 0, width, [&](int x, const ColumnPeaks& c) {
        drawTrack(image, x, height / 2, height / 2, c.positive1, c.negative1, peaks.maximum,
                  colour);
    });
    return image;
}
