/*
 * Feeds small RTF documents to the RTF handler and compares the paragraphs, runs and styles that
 * end up in a wxRichTextBuffer with expected ones. Most inputs are rows of one table that drives a
 * parameterised test on paragraph texts; the separate tests after it look at attributes, time
 * stamps, the handler's flag for a document cut short, refused input, very long or deeply nested
 * input, and a round trip through the writer. Bytes pass through loadFromBytes into a buffer, and
 * paragraphTexts or contentOf turns that buffer into plain values to compare. The tests share no
 * state.
 */
#include "EditorFixture.h"
#include "app/Util.h"
#include "editor/RTFHandler.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace editortest;

namespace {

// Reads the bytes with a handler and a buffer of its own, so nothing carries over from an earlier
// call, and hands the buffer to the caller. The handler's verdict goes to ok; a test that passes
// no pointer doesn't check it and relies on its checks of the content to notice a failed load.
std::unique_ptr<wxRichTextBuffer> readRTF(const std::string& bytes, bool* ok = nullptr)
{
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextRTFHandler handler;
    const bool read = loadFromBytes(handler, *buffer, bytes);
    if (ok)
        *ok = read;
    return buffer;
}

// One input and the paragraphs it must give. The name doubles as the test's name, so it has to be
// unique in the table and made of letters, digits or underscores.
struct TextCase {
    const char* name;
    // The body brings its own closing brace for the group that the test opens. Cases such as
    // EndsInsideWord leave it out to stop in the middle of the document. It is a std::string
    // rather than a char pointer so that it can hold a NUL byte: NulBytesIgnored gives the length,
    // 10, because a conversion from the bare literal would stop at the NUL.
    std::string body;  // after "{\rtf1 "
    // In UTF-8, one string a paragraph, empty paragraphs included. A \line doesn't split a
    // paragraph: it shows up as the character 0x1D inside the string.
    std::vector<std::string> paragraphs;
};

// GoogleTest finds this by the argument's type and uses it to print the parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

// A paragraph of hexadecimal escapes in a font of the character set.
std::string inCharset(int charset, const std::string& escapes)
{
    // Font 0 is there as an ordinary neighbour; the text is in font 1, whose \fcharset picks the
    // code page for the escapes. The blanks after the number and after \f1 end those control words
    // and aren't text. The last brace closes the document, so the result is a complete body: with
    // charset 204, \'e4 reads as the Cyrillic letter д, where the Western page gives ä.
    return "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset" + std::to_string(charset) + " F;}}\\pard \\f1 "
           + escapes + "}";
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
    {"OwnParagraphGroupsEndingInPar",
     "{\\f0 \\ul0 {\\pard \\b0 \\par}\n{\\pard \\b0 {a}\\par}\n{\\pard {\\b0  \\tab }\\par}\n{\\pard \\par}\n}}",
     {"", "a", " \t", ""}},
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
    {"HexEscapeUndefinedInWindowsCodePageAsLatin1", "\\pard \\'81\\'8d\\'8f\\'90\\'9d}", {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}},
    {"CentralEuropeanCharset", inCharset(238, "\\'b3\\'f3d\\'9f"), {"łódź"}},
    {"CyrillicCharset", inCharset(204, "\\'e4\\'ee\\'e1\\'f0\\'ee\\'e5"), {"доброе"}},
    {"GreekCharset", inCharset(161, "\\'ea\\'e1\\'eb\\'e7\\'ec\\'dd\\'f1\\'e1"), {"καλημέρα"}},
    {"TurkishCharset", inCharset(162, "\\'fd\\'f0d\\'fdr"), {"ığdır"}},
    {"HebrewCharset", inCharset(177, "\\'f9\\'ec\\'e5\\'ed"), {"שלום"}},
    {"ArabicCharset", inCharset(178, "\\'e3\\'d1\\'cd\\'c8\\'c7"), {"مرحبا"}},
    {"BalticCharset", inCharset(186, "\\'e0\\'e8\\'e6\\'eb"), {"ąčęė"}},
    {"VietnameseCharset", inCharset(163, "\\'d0\\'e0"), {"Đà"}},
    {"ThaiCharset", inCharset(222, "\\'ca\\'c7\\'d1\\'ca\\'b4\\'d5"), {"สวัสดี"}},
    {"JapaneseCharsetTwoBytesACharacter", inCharset(128, "\\'93\\'fa\\'96\\'7b\\'83\\'41"), {"日本ア"}},
    {"JapaneseTrailByteAsItself", inCharset(128, "\\'83A\\'83\\par x"), {"ア", "x"}},
    {"SimplifiedChineseCharset", inCharset(134, "\\'d6\\'d0\\'ce\\'c4"), {"中文"}},
    {"KoreanCharset", inCharset(129, "\\'c7\\'d1\\'b1\\'b9"), {"한국"}},
    {"TraditionalChineseCharset", inCharset(136, "\\'a4\\'a4\\'a4\\'e5"), {"中文"}},
    {"FontCodePageEndsWithItsGroup",
     "{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}\\pard \\'e4{\\f1 \\'e4}\\'e4\\f1 \\'e4\\f0 \\'e4\\f1\\plain \\'e4}",
     {"äдäдää"}},
    {"DocumentCodePageUnlessTheFontIsWestern",
     "\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 A;}{\\f1 B;}{\\f2\\fcharset1 C;}}\\pard \\'e4\\f0 \\'e4\\f1 \\'e4\\f2 \\'e4}",
     {"дäдд"}},
    {"UnknownCodePageReadAsWindowsWestern", "\\ansi\\ansicpg99999\\pard \\'e4\\'80}", {"ä€"}},
    {"UnicodeFallbackInACodePage", inCharset(204, "\\u1076\\'e4\\u1072\\'e0 \\'e4"), {"да д"}},
    {"HexEscapeNotHexIgnored", "\\pard a\\'zzb}", {"azzb"}},
    {"StampTag", "\\pard \\'a4<3723400>rest}", {"(1:02:03.4)rest"}},
    {"StampTagEatsBlank", "\\pard \\'a4<3723400> rest}", {"(1:02:03.4)rest"}},
    {"HyperlinkStamp", "\\pard {\\field{\\*\\fldinst HYPERLINK 01:02:03-4 }{\\fldrslt 01:02:03-4 }}}", {"#01:02:03-4#"}},
    {"HyperlinkStampQuoted", "\\pard {\\field{\\*\\fldinst HYPERLINK \"01:02:03-4\" }{\\fldrslt x}}}", {"#01:02:03-4#"}},
    {"HyperlinkTextKept",
     "\\pard see {\\field{\\*\\fldinst {HYPERLINK \"http://x.org/\"}}{\\fldrslt {\\ul link}}} end}",
     {"see link end"}},
    {"OtherFieldKeepsResult", "\\pard p{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}.}", {"p3."}},
    {"ControlSymbolsKeepTheNextWord", "\\pard Mr.\\~Smith super\\-cali\\_x}",
     {"Mr.\xC2\xA0Smith super\xC2\xAD" "cali\xE2\x80\x91x"}},
    {"QuoteAndBulletWords", "\\pard don\\rquote t, \\ldblquote q\\rdblquote , \\lquote s\\rquote , \\bullet  b}",
     {"don’t, “q”, ‘s’, • b"}},
    {"DashAndSpaceWords", "\\pard a\\emdash b\\endash c\\enspace d\\emspace e\\qmspace f}",
     {"a—b–c\u2002d\u2003e\u2005f"}},
    {"JoinerAndMarkWords", "\\pard z\\zwj j\\zwnj n\\ltrmark l\\rtlmark r\\zwbo o\\zwnbo p}",
     {"z\u200Dj\u200Cn\u200El\u200Fr\u200Bo\uFEFFp"}},
    {"ListMarkersAsWordProcessorsWriteThem",
     "{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset2 Symbol;}}"
     "{\\listtext\\pard\\plain\\f1\\fs20 \\'b7\\tab}\\pard\\plain\\ls1 first item\\par "
     "{\\pntext\\f1\\'b7\\tab}\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}second item\\par "
     "{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\pard\\plain\\ls2 third\\par "
     "{\\listtext\\pard\\plain 1.\\tab}\\pard\\plain\\ls3 numbered one\\par "
     "{\\pntext\\f0 2.\\tab}\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}numbered two\\par }",
     {"•\tfirst item", "•\tsecond item", "•\tthird", "1.\tnumbered one", "2.\tnumbered two"}},
    {"ListNumbersFromTheOlderNumberingWhereTheItemHasNone",
     "{\\fonttbl{\\f1\\fcharset2 Symbol;}}"
     "{\\listtext\\pard  \\tab}\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxtb }{\\pntxta .}}{numbered one}{\\par}"
     "{\\listtext\\pard  \\tab}\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxtb }{\\pntxta .}}{numbered two}{\\par}"
     "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}bullet\\par "
     "\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart3{\\pntxta )}}x\\par \\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart3{\\pntxta )}}y\\par "
     "\\pard z\\par \\pard{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart27{\\pntxta .}}w\\par "
     "{\\pntext 5.\\tab}\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}own\\par }",
     {"1.\tnumbered one", "2.\tnumbered two", "•\tbullet", "III)\tx", "IV)\ty", "z", "aa.\tw", "5.\town"}},
    {"SymbolFontKeepsItsCharacters", "{\\fonttbl{\\f1\\fcharset2 Wingdings;}}\\pard {\\f1 \\'b7\\'61}}", {"•\uF061"}},
    {"SymbolFontShowsGreekAndSigns",
     "{\\fonttbl{\\f0\\fswiss Arial;}{\\f3\\froman\\fcharset2\\fprq2 Symbol;}}\\pard {\\f3 \\'61\\'62\\'ae\\'44\\'b9}}",
     {"αβ→Δ≠"}},
    {"SymbolFaceWithoutSymbolCharsetIsText", "{\\fonttbl{\\f0\\fnil Symbol;}}\\pard \\f0 \\'e4\\'61}", {"äa"}},
    {"SymbolFontPrivateUseReadAsItsByte",
     "{\\fonttbl{\\f3\\fcharset2 Symbol;}{\\f4\\fcharset2 Wingdings;}}"
     "{\\listtext\\pard\\plain\\f3 \\u61623\\'3f\\tab}\\pard\\plain\\ls1 item\\par "
     "\\pard {\\f3 \\u61537\\'3f}{\\f4 \\u61623\\'3f\\u61490\\'3f}\\u61623\\'3f}",
     {"•\titem", "α•\uF032\uF0B7"}},
    {"MacRomanDocument", "\\mac\\pard M\\'8ac \\'d2R\\'9aman\\'d3 \\'d5s \\'9f \\'8e \\'96}",
     {"Mäc “Röman” ’s ü é ñ"}},
    {"DosDocument", "\\pc\\pard P\\'84c \\'81 \\'e1 \\'82 \\'ab \\'9b}", {"Päc ü ß é ½ ¢"}},
    {"DosMultilingualDocument", "\\pca\\pard \\'b5\\'9b}", {"Áø"}},
    {"MacCodePagesByNumber",
     "\\ansi\\ansicpg10000\\pard \\'8a{\\ansicpg10001 \\'93\\'fa\\'96\\'7b}{\\ansicpg10007 \\'84\\'ee}"
     "{\\ansicpg10079 \\'de\\'e0}{\\ansicpg10029 \\'88}}",
     {"ä日本ДоÞýą"}},
    {"UnicodeFormOfUpr", "\\pard a{\\upr{ANSI-ONLY}{\\*\\ud{\\u1055?\\u1088?\\u1080?}}}b}", {"aПриb"}},
    {"FontCodePageOverItsCharset",
     "{\\fonttbl{\\f0\\fnil\\fcharset128\\cpg65001 MS Gothic;}{\\f1\\cpg1251\\fcharset0 B;}}"
     "\\pard \\f0 \\'e6\\'97\\'a5\\'e6\\'9c\\'ac\\f1 \\'e4}",
     {"日本д"}},
    {"HiddenTextLeftOut", "\\pard vis{\\v hidden}ible \\v hid\\v0 end \\v x\\plain y\\par \\v {\\v0 z}\\par}",
     {"visible end y", "z"}},
    {"HiddenUnicodeAndFallbackLeftOut", "\\pard a{\\v \\u8364?\\'e4}b}", {"ab"}},
    {"ControlWordEndsAtNonLetter", "\\pard \\b0abc\\i0.}", {"abc."}},
    {"LineWord", "\\pard a\\line b}", {"a\x1D" "b"}},
    {"BackslashNewlineEndsTheParagraph", "\\pard a\\\nb}", {"a", "b"}},
    {"BackslashCarriageReturnEndsTheParagraph", "\\pard a\\\rb}", {"a", "b"}},
    {"MacTextEditParagraphs",
     "\\ansi\\ansicpg1252\\cocoartf2639\n{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n"
     "\\pard\\tx566\\pardirnatural\\partightenfactor0\n\n\\f0\\fs24 \\cf0 First one.\\\nSecond one.\\\n\\\nAfter a blank.}",
     {"First one.", "Second one.", "", "After a blank."}},
    {"LiteralBackslashLineStaysText", "\\pard a\\\\line b}", {"a\\line b"}},
    {"BackslashBeforeCRLFEndsTheParagraph", "\\pard a\\\r\nb\\\r\nc}", {"a", "b", "c"}},
    {"Tab", "\\pard a\\tab b}", {"a\tb"}},
    {"TabOfTheFileIsATab", "\\pard a\tb\rc\nd\x01" "e}", {"a\tbcde"}},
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

// Needs no set-up of its own; it only ties the parameter type to the suite, so that each row of
// the table runs as a separate test.
class RTFReadText : public testing::TestWithParam<TextCase> {};

// Puts the common opening before the body, reads the whole and compares the list of paragraphs at
// once, so that a surplus or missing empty paragraph fails just as wrong text does. Styles are
// left to the tests further down.
TEST_P(RTFReadText, GivesTheParagraphs)
{
    const TextCase& c = GetParam();
    bool ok = false;
    auto buffer = readRTF("{\\rtf1 " + c.body, &ok);
    // Holds for the rows that end in the middle of a word or a field too: a document that breaks
    // off still counts as read.
    EXPECT_TRUE(ok);
    EXPECT_EQ(paragraphTexts(*buffer), c.paragraphs);
}

// The generator turns the row's name into the test's name, so one row can be run alone with a
// filter; a name used twice would make GoogleTest reject the suite.
INSTANTIATE_TEST_SUITE_P(Inputs, RTFReadText, testing::ValuesIn(textCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A click on a stamp seeks to its time: the hours of a quoted hyperlink
// (the form word processors write) count.
TEST(RTFReader, QuotedHyperlinkStampKeepsItsTime)
{
    // Instruction and result sit in groups of their own inside the field. The stamp is made from
    // the instruction, and the result, which holds the same time as text, must not appear a second
    // time.
    auto buffer = readRTF("{\\rtf1 \\pard at {\\field{\\*\\fldinst {HYPERLINK \"01:05:06-7\" }}{\\fldrslt {01:05:06-7}}} on}");
    EXPECT_EQ(paragraphTexts(*buffer), std::vector<std::string>{"at #01:05:06-7# on"});
    wxString stamp;
    int32_t time = 0;
    // 3 is the index of the first '#', after the three characters of "at ".
    EXPECT_EQ(findTimeStamp(buffer->GetText(), 0, "#HH:MM:SS-m#", stamp, time), 3);
    // In milliseconds: 1 h is 3600000, 5 min 300000, 6 s 6000 and 7 tenths 700, together 3906700.
    // With the hour lost it would be 306700.
    EXPECT_EQ(time, 3906700);
}

// A document whose groups are still open at its end was cut short: it reads
// as far as it goes, and the handler says so.
TEST(RTFReader, DocumentCutShortIsReported)
{
    // A whole document, opening included, and whether the handler must report it as cut short.
    struct Case {
        std::string bytes;
        bool cutShort;
    };
    // The first six stop with at least one group open: in text, in the font table, in a skipped
    // group, in a field, and right after a lone backslash. The last two must not be reported: in
    // one the groups balance, in the other there are more closing braces than opening ones and a
    // line end after them.
    const Case cases[] = {
        {"{\\rtf1 {\\par first}{\\par sec", true},
        {"{\\rtf1 \\pard a\\par b", true},
        {"{\\rtf1 {\\fonttbl{\\f0 Arial;}", true},
        {"{\\rtf1 \\pard a{\\*\\generator x", true},
        {"{\\rtf1 \\pard a{\\field{\\*\\fldinst HYPERLINK 01:02:03-4", true},
        {"{\\rtf1 \\pard a\\", true},
        {"{\\rtf1 {\\par first}{\\par second}}", false},
        {"{\\rtf1 \\pard a}}}\n", false},
    };
    for (const Case& c : cases) {
        auto buffer = std::make_unique<wxRichTextBuffer>();
        wxRichTextRTFHandler handler;
        // The load succeeds either way; being cut short is told through readEndedEarly alone, so a
        // caller that looks only at the return value won't learn of it.
        EXPECT_TRUE(loadFromBytes(handler, *buffer, c.bytes));
        EXPECT_EQ(handler.readEndedEarly, c.cutShort) << c.bytes;
    }
    // The first case once more, now for its text: the unfinished last paragraph must be kept as
    // far as it goes, "sec" and not just "first".
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextRTFHandler handler;
    ASSERT_TRUE(loadFromBytes(handler, *buffer, cases[0].bytes));
    EXPECT_EQ(paragraphTexts(*buffer), (std::vector<std::string>{"first", "sec"}));
    // Our own file is whole.
    ASSERT_TRUE(loadFromBytes(handler, *buffer, saveToBytes(handler, *makeDocument({{{"a", style("Arial", 12)}}}))));
    // The same handler has just read a document that was cut short, so this also checks that a new
    // load resets the flag instead of keeping the earlier true.
    EXPECT_FALSE(handler.readEndedEarly);
}

// Follows fonts and colours from the tables at the head to the runs that name them by number, and
// checks that \plain drops all that was set before it.
TEST(RTFReader, ReadsStylesFromTheTables)
{
    // Font 1 has a \panose group before its name and font 2 a \falt group after it; neither may
    // leak into the face name. Colour 1 is the red one, since the entry before the first semicolon
    // is number 0.
    auto buffer = readRTF(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\froman\\fcharset0{\\*\\panose 02020603}Times New Roman;}"
        "{\\f2\\fswiss Helvetica{\\*\\falt Arial};}}\n"
        "{\\colortbl;\\red255\\green0\\blue0;}\n"
        "\\pard \\f1\\fs25\\b\\i\\ul\\cf1 R\\plain K\\f2 H\\f9 x}");
    const auto content = contentOf(*buffer);
    ASSERT_EQ(content.size(), 1u);
    // Three runs come from four letters: R with everything set, K after \plain, and H and x
    // together, because \f9 isn't in the table and so leaves the font as it was.
    ASSERT_EQ(content[0].size(), 3u);
    const wxRichTextAttr& r = content[0][0].attr;
    EXPECT_EQ(content[0][0].text, "R");
    EXPECT_EQ(r.GetFontFaceName(), "Times New Roman");
    // \fs counts half points: 25 / 2 is 12.5, and the half is cut off.
    EXPECT_EQ(r.GetFontSize(), 12);
    EXPECT_EQ(r.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(r.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(r.GetFontUnderlined());
    EXPECT_EQ(r.GetTextColour(), wxColour(255, 0, 0));
    const wxRichTextAttr& k = content[0][1].attr;
    // The document has no \deff, so \plain leaves the face name empty; it doesn't fall back on
    // font 0, Arial.
    EXPECT_EQ(k.GetFontFaceName(), "");
    // Text that isn't bold comes out of the reader as LIGHT, not NORMAL. Comparisons elsewhere
    // therefore ask only whether a run is bold.
    EXPECT_EQ(k.GetFontWeight(), wxFONTWEIGHT_LIGHT);
    EXPECT_FALSE(k.GetFontUnderlined());
    EXPECT_EQ(k.GetTextColour(), wxColour(0, 0, 0));
    EXPECT_EQ(content[0][2].text, "Hx");  // an unknown font number changes nothing
    EXPECT_EQ(content[0][2].attr.GetFontFaceName(), "Helvetica");
}

// The control words set before a single letter, and the size in whole points that the letter must
// have.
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
        // at(0) throws if no paragraph was read, which GoogleTest reports as a failure, where [0]
        // would be undefined. The ASSERT then guards the access to the first run below.
        ASSERT_EQ(content.at(0).size(), 1u) << c.words;
        EXPECT_EQ(content[0][0].attr.GetFontSize(), c.points) << c.words;
    }
}

TEST(RTFReader, UnderlineOffWordsOfOtherPrograms)
{
    auto buffer = readRTF("{\\rtf1 \\pard \\ul a\\ulnone b\\uldb c\\ul0 d}");
    // auto without a reference copies the paragraph, so runs stays valid after the list returned
    // by contentOf is gone.
    const auto runs = contentOf(*buffer).at(0);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].attr.GetFontUnderlined());
    EXPECT_FALSE(runs[1].attr.GetFontUnderlined());
    EXPECT_TRUE(runs[2].attr.GetFontUnderlined());
    EXPECT_FALSE(runs[3].attr.GetFontUnderlined());
}

// Face names with Unicode escapes (their fallbacks dropped) and with
// hexadecimal escapes in the code page of the font's own character set.
TEST(RTFReader, FaceNamesOfTheFontTable)
{
    // The entries of a font table, without its outer group, and the face names expected from them
    // in UTF-8.
    struct Case {
        const char* table;
        std::vector<std::string> faces;  // of fonts 0, 1 and 2
    };
    const Case cases[] = {
        {"{\\f0 \\u23435?\\u20307\\'cc;}{\\f1\\uc2\\u23435\\'cb\\'ce B;}{\\f2 C;}",
         {"\xE5\xAE\x8B\xE4\xBD\x93", "\xE5\xAE\x8B B", "C"}},
        {"{\\f0\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb;}{\\f1\\fcharset128 \\'82\\'6c\\'82\\'72 Gothic;}{\\f2 \\'e4;}",
         {"Ариал", "ＭＳ Gothic", "ä"}},
    };
    for (const Case& c : cases) {
        auto buffer = readRTF(std::string("{\\rtf1{\\fonttbl") + c.table + "}\\pard \\f0 a\\f1 b\\f2 c}");
        const auto runs = contentOf(*buffer).at(0);
        ASSERT_EQ(runs.size(), 3u) << c.table;
        // Each letter is set in a font of its own, so run i shows the name of font i.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(utf8(runs[i].attr.GetFontFaceName()), c.faces[i]) << c.table;
    }
}

// The text never selects a font, so its face can come only from \deff1. That word stands before
// the font table, which means the number has to be kept until the table has been read.
TEST(RTFReader, DefaultFontFromDeff)
{
    auto buffer = readRTF("{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\pard x}");
    EXPECT_EQ(contentOf(*buffer).at(0).at(0).attr.GetFontFaceName(), "B");
}

// The lone semicolon at the start is entry 0, which stands for black here, and red is entry 1;
// skipping the empty entry would shift all the numbers by one. There is no entry 7, so \cf7 keeps
// the colour in force and X joins the run of K.
TEST(RTFReader, ColourTableWithEmptyFirstEntry)
{
    auto buffer = readRTF("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\pard \\cf1 R\\cf0 K\\cf7 X}");
    const auto runs = contentOf(*buffer).at(0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].attr.GetTextColour(), wxColour(255, 0, 0));
    EXPECT_EQ(runs[1].text, "KX");
    EXPECT_EQ(runs[1].attr.GetTextColour(), wxColour(0, 0, 0));
}

// The three bytes of the UTF-8 mark come before the opening brace and must be passed over before
// the signature is looked for. They don't make the text UTF-8: \'fc and \'df are still read in the
// Windows code page, as ü and ß.
TEST(RTFReader, ByteOrderMarkBeforeTheDocument)
{
    bool ok = false;
    auto buffer = readRTF("\xEF\xBB\xBF{\\rtf1\\ansi \\pard Gr\\'fc\\'dfe\\par}", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(paragraphTexts(*buffer), std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F" "e"});
}

// The signature has to be checked before the buffer is cleared, or a refused load would cost the
// user the text that is open. All four inputs go to the same buffer, so the text must survive each
// refusal: plain text, no bytes at all, a wrong first word, and a byte-order mark with no RTF
// after it.
TEST(RTFReader, SomethingElseThanRTFFailsAndLeavesTheBuffer)
{
    auto buffer = makeDocument({{{"keep", style("Arial", 12)}}});
    wxRichTextRTFHandler handler;
    for (const std::string bytes : {"Hello world", "", "{\\rtx1 x}", "\xEF\xBB\xBFplain"}) {
        EXPECT_FALSE(loadFromBytes(handler, *buffer, bytes)) << bytes;
        EXPECT_EQ(paragraphTexts(*buffer), std::vector<std::string>{"keep"});
    }
}

// Guards against recursion for each brace, against work that grows with the square of the length,
// and against numbers that overflow. Every input must still count as read, though several of them
// end with groups open.
TEST(RTFReader, HostileInputEndsQuickly)
{
    const std::string deep(1000000, '{');
    const std::string longWord(5000000, '1');
    // A million open braces; words, numbers and a link target of up to five million characters;
    // and a \bin that announces two billion bytes where four follow, so the skip has to stop at
    // the end of the data.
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
        // The limit is wall-clock time for one input and includes building the buffer. The message
        // shows just the first 40 characters, since an input can be megabytes long.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << input.substr(0, 40);
        // Even when hardly any text is left, the buffer must hold at least one paragraph.
        EXPECT_GE(buffer->GetChildCount(), 1u);
    }
}

// Bold is set 2000 groups down and has to end when those groups close. Should the reader stop
// counting braces at some depth, the closing ones would no longer match: b would stay bold, or the
// document would end before it.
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

// Writes a document, reads it back and compares first the runs and then the bytes of a second
// save. The document gathers what is easily lost on the way: empty paragraphs at the start, in the
// middle and at the end, a paragraph of nothing but blanks and a tab, and changes of font, size,
// style and colour.
TEST(RTFReader, ReadsBackWhatTheWriterWrote)
{
    // A face name full of characters that mean something in a font table: the semicolon ends an
    // entry, and braces and the backslash are syntax. Ö and the Chinese character need escapes as
    // well.
    const wxString odd = wxString::FromUTF8("\xC3\x96z;{}\\ \xE5\xAE\x8B");
    const wxString text = wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC a\\b{c}") + wxUniChar(29) + "\t"
                          + wxUniChar(0x1F600) + " #00:01:02-3#";
    auto buffer = makeDocument({
        {},
        {{text, style("Arial", 12)}, {"bold", style("Times New Roman", 14, true)}},
        {},
        {{" \t ", style("Arial", 12)}},
        {{"it", style(odd, 9, false, true, true, wxColour(10, 20, 30))}, {"u", style("Arial", 40, true, true, true)}},
        {},
    });
    wxRichTextRTFHandler handler;
    const std::string bytes = saveToBytes(handler, *buffer);
    auto back = readRTF(bytes);
    const auto expected = contentOf(*buffer);
    const auto actual = contentOf(*back);
    // ASSERT, not EXPECT, here and for the runs below: the loops index both lists by the expected
    // sizes and would run past the end of a shorter one.
    ASSERT_EQ(actual.size(), expected.size()) << bytes;
    for (size_t p = 0; p < expected.size(); ++p) {
        ASSERT_EQ(actual[p].size(), expected[p].size()) << "paragraph " << p;
        for (size_t r = 0; r < expected[p].size(); ++r) {
            const wxRichTextAttr& want = expected[p][r].attr;
            const wxRichTextAttr& got = actual[p][r].attr;
            EXPECT_EQ(utf8(got.GetFontFaceName()), utf8(want.GetFontFaceName()));
            EXPECT_EQ(utf8(actual[p][r].text), utf8(expected[p][r].text));
            EXPECT_EQ(got.GetFontSize(), want.GetFontSize());
            // Only bold or not is compared, since the reader gives text that isn't bold the weight
            // LIGHT, whatever weight it had in the buffer that was saved.
            EXPECT_EQ(got.GetFontWeight() == wxFONTWEIGHT_BOLD, want.GetFontWeight() == wxFONTWEIGHT_BOLD);
            EXPECT_EQ(got.GetFontStyle(), want.GetFontStyle());
            EXPECT_EQ(got.GetFontUnderlined(), want.GetFontUnderlined());
            EXPECT_EQ(got.GetTextColour(), want.GetTextColour());
        }
    }
    // The reader leaves its own basic style; the editor puts its own back.
    back->SetBasicStyle(buffer->GetBasicStyle());
    // The second save must match byte for byte. This also covers what the writer puts out beyond
    // the attributes compared above, such as the tables and the order of the control words.
    EXPECT_EQ(saveToBytes(handler, *back), bytes);
}

}  // namespace
