// The pixels of the waveform pictures: columns per zoom, the bar rule with
// its lift of small peaks, tracks, outline, tiles that join seamlessly and
// values that no honest cache holds.
#include "playback/WaveformRaster.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

const Rgb grey{141, 141, 141};
const Rgb black{0, 0, 0};

WaveformPeaks mono(std::vector<int32_t> values, int32_t maximum)
{
    WaveformPeaks peaks;
    peaks.channel1 = std::move(values);
    peaks.maximum = maximum;
    return peaks;
}

// The rows of column x that show the colour, from the top.
std::vector<int> rowsIn(const RasterImage& image, int x, Rgb colour)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height; ++y)
        if (image.opaque(x, y) && image.at(x, y) == colour)
            rows.push_back(y);
    return rows;
}

std::vector<int> range(int first, int last)
{
    std::vector<int> rows;
    for (int y = first; y <= last; ++y)
        rows.push_back(y);
    return rows;
}

}  // namespace

TEST(WaveformRaster, BarsOfOneTrack)
{
    // Height 111: centre 55, half height 55, maximum 100.
    struct Case {
        int32_t positive, negative, maximum;
        int upFirst, downLast;  // rows up to the centre and from it
    } cases[] = {
        {100, -100, 100, 1, 109},
        {50, -50, 100, 28, 81},   // 27.5: the end pixel not drawn
        {10, -10, 100, 45, 64},   // lifted: 5.5 x sqrt(33.3 / 10) = 10.04
        {30, -30, 100, 38, 71},   // just below a third, lifted: 17.39, not 16.5
        {40, -40, 100, 34, 76},   // above a third: 22, never shortened
        {1, -1, 100, 54, 56},     // shorter than 2: 2
        {1000, -1000, 100, 1, 109},  // above the maximum: no longer than the half height
        {INT32_MAX, INT32_MIN, 1, 1, 109},
    };
    for (const Case& c : cases) {
        // Two pairs make one column at zoom 0.2, for a picture of 3 columns
        // (so the column tested is no outline column).
        std::vector<int32_t> values(12, 0);
        values[4] = c.positive;
        values[7] = c.negative;
        RasterImage image = rasterWaveColumns(mono(values, c.maximum), 2, 111, 0, 3, grey);
        std::vector<int> expected = range(c.upFirst, 55);
        for (int y = 56; y <= c.downLast; ++y)
            expected.push_back(y);
        EXPECT_EQ(rowsIn(image, 1, grey), expected) << c.positive << " / " << c.maximum;
    }

    for (int32_t maximum : {0, -5}) {
        RasterImage image = rasterWaveColumns(mono({0, 0, 9, -9, 9, -9, 0, 0}, maximum), 1, 111, 0, 4, grey);
        EXPECT_TRUE(rowsIn(image, 1, grey).empty()) << "maximum " << maximum;
    }
    RasterImage silent = rasterWaveColumns(mono({0, 0, 0, 0, 0, 0}, 100), 1, 111, 0, 3, grey);
    EXPECT_TRUE(rowsIn(silent, 1, grey).empty()) << "a zero peak draws nothing";
}

TEST(WaveformRaster, ColumnsPerZoomAndTheOutline)
{
    EXPECT_EQ(wavePictureWidth(144000, 2), 36000) << "1 hour at zoom 0.2";
    EXPECT_EQ(wavePictureWidth(144000, 1), 72000);
    EXPECT_EQ(wavePictureWidth(144000, 10), 7200);
    EXPECT_EQ(wavePictureWidth(21, 2), 5) << "pairs that fill no column are dropped";

    // 20 pairs, pair j with the peak j: a column shows its group's largest.
    std::vector<int32_t> values;
    for (int j = 0; j < 20; ++j) {
        values.push_back(j);
        values.push_back(-j);
    }
    for (int tenths : {1, 2, 10}) {
        std::vector<int32_t> largest;
        walkColumns(mono(values, 19), tenths, false, 0, 0, 100,
                    [&](int, const ColumnPeaks& c) { largest.push_back(c.positive1); });
        ASSERT_EQ(largest.size(), 20u / tenths) << tenths;
        for (size_t x = 0; x < largest.size(); ++x)
            EXPECT_EQ(largest[x], static_cast<int32_t>((x + 1) * tenths - 1)) << tenths;
    }

    RasterImage image = rasterWaveColumns(mono(values, 19), 2, 21, 0, 10, grey);
    ASSERT_EQ(image.width, 10);
    for (int y = 0; y < 21; ++y) {
        EXPECT_TRUE(image.at(0, y) == black || image.at(0, y) == grey);
        EXPECT_TRUE(image.opaque(0, y) && image.opaque(9, y)) << "first and last column";
    }
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(image.at(x, 0), black);
        EXPECT_EQ(image.at(x, 20), black);
    }
    EXPECT_FALSE(image.opaque(4, 2)) << "transparent beside a bar";
}

TEST(WaveformRaster, TilesJoinWithoutSeams)
{
    std::vector<int32_t> values;
    for (int j = 0; j < 3000; ++j) {
        values.push_back((j * 37) % 90);
        values.push_back(-((j * 53) % 70));
    }
    const WaveformPeaks peaks = mono(values, 89);
    const RasterImage whole = rasterWaveColumns(peaks, 3, 111, 0, 1000, grey);
    ASSERT_EQ(whole.width, 1000);
    for (int first : {0, 512, 999}) {
        const RasterImage tile = rasterWaveColumns(peaks, 3, 111, first, 512, grey);
        ASSERT_EQ(tile.width, std::min(512, 1000 - first));
        for (int x = 0; x < tile.width; ++x)
            for (int y = 0; y < 111; ++y) {
                ASSERT_EQ(tile.opaque(x, y), whole.opaque(first + x, y)) << first + x << "," << y;
                if (tile.opaque(x, y)) {
                    ASSERT_EQ(tile.at(x, y), whole.at(first + x, y));
                }
            }
    }
    EXPECT_EQ(rasterWaveColumns(peaks, 3, 111, 1200, 512, grey).width, 0) << "beyond the end";
}

TEST(WaveformRaster, StereoHasTwoTracksAndTheOverviewMergesThem)
{
    WaveformPeaks peaks;
    // Channel 1 quiet, channel 2 at the maximum, 12 pairs.
    for (int j = 0; j < 12; ++j) {
        peaks.channel1.insert(peaks.channel1.end(), {30, -30});
        peaks.channel2.insert(peaks.channel2.end(), {90, -90});
    }
    peaks.maximum = 90;
    const RasterImage wave = rasterWaveColumns(peaks, 1, 111, 0, 12, grey);
    // Centres 27 and 81, half height 27: track 1's bar 9 each way, track 2's
    // the whole half height.
    std::vector<int> expected = range(19, 35);
    for (int y : range(55, 107))
        expected.push_back(y);
    EXPECT_EQ(rowsIn(wave, 5, grey), expected);

    const RasterImage overview = rasterOverview(peaks, 1, 30, 6, grey);
    ASSERT_EQ(overview.width, 6);
    EXPECT_EQ(rowsIn(overview, 2, grey), range(1, 29)) << "channel 2's loud peaks show";
}

TEST(WaveformRaster, OverviewFitsTheStripAndCarriesFractions)
{
    // 10 pairs into 4 columns: 2.5 pairs each, grouped 3, 2, 3, 2.
    std::vector<int32_t> values;
    for (int32_t v : {1, 2, 3, 40, 5, 6, 7, 80, 9, 10}) {
        values.push_back(v);
        values.push_back(0);
    }
    std::vector<int32_t> largest;
    walkColumns(mono(values, 80), 2.5, true, 0, 0, 4,
                [&](int, const ColumnPeaks& c) { largest.push_back(c.positive1); });
    EXPECT_EQ(largest, (std::vector<int32_t>{3, 40, 80, 10}));

    EXPECT_EQ(overviewPictureWidth(144000, 2, 660), 660);
    EXPECT_EQ(overviewPictureWidth(400, 2, 660), 100) << "shorter than the strip";
    EXPECT_EQ(overviewPictureWidth(0, 2, 660), 0);
    EXPECT_EQ(rasterOverview(mono({}, 0), 2, 30, 660, grey).width, 0) << "no values, no picture";
}
