// Decoding text files of any editor: byte-order marks, UTF-8, and the
// Western legacy code page for bytes that are no UTF-8.
#include "app/TextEncoding.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string utf8;
    size_t replaced = 0;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecodeText : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeText, ReadsTheCharactersTheWriterMeant)
{
    size_t replaced = 99;
    EXPECT_EQ(mireltest::utf8(decodeText(GetParam().bytes, &replaced)), GetParam().utf8);
    EXPECT_EQ(replaced, GetParam().replaced);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecodeText,
    testing::Values(
        DecodeCase{"utf8_stays", "\xE2\x80\x9C" "a\xE2\x80\x9D \xE2\x82\xAC", "\xE2\x80\x9C" "a\xE2\x80\x9D \xE2\x82\xAC"},
        DecodeCase{"utf8_mark_skipped", "\xEF\xBB\xBF\xC3\xA4", "\xC3\xA4"},
        DecodeCase{"utf16le_mark", std::string("\xFF\xFE" "a\0\x1C\x20", 6), "a\xE2\x80\x9C"},
        // Quotes, euro sign, dash and ellipsis as a Western editor writes them.
        DecodeCase{"windows1252_punctuation", "\x93Gr\xFC\xDF" "e\x94 \x80 5 \x96 6\x85",
                   "\xE2\x80\x9CGr\xC3\xBC\xC3\x9F" "e\xE2\x80\x9D \xE2\x82\xAC 5 \xE2\x80\x93 6\xE2\x80\xA6"},
        DecodeCase{"windows1252_letters", "\x8A\x9A\x8E\x9E\x9F\x8C\x9C\x83",
                   "\xC5\xA0\xC5\xA1\xC5\xBD\xC5\xBE\xC5\xB8\xC5\x92\xC5\x93\xC6\x92"},
        // The five bytes the code page leaves out keep their Latin-1 meaning.
        DecodeCase{"undefined_bytes_as_latin1", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        DecodeCase{"latin1_letters_stay", "caf\xE9 \xA0\xFF", "caf\xC3\xA9 \xC2\xA0\xC3\xBF"},
        // UTF-8 with a broken byte stays UTF-8 but for that byte.
        DecodeCase{"utf8_with_a_broken_byte", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9CZitat\xE2\x80\x9D \xE6\x97\xA5\xE6\x9C\xAC\xFC",
                   "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9CZitat\xE2\x80\x9D \xE6\x97\xA5\xE6\x9C\xAC\xEF\xBF\xBD", 1},
        // A character cut short, an overlong form and an encoded surrogate.
        DecodeCase{"utf8_with_malformed_sequences",
                   "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xE2\x82 \xC0\xAF \xED\xA0\x80 \xF0\x9F\x98\x80 \xC3",
                   "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD "
                   "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xF0\x9F\x98\x80 \xEF\xBF\xBD", 8},
        // More broken bytes than UTF-8 characters: a legacy code page.
        DecodeCase{"few_utf8_characters_among_legacy_bytes", "\xC3\xA4 \xE4\xF6", "\xC3\x83\xC2\xA4 \xC3\xA4\xC3\xB6"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

}  // namespace
