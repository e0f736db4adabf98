/*
 * Checks parsePcmWavHeader on WAV files built in memory, with no disk involved. Each test builds a
 * file with wav, may patch its bytes in place, and hands it to parse, which passes on the bytes at
 * hand and the size of the whole file separately.
 */
#include "PcmFixtures.h"
#include "peakra/WavHeader.h"

#include <gtest/gtest.h>

using namespace peakratest;

namespace {

// A fileSize of 0 means that the bytes are the whole file, so a real size of 0 cannot be passed
// for non-empty bytes.
bool parse(const std::string& bytes, WavHeader& header, uint64_t fileSize = 0)
{
    return parsePcmWavHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                             fileSize ? fileSize : bytes.size(), header);
}

void setDataSize(std::string& file, uint32_t size)
{
    // The size follows the first "data" in the file, low byte first: 5000 (0x1388) is written as
    // 88 13 00 00.
    const size_t at = file.find("data") + 4;
    for (int i = 0; i < 4; ++i)
        file[at + size_t(i)] = char((size >> (8 * i)) & 0xFF);
}

TEST(WavHeader, ReadsPlainAndExtensiblePcm)
{
    const std::string data = pcm(16, 2, 100, constant(5));
    for (uint16_t tag : {uint16_t(1), uint16_t(0xFFFE)}) {
        SCOPED_TRACE(tag);
        const std::string file = wav(2, 16, 44100, data, tag);
        WavHeader header;
        ASSERT_TRUE(parse(file, header));
        EXPECT_EQ(header.channels, 2);
        EXPECT_EQ(header.bitsPerSample, 16);
        EXPECT_EQ(header.blockAlign, 4);
        EXPECT_EQ(header.samplesPerSecond, 44100);
        EXPECT_EQ(header.dataOffset, file.size() - data.size());
        EXPECT_EQ(header.dataSize, data.size());
    }
}

TEST(WavHeader, DataSizeNeverPassesTheEndOfTheFile)
{
    std::string file = wav(1, 8, 8000, std::string(1000, '\x80'));
    const uint64_t offset = file.size() - 1000;
    // Each written size must give way to the 1000 bytes that really follow the header, even 0.
    for (uint32_t written : {0u, 0xFFFFFFFFu, 5000u}) {
        SCOPED_TRACE(written);
        setDataSize(file, written);
        WavHeader header;
        ASSERT_TRUE(parse(file, header));
        EXPECT_EQ(header.dataSize, 1000u);
        // Only the header was read; the file is longer.
        ASSERT_TRUE(parse(file.substr(0, size_t(offset)), header, file.size()));
        EXPECT_EQ(header.dataSize, 1000u);
    }
}

TEST(WavHeader, SkipsOddSizedChunksWithTheirPadding)
{
    std::string file = wav(1, 16, 22050, pcm(16, 1, 10, constant(1)));
    const size_t data = file.find("data");
    // Id, size, three bytes and one of padding make 12; the explicit length keeps the zeros, and
    // the split literal stops \x00 from swallowing "abc" as hex digits.
    file.insert(data, std::string("LIST\x03\x00\x00\x00" "abc\x00", 12));
    WavHeader header;
    ASSERT_TRUE(parse(file, header));
    EXPECT_EQ(header.dataOffset, data + 12 + 8);
    EXPECT_EQ(header.dataSize, 20u);
}

TEST(WavHeader, LeavesEverythingElseToTheDecoder)
{
    const std::string good = wav(1, 16, 44100, pcm(16, 1, 10, constant(1)));
    std::string floatTag = good;
    floatTag[20] = 3;
    std::string badAlign = good;
    // One 16-bit channel needs a block align of 2.
    badAlign[32] = 3;
    std::string noFormat = good;
    // Renames the format chunk's id, so that the samples come before any known format.
    noFormat.replace(12, 4, "junk");
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"float", floatTag},
        {"24-bit", wav(1, 24, 44100, std::string(30, '\0'))},
        {"block align not the frame size", badAlign},
        {"data before any format", noFormat},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"cut inside the format", good.substr(0, 30)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavHeader header;
        EXPECT_FALSE(parse(c.bytes, header));
    }
}

}  // namespace
