#include "EditorFixture.h"
#include "editor/RTFHandler.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace editortest;

namespace {

std::unique_ptr<wxRichTextBuffer> readRTF(const std::string& bytes, bool* ok = nullptr)
{
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextRTFHandler handler;
    const bool read = loadFromBytes(handler, *buffer, bytes);
    if (ok)
        *ok = read;
    return buffer;
}

struct TextCase {
    const char* name;
    std::string body;  // after "{\rtf1 "
    std::vector<std::string> paragraphs;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

const TextCase textCases[] = {
    {"TextBeforeFirstParagraphWordIsTheFirstParagraph", "Hello}", {"Hello"}},
    {"TextAfterTheTablesBeforePar", "\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 a b\\par c}", {"a b", "c"}},
    {"BlanksBetweenHeadGroupsMakeNoParagraph", "{\\fonttbl{\\f0 A;}} {\\colortbl;} \\pard x}", {"x"}},
    {"TextIsFlushedBeforePar", "\\b Hello\\par World}", {"Hello", "World"}},
    {"ParThenPardIsOneParagraph", "\\par\\pard A}", {"A"}},
    {"PardThenParIsTwo", "\\pard\\par A}", {"", "A"}},
    {"BoldMakesTheFirstParagraph", "\\b\\par A}", {"A"}},
    {"LastParAddsNoEmptyParagraph", "\\pard a\\par \\pard b\\par }", {"a", "b"}},
    {"TwoParsMakeAnEmptyParagraph", "\\pard a\\par\\par }", {"a", ""}},
    {"PardAfterTextBeginsAParagraph", "\\pard a\\pard b}", {"a", "b"}},
    {"OwnParagraphGroupsKeepAnEmptyLastOne", "{\\par a}{\\par }{\\par b}{\\par }}", {"a", "", "b", ""}},
    {"ListNumbersWithTheirOwnPard",
     "\\pard\\plain a\\par \\pard\\plain \\s0{\\listtext\\pard\\plain 1.\\tab}\\ls1 b\\par "
     "\\pard\\plain \\s0{\\listtext\\pard\\plain 2.\\tab}\\ls1 c\\par }",
     {"a", "1.\tb", "2.\tc"}},
    {"TableCellsOnePerParagraph",
     "\\pard x\\par \\trowd\\cellx1\\cellx2\\pard\\intbl A\\cell\\pard\\intbl\\cell\\row"
     "\\pard\\trowd\\cellx1\\pard\\intbl B\\cell\\row\\pard\\pard C\\par }",
     {"x", "A", "", "B", "C"}},
    {"TableCellsEndingInPar",
     "{\\trowd\\cellx1\\cellx2{{\\pard\\intbl A\\par}\\cell}{{\\pard\\intbl \\par}\\cell}\\intbl\\row}"
     "{\\pard C\\par}}",
     {"A", "", "C"}},
    {"HeadersAndFootersLeftOut",
     "{\\*\\pgdsctbl{\\pgdsc0{\\header\\pard H\\par}{\\footer\\pard P{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}"
     "\\par}Default;}}{\\pgdsctbl{\\pgdsc1{\\headerl\\pard L\\par}Left;}}\\sectd{\\header\\pard H\\par }"
     "{\\footerr\\pard\\plain Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par }{\\headerf\\pard F\\par}"
     "\\pard\\plain Body\\par }",
     {"Body"}},
    {"FootnoteMarksNumberedTheirTextLeftOut",
     "\\pard a{\\super\\chftn}{\\*\\footnote\\chftn\\pard N\\par} b\\par "
     "c{\\super \\chftn{\\footnote \\pard\\plain {\\chftn} M\\par}}{\\*\\ftnsep\\chftnsep}{\\ftnsep S\\par}\\par }",
     {"a1 b", "c2"}},
    {"UnicodeWithQuestionMark", "\\pard \\u8364?x}", {"\xE2\x82\xAC" "x"}},
    {"UnicodeQuestionMarkThenBlank", "\\pard \\u8364? x}", {"\xE2\x82\xAC x"}},
    {"UnicodeWithHexFallback", "\\pard \\u8364\\'80x}", {"\xE2\x82\xAC" "x"}},
    {"UnicodeFallbackLetterDropped", "\\pard \\u8212-x \\u8220\"y\\u8221\"}", {"\xE2\x80\x94x \xE2\x80\x9Cy\xE2\x80\x9D"}},
    {"UnicodeFallbackOfTwo", "\\pard \\uc2\\u23435ab \\u23435\\'cbx y}", {"\xE5\xAE\x8B \xE5\xAE\x8B y"}},
    {"UnicodeFallbackEndsAtABrace", "\\pard \\u8364{x}}", {"\xE2\x82\xAC" "x"}},
    {"UnicodeFallbackEndsAtAControlWord", "\\pard \\u8364\\par x}", {"\xE2\x82\xAC", "x"}},
    {"UnicodeFallbackLengthBelongsToItsGroup", "\\pard {\\uc2\\u23435ab}\\u8364?c}", {"\xE5\xAE\x8B\xE2\x82\xAC" "c"}},
    {"TwoFallbackBytes", "\\pard \\uc2\\u23435\\'cb\\'ce x}", {"\xE5\xAE\x8B x"}},
    {"NoFallbackBytes", "\\pard \\uc0\\u8364\\'e4}", {"\xE2\x82\xAC\xC3\xA4"}},
    {"NegativeUnicode", "\\pard \\u-3913?}", {"\xEF\x82\xB7"}},
    {"SurrogatePairJoined", "\\pard \\u55357\\'3f\\u56832\\'3f!}", {"\xF0\x9F\x98\x80!"}},
    {"LoneHighSurrogate", "\\pard \\u55357?x}", {"\xEF\xBF\xBDx"}},
    {"LoneLowSurrogate", "\\pard a\\u56832?}", {"a\xEF\xBF\xBD"}},
    {"UnicodeOutOfRangeIgnoredWithItsFallbackKept", "\\pard a\\u99999999 \\u-99999 b}", {"ab"}},
    {"HexEscapeLatin", "\\pard \\'e4}", {"\xC3\xA4"}},
    {"HexEscapeWindowsCodePage", "\\pard \\'80\\'93}", {"\xE2\x82\xAC\xE2\x80\x9C"}},
    {"HexEscapeNotHexIgnored", "\\pard a\\'zzb}", {"azzb"}},
    {"StampTag", "\\pard \\'a4<3723400>rest}", {"(1:02:03.4)rest"}},
    {"StampTagEatsBlank", "\\pard \\'a4<3723400> rest}", {"(1:02:03.4)rest"}},
    {"HyperlinkStamp", "\\pard {\\field{\\*\\fldinst HYPERLINK 01:02:03-4 }{\\fldrslt 01:02:03-4 }}}", {"#01:02:03-4#"}},
    {"HyperlinkStampQuoted", "\\pard {\\field{\\*\\fldinst HYPERLINK \"01:02:03-4\" }{\\fldrslt x}}}", {"#00:02:03-4#"}},
    {"HyperlinkTextKept",
     "\\pard see {\\field{\\*\\fldinst {HYPERLINK \"http://x.org/\"}}{\\fldrslt {\\ul link}}} end}",
     {"see link end"}},
    {"OtherFieldKeepsResult", "\\pard p{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}.}", {"p3."}},
    {"ControlSymbolsKeepTheNextWord", "\\pard Mr.\\~Smith super\\-cali\\_x}",
     {"Mr.\xC2\xA0Smith supercali\xE2\x80\x91x"}},
    {"ControlWordEndsAtNonLetter", "\\pard \\b0abc\\i0.}", {"abc."}},
    {"LineWord", "\\pard a\\line b}", {"a\x1D" "b"}},
    {"EscapedNewlineIsLineBreak", "\\pard a\\\nb}", {"a\x1D" "b"}},
    {"LiteralBackslashLineStaysText", "\\pard a\\\\line b}", {"a\\line b"}},
    {"BackslashBeforeCRLF", "\\pard a\\\r\nb}", {"ab"}},
    {"Tab", "\\pard a\\tab b}", {"a\tb"}},
    {"EscapedBraces", "\\pard \\{x\\}}", {"{x}"}},
    {"PictureSkipped", "\\pard a{\\pict\\pngblip 89504e470d0a}b}", {"ab"}},
    {"BinaryInPictureSkipped", "\\pard a{\\pict\\bin4 }{x}}b}", {"ab"}},
    {"BinaryOutsideGroupSkipped", "\\pard a\\bin3 xyzb}", {"ab"}},
    {"StarredGroupSkipped", "\\pard a{\\*\\unknown x{y}z}b}", {"ab"}},
    {"HeaderSkipped", "\\pard {\\header H}body}", {"body"}},
    {"NulBytesIgnored", std::string("\\pard a\0b}", 10), {"ab"}},
    {"SurplusClosingBraces", "\\pard a}}}}b}", {"ab"}},
    {"EndsInsideWord", "\\pard a\\fonttb", {"a"}},
    {"EndsInsideField", "\\pard a{\\field{\\*\\fldinst HYPERLINK 01:02:03-4", {"a#01:02:03-4#"}},
};

class RTFReadText : public testing::TestWithParam<TextCase> {};

TEST_P(RTFReadText, GivesTheParagraphs)
{
    const TextCase& c = GetParam();
    bool ok = false;
    auto buffer = readRTF("{\\rtf1 " + c.body, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(paragraphTexts(*buffer), c.paragraphs);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RTFReadText, testing::ValuesIn(textCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RTFReader, ReadsStylesFromTheTables)
{
    auto buffer = readRTF(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\froman\\fcharset0{\\*\\panose 02020603}Times New Roman;}"
        "{\\f2\\fswiss Helvetica{\\*\\falt Arial};}}\n"
        "{\\colortbl;\\red255\\green0\\blue0;}\n"
        "\\pard \\f1\\fs25\\b\\i\\ul\\cf1 R\\plain K\\f2 H\\f9 x}");
    const auto content = contentOf(*buffer);
    ASSERT_EQ(content.size(), 1u);
    ASSERT_EQ(content[0].size(), 3u);
    const wxRichTextAttr& r = content[0][0].attr;
    EXPECT_EQ(content[0][0].text, "R");
    EXPECT_EQ(r.GetFontFaceName(), "Times New Roman");
    EXPECT_EQ(r.GetFontSize(), 12);
    EXPECT_EQ(r.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(r.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(r.GetFontUnderlined());
    EXPECT_EQ(r.GetTextColour(), wxColour(255, 0, 0));
    const wxRichTextAttr& k = content[0][1].attr;
    EXPECT_EQ(k.GetFontFaceName(), "");
    EXPECT_EQ(k.GetFontWeight(), wxFONTWEIGHT_LIGHT);
    EXPECT_FALSE(k.GetFontUnderlined());
    EXPECT_EQ(k.GetTextColour(), wxColour(0, 0, 0));
    EXPECT_EQ(content[0][2].text, "Hx");  // an unknown font number changes nothing
    EXPECT_EQ(content[0][2].attr.GetFontFaceName(), "Helvetica");
}

struct SizeCase {
    const char* words;
    int points;
};

TEST(RTFReader, FontSizesAreHalfPointsWithinBounds)
{
    const SizeCase cases[] = {
        {"\\fs25", 12}, {"\\fs", 12}, {"\\fi-360\\uc1", 12}, {"\\fs0", 1},
        {"\\fs99999999999999999999", 1638}, {"\\fs-40", 1}, {"\\fs72", 36},
    };
    for (const SizeCase& c : cases) {
        auto buffer = readRTF(std::string("{\\rtf1 \\pard ") + c.words + " a}");
        const auto content = contentOf(*buffer);
        ASSERT_EQ(content.at(0).size(), 1u) << c.words;
        EXPECT_EQ(content[0][0].attr.GetFontSize(), c.points) << c.words;
    }
}

TEST(RTFReader, UnderlineOffWordsOfOtherPrograms)
{
    auto buffer = readRTF("{\\rtf1 \\pard \\ul a\\ulnone b\\uldb c\\ul0 d}");
    const auto runs = contentOf(*buffer).at(0);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].attr.GetFontUnderlined());
    EXPECT_FALSE(runs[1].attr.GetFontUnderlined());
    EXPECT_TRUE(runs[2].attr.GetFontUnderlined());
    EXPECT_FALSE(runs[3].attr.GetFontUnderlined());
}

TEST(RTFReader, FaceNamesWithUnicodeEscapesDropTheirFallbacks)
{
    auto buffer = readRTF("{\\rtf1{\\fonttbl{\\f0 \\u23435?\\u20307\\'cc;}{\\f1\\uc2\\u23435\\'cb\\'ce B;}{\\f2 C;}}"
                          "\\pard \\f0 a\\f1 b\\f2 c}");
    const auto runs = contentOf(*buffer).at(0);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(utf8(runs[0].attr.GetFontFaceName()), "\xE5\xAE\x8B\xE4\xBD\x93");
    EXPECT_EQ(utf8(runs[1].attr.GetFontFaceName()), "\xE5\xAE\x8B B");
    EXPECT_EQ(runs[2].attr.GetFontFaceName(), "C");
}

TEST(RTFReader, DefaultFontFromDeff)
{
    auto buffer = readRTF("{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\pard x}");
    EXPECT_EQ(contentOf(*buffer).at(0).at(0).attr.GetFontFaceName(), "B");
}

TEST(RTFReader, ColourTableWithEmptyFirstEntry)
{
    auto buffer = readRTF("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\pard \\cf1 R\\cf0 K\\cf7 X}");
    const auto runs = contentOf(*buffer).at(0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].attr.GetTextColour(), wxColour(255, 0, 0));
    EXPECT_EQ(runs[1].text, "KX");
    EXPECT_EQ(runs[1].attr.GetTextColour(), wxColour(0, 0, 0));
}

TEST(RTFReader, ByteOrderMarkBeforeTheDocument)
{
    bool ok = false;
    auto buffer = readRTF("\xEF\xBB\xBF{\\rtf1\\ansi \\pard Gr\\'fc\\'dfe\\par}", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(paragraphTexts(*buffer), std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F" "e"});
}

TEST(RTFReader, SomethingElseThanRTFFailsAndLeavesTheBuffer)
{
    auto buffer = makeDocument({{{"keep", style("Arial", 12)}}});
    wxRichTextRTFHandler handler;
    for (const std::string bytes : {"Hello world", "", "{\\rtx1 x}", "\xEF\xBB\xBFplain"}) {
        EXPECT_FALSE(loadFromBytes(handler, *buffer, bytes)) << bytes;
        EXPECT_EQ(paragraphTexts(*buffer), std::vector<std::string>{"keep"});
    }
}

TEST(RTFReader, HostileInputEndsQuickly)
{
    const std::string deep(1000000, '{');
    const std::string longWord(5000000, '1');
    const std::string inputs[] = {
        "{\\rtf1 \\pard " + deep + "x",
        "{\\rtf1 \\pard {\\field{\\*\\fldinst HYPERLINK " + longWord + "}}x}",
        "{\\rtf1 \\pard \\bin2000000000 abc",
        "{\\rtf1 \\pard \\u" + longWord + " x}",
        "{\\rtf1 \\pard \\fs" + longWord + " x}",
        "{\\rtf1 {\\fonttbl{\\f" + longWord + " A;}",
        "{\\rtf1 {\\colortbl\\red" + longWord,
        "{\\rtf1 \\pard \\" + std::string(100000, 'a') + " x}",
        "{\\rtf1 \\pard \\'a4<" + longWord + ">z}",
    };
    for (const std::string& input : inputs) {
        const auto start = std::chrono::steady_clock::now();
        bool ok = false;
        auto buffer = readRTF(input, &ok);
        EXPECT_TRUE(ok);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << input.substr(0, 40);
        EXPECT_GE(buffer->GetChildCount(), 1u);
    }
}

TEST(RTFReader, DeepNestingStillPairsBraces)
{
    const std::string deep(2000, '{');
    const std::string close(2000, '}');
    auto buffer = readRTF("{\\rtf1 \\pard " + deep + "\\b a" + close + "b}");
    const auto runs = contentOf(*buffer).at(0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_NE(runs[1].attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
}

TEST(RTFReader, ReadsBackWhatTheWriterWrote)
{
    const wxString odd = wxString::FromUTF8("\xC3\x96z;{}\\ \xE5\xAE\x8B");
    const wxString text = wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC a\\b{c}") + wxUniChar(29) + "\t"
                          + wxUniChar(0x1F600) + " #00:01:02-3#";
    auto buffer = makeDocument({
        {{text, style("Arial", 12)}, {"bold", style("Times New Roman", 14, true)}},
        {},
        {{"it", style(odd, 9, false, true, true, wxColour(10, 20, 30))}, {"u", style("Arial", 40, true, true, true)}},
    });
    wxRichTextRTFHandler handler;
    const std::string bytes = saveToBytes(handler, *buffer);
    auto back = readRTF(bytes);
    const auto expected = contentOf(*buffer);
    const auto actual = contentOf(*back);
    ASSERT_EQ(actual.size(), expected.size()) << bytes;
    for (size_t p = 0; p < expected.size(); ++p) {
        ASSERT_EQ(actual[p].size(), expected[p].size()) << "paragraph " << p;
        for (size_t r = 0; r < expected[p].size(); ++r) {
            const wxRichTextAttr& want = expected[p][r].attr;
            const wxRichTextAttr& got = actual[p][r].attr;
            EXPECT_EQ(utf8(got.GetFontFaceName()), utf8(want.GetFontFaceName()));
            EXPECT_EQ(utf8(actual[p][r].text), utf8(expected[p][r].text));
            EXPECT_EQ(got.GetFontSize(), want.GetFontSize());
            EXPECT_EQ(got.GetFontWeight() == wxFONTWEIGHT_BOLD, want.GetFontWeight() == wxFONTWEIGHT_BOLD);
            EXPECT_EQ(got.GetFontStyle(), want.GetFontStyle());
            EXPECT_EQ(got.GetFontUnderlined(), want.GetFontUnderlined());
            EXPECT_EQ(got.GetTextColour(), want.GetTextColour());
        }
    }
    // The reader leaves its own basic style; the editor puts its own back.
    back->SetBasicStyle(buffer->GetBasicStyle());
    EXPECT_EQ(saveToBytes(handler, *back), bytes);
}

}  // namespace
