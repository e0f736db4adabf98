/*
 * Checks the plain-text and SubRip handlers on buffers held in memory, comparing exact bytes,
 * paragraphs or cues. Two tables of cases feed parameterized tests: one turns file bytes into
 * paragraphs, the other turns text with time stamps into cues. The case names become test names,
 * so within a table they must be unique and made of letters, digits or underscores. The last test
 * goes the whole way from a document buffer to SubRip bytes, with the stamp pattern and the
 * recording's length handed over in the write options.
 */
#include "EditorFixture.h"
#include "editor/SRTHandler.h"
#include "editor/UTF8TextHandler.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace {

// The character wxRichText keeps in a paragraph's text for a line break that does not end the
// paragraph.
const wxUniChar lineBreak = 29;

TEST(TextHandler, WritesUTF8WithoutMarkOneLinePerParagraph)
{
    // The literals are split before the "e" because a hex escape takes in every hex digit that
    // follows: "\x9Fe" would be read as one too large character.
    auto buffer = makeDocument({{{wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC ") + wxUniChar(0x1F600), style("Arial", 12)}},
                                {{wxString("a") + lineBreak + "b\tc", style("Arial", 12)}}});
    wxRichTextUTF8TextHandler handler;
    // Two paragraphs give three lines, as the inner line break is written as a newline too.
    // Nothing follows the last paragraph, and no byte order mark comes first.
    EXPECT_EQ(saveToBytes(handler, *buffer), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\na\nb\tc");
    EXPECT_EQ(handler.GetName(), "Text");
    EXPECT_EQ(handler.GetExtension(), "txt");
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> paragraphs;
    // How many bytes the reader had to replace; rows that leave it out expect none.
    size_t replaced = 0;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct. It
// keeps failure output to the case's name instead of a dump of the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// In the broken-byte row E6 97 A5 is a whole character and stays, while FF becomes U+FFFD (EF BF
// BD) and counts as 1. The UTF-16 row passes its length, 6, because its zero bytes would otherwise
// end the string early. A newline at the end opens no further paragraph, yet an empty file still
// has one empty paragraph.
const ReadCase readCases[] = {
    {"UTF8", "Gr\xC3\xBC\xC3\x9F" "e\nzwei", {"Gr\xC3\xBC\xC3\x9F" "e", "zwei"}},
    {"UTF8WithMark", "\xEF\xBB\xBF\xC3\xA4", {"\xC3\xA4"}},
    {"Windows1252Fallback", "\x93Gr\xFC\xDF" "e\x94 \x80", {"\xE2\x80\x9CGr\xC3\xBC\xC3\x9F" "e\xE2\x80\x9D \xE2\x82\xAC"}},
    {"UTF8WithABrokenByte", "Gr\xC3\xBC\xC3\x9F" "e\n\xE6\x97\xA5\xFF", {"Gr\xC3\xBC\xC3\x9F" "e", "\xE6\x97\xA5\xEF\xBF\xBD"}, 1},
    {"UTF16WithMark", std::string("\xFF\xFE" "a\0\xE4\0", 6), {"a\xC3\xA4"}},
    {"WindowsAndOldMacLineEnds", "a\r\nb\rc\n", {"a", "b", "c"}},
    {"Empty", "", {""}},
};

class TextRead : public testing::TestWithParam<ReadCase> {};

TEST_P(TextRead, GivesTheParagraphs)
{
    wxRichTextBuffer buffer;
    wxRichTextUTF8TextHandler handler;
    // A stale count, so that the read has to set it even when nothing was replaced.
    handler.readReplacedBytes = 99;
    ASSERT_TRUE(loadFromBytes(handler, buffer, GetParam().bytes));
    EXPECT_EQ(paragraphTexts(buffer), GetParam().paragraphs);
    EXPECT_EQ(handler.readReplacedBytes, GetParam().replaced);
}

INSTANTIATE_TEST_SUITE_P(Files, TextRead, testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CueCase {
    const char* name;
    wxString text;
    std::string expected;
    // The recording's length in milliseconds. With 0 the words after the last stamp last one
    // second.
    int32_t mediaEnd = 0;
};

void PrintTo(const CueCase& c, std::ostream* os)
{
    *os << c.name;
}

// A stamp ends one cue and starts the next, and its last digit is tenths: "#00:00:03-5#" becomes
// 00:00:03,500. Where the end would not lie after the start, the cue lasts one second: a stamp at
// 5 s followed by one at 2 s gives 5 to 6 s, and a recording end of 4000 before a stamp at 5 s
// does the same. Cues stay in the order of the text and are not sorted by time.
const CueCase cueCases[] = {
    {"TwoCues", "#00:00:01-0#Hello#00:00:03-5#World#00:00:05-0#",
     "1\n00:00:01,000 --> 00:00:03,500\nHello\n\n2\n00:00:03,500 --> 00:00:05,000\nWorld\n\n"},
    {"TextBeforeFirstStamp", "Intro #00:00:02-0#", "1\n00:00:00,000 --> 00:00:02,000\nIntro\n\n"},
    {"BlankSegmentNoCueButTime", "#00:00:01-0#   #00:00:02-0#x#00:00:03-0#",
     "1\n00:00:02,000 --> 00:00:03,000\nx\n\n"},
    // A break inside a cue stays a line of the cue; blanks around it go.
    {"ParagraphEndIsACueLine", "#00:00:01-0#end \nstart#00:00:02-0#", "1\n00:00:01,000 --> 00:00:02,000\nend\nstart\n\n"},
    {"LineBreakIsACueLine", wxString("#00:00:01-0# tab") + lineBreak + "after #00:00:02-0#",
     "1\n00:00:01,000 --> 00:00:02,000\ntab\nafter\n\n"},
    {"EmptyLinesDropped", wxString("#00:00:01-0#a\n\n ") + lineBreak + "\r\nb#00:00:02-0#",
     "1\n00:00:01,000 --> 00:00:02,000\na\nb\n\n"},
    // More than two lines: one line, the breaks as blanks.
    {"ThreeLinesJoinedByBlanks", wxString("#00:00:01-0#one\ntwo") + lineBreak + "three#00:00:02-0#",
     "1\n00:00:01,000 --> 00:00:02,000\none two three\n\n"},
    {"NoStampOneCue", "just text", "1\n00:00:00,000 --> 00:00:01,000\njust text\n\n"},
    {"TextAfterLastStampLastsTheFallback", "#00:00:01-0# First. #00:00:04-0# Second. #00:00:07-5# Last words",
     "1\n00:00:01,000 --> 00:00:04,000\nFirst.\n\n2\n00:00:04,000 --> 00:00:07,500\nSecond.\n\n"
     "3\n00:00:07,500 --> 00:00:08,500\nLast words\n\n"},
    {"TextAfterLastStampLastsToTheRecordingsEnd", "#00:00:01-0#a#00:00:02-0#tail",
     "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:02,000 --> 00:01:00,000\ntail\n\n", 60000},
    {"RecordingEndBeforeLastStampGivesTheFallback", "#00:00:05-0#tail",
     "1\n00:00:05,000 --> 00:00:06,000\ntail\n\n", 4000},
    {"BlankAfterLastStampNoCue", "#00:00:01-0#a#00:00:02-0# \n ", "1\n00:00:01,000 --> 00:00:02,000\na\n\n", 9000},
    {"HoursOver60Kept", "#60:00:00-0#a#60:00:01-0#", "1\n60:00:00,000 --> 60:00:01,000\na\n\n"},
    {"OtherPatternIsText", "(1:00:00.0)a#00:00:02-0#", "1\n00:00:00,000 --> 00:00:02,000\n(1:00:00.0)a\n\n"},
    {"StampsOutOfOrderGetFallback", "#00:00:05-0#late#00:00:02-0#early#00:00:03-0#",
     "1\n00:00:05,000 --> 00:00:06,000\nlate\n\n2\n00:00:02,000 --> 00:00:03,000\nearly\n\n"},
    {"EqualStampsGetFallback", "#00:00:05-0#same#00:00:05-0#",
     "1\n00:00:05,000 --> 00:00:06,000\nsame\n\n"},
    {"NegativeTimeIsZero", "#00:00:-1--5#a#00:00:01-0#", "1\n00:00:00,000 --> 00:00:01,000\na\n\n"},
};

class SubRipCues : public testing::TestWithParam<CueCase> {};

TEST_P(SubRipCues, WritesTheCues)
{
    // The pattern is the same for the whole table, which is why the row with a bracketed time
    // keeps it as words of the cue.
    EXPECT_EQ(utf8(wxRichTextSRTHandler::cuesOf(GetParam().text, "#HH:MM:SS-m#", GetParam().mediaEnd)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, SubRipCues, testing::ValuesIn(cueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubRip, EmptyPatternGivesNoCues)
{
    // Without a pattern the result is empty. That differs from a pattern that finds no stamp,
    // where the whole text becomes one cue.
    EXPECT_EQ(wxRichTextSRTHandler::cuesOf("#00:00:01-0#a#00:00:02-0#", ""), "");
}

TEST(SubRip, SavesUTF8FromTheBufferWithItsPattern)
{
    auto buffer = makeDocument({{{wxString::FromUTF8("[01]Gr\xC3\xBC\xC3\x9F" "e[02]"), style("Arial", 12, true)}}});
    wxRichTextSRTHandler handler;
    TranscriptWriteOptions options;
    // A pattern of seconds alone: "[01]" reads as 1 s and "[02]" as 2 s. The bold style leaves no
    // mark in the cues.
    options.timeStampPattern = "[SS]";
    EXPECT_EQ(saveToBytes(handler, *buffer, options), "1\n00:00:01,000 --> 00:00:02,000\nGr\xC3\xBC\xC3\x9F" "e\n\n");
    // The words after the last stamp last up to the recording's end.
    options.mediaLengthMs = 7000;
    auto tail = makeDocument({{{wxString("[01]a[02]tail"), style("Arial", 12)}}});
    EXPECT_EQ(saveToBytes(handler, *tail, options),
              "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:02,000 --> 00:00:07,000\ntail\n\n");
    // The format is for export: it cannot be loaded, and its extension is matched whatever the
    // case.
    EXPECT_FALSE(handler.CanLoad());
    EXPECT_TRUE(handler.CanHandle("x.SRT"));
    EXPECT_EQ(handler.GetType(), 6);
}

}  // namespace
