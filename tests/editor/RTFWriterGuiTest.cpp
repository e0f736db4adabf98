/*
 * Saves small documents through the RTF handler and compares the bytes with text assembled here.
 * An entry of writeCases pairs a document with the file expected for it: rtfFile() lays the
 * header, the font and colour tables and the basic style around the groups that paragraph()
 * builds, and WritesTheExactBytes runs once per entry. The single tests after it check what such a
 * table can't show, such as the state of the document after saving.
 */
#include "EditorFixture.h"
#include "editor/RTFHandler.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace {

const std::string arialBlack = "{\\f0\\fnil Arial;}";
const std::string black = "\\red0\\green0\\blue0;";
// The size word counts half points, so 24 is the 12 pt of basic(). Its indexes point to the first
// font and the first colour, which is why arialBlack and black open the tables in the cases below.
const std::string plain = "\\f0 \\fs24 \\ul0 \\b0 \\i0 \\cf0 ";

std::string rtfFile(const std::string& fonts, const std::string& colours, const std::string& paragraphs)
{
    return "{\\rtf1\\ansi{\\fonttbl" + fonts + "}\n{\\colortbl" + colours + "}\n"
           "{\\info{\\author Mirel}{\\comment Mirel}{\\vern5}}\n{" + plain + paragraphs + "}\n}";
}

std::string paragraph(const std::string& runs)
{
    // The basic words are repeated in the paragraph group, and runs bring their own group with all
    // the words again, so an empty paragraph still has its formatting.
    return "{\\pard " + plain + runs + "\\par}\n";
}

struct WriteCase {
    const char* name;
    std::vector<Paragraph> document;
    std::string expected;
    // Entries that leave this out keep their stamps; StampsRemoved is the one that sets it to
    // false.
    bool withTimeStamps = true;
};

// GoogleTest finds this by the type's namespace and prints the case name on failure instead of the
// raw bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

wxRichTextAttr basic()
{
    return style("Arial", 12);
}

wxRichTextAttr capitals()
{
    wxRichTextAttr attr = basic();
    // The flags say which effect bits count and the effects give their values, so both calls are
    // needed to switch capitals on.
    attr.SetTextEffects(wxTEXT_ATTR_EFFECT_CAPITALS);
    attr.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_CAPITALS);
    return attr;
}

// Characters beyond Latin-1 are written as UTF-16 units, each with a question mark (3f) as
// fallback: U+1F600 splits into D83D and DE00, hence 55357 and 56832. In a face name the semicolon
// is escaped too, as it would end the font entry. In StampsRemoved the second run is nothing but a
// stamp, so its group and its grey both vanish from the file, while the space after the first
// stamp stays.
const WriteCase writeCases[] = {
    {"EmptyDocument", {{}}, rtfFile(arialBlack, black, paragraph(""))},
    {"OneRun", {{{"Hi", basic()}}}, rtfFile(arialBlack, black, paragraph("{" + plain + "Hi}"))},
    {"TwoParagraphs", {{{"A", basic()}}, {{"B", basic()}}},
     rtfFile(arialBlack, black, paragraph("{" + plain + "A}") + paragraph("{" + plain + "B}"))},
    {"EscapedCharacters",
     {{{wxString::FromUTF8("a\\b{c} \xC3\xA4\x7F\xE2\x82\xAC") + wxUniChar(29) + "\t" + wxUniChar(0x1F600), basic()}}},
     rtfFile(arialBlack, black,
             paragraph("{" + plain + "a\\\\b\\{c\\} \\'e4\\'7f\\u8364\\'3f\\line \\tab \\u55357\\'3f\\u56832\\'3f}"))},
    {"SameFaceTwoColours",
     {{{"a", style("Times New Roman", 12)}, {"b", style("Times New Roman", 12, false, false, false, wxColour(128, 128, 128))}}},
     rtfFile(arialBlack + "{\\f1\\fnil Times New Roman;}", black + "\\red128\\green128\\blue128;",
             paragraph("{\\f1 \\fs24 \\ul0 \\b0 \\i0 \\cf0 a}{\\f1 \\fs24 \\ul0 \\b0 \\i0 \\cf1 b}"))},
    {"BoldItalicUnderlinedSize",
     {{{"x", style("Arial", 9, true, true, true)}}},
     rtfFile(arialBlack, black, paragraph("{\\f0 \\fs18 \\ul \\b \\i \\cf0 x}"))},
    {"EqualNeighboursMerge", {{{"ab", basic()}, {"cd", basic()}}},
     rtfFile(arialBlack, black, paragraph("{" + plain + "abcd}"))},
    {"FaceNamesEscaped",
     {{{"x", style(wxString::FromUTF8("\xC3\x96z;{}\\"), 12)}, {"y", style(wxString::FromUTF8("\xE5\xAE\x8B"), 12)}}},
     rtfFile(arialBlack + "{\\f1\\fnil \\'d6z\\'3b\\{\\}\\\\;}{\\f2\\fnil \\u23435\\'3f;}", black,
             paragraph("{\\f1 \\fs24 \\ul0 \\b0 \\i0 \\cf0 x}{\\f2 \\fs24 \\ul0 \\b0 \\i0 \\cf0 y}"))},
    {"CapitalsInFileOnly", {{{"Hello", capitals()}}}, rtfFile(arialBlack, black, paragraph("{" + plain + "HELLO}"))},
    {"StampsRemoved",
     {{{"#00:00:01-0# Hello", basic()}, {"#00:00:02-0#", style("Arial", 12, false, false, false, wxColour(128, 128, 128))}}},
     rtfFile(arialBlack, black, paragraph("{" + plain + " Hello}")), false},
    {"StampsKept", {{{"#00:00:01-0# Hello", basic()}}},
     rtfFile(arialBlack, black, paragraph("{" + plain + "#00:00:01-0# Hello}"))},
};

class RTFWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(RTFWrite, WritesTheExactBytes)
{
    const WriteCase& c = GetParam();
    auto buffer = makeDocument(c.document);
    wxRichTextRTFHandler handler;
    TranscriptWriteOptions options;
    options.withTimeStamps = c.withTimeStamps;
    EXPECT_EQ(saveToBytes(handler, *buffer, options), c.expected);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Documents, RTFWrite, testing::ValuesIn(writeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RTFWriter, LeavesTheDocumentUnchanged)
{
    auto buffer = makeDocument({{{"ab", basic()}, {"cd", basic()}, {"Hi", capitals()}}});
    wxRichTextRTFHandler handler;
    saveToBytes(handler, *buffer);
    // The first two runs have equal styles and are joined in the file, but the buffer must still
    // hold three, and the capitals must not have replaced the letters of "Hi".
    ASSERT_EQ(contentOf(*buffer).at(0).size(), 3u);
    EXPECT_EQ(contentOf(*buffer)[0][2].text, "Hi");
}

TEST(RTFWriter, UnsetColourIsBlackAndBasicStyleWithoutFontHasNoFontWords)
{
    wxRichTextBuffer buffer;
    // An empty attribute carries no font, so the font table stays empty and the document group has
    // only its colour word. Black is entered all the same, since that word needs index 0.
    buffer.SetBasicStyle(wxRichTextAttr());
    wxRichTextRTFHandler handler;
    const std::string bytes = saveToBytes(handler, buffer);
    EXPECT_NE(bytes.find("{\\fonttbl}\n{\\colortbl\\red0\\green0\\blue0;}"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\n{\\cf0 }\n}"), std::string::npos) << bytes;
}

TEST(RTFWriter, EmptyPatternRemovesNothingAndEnds)
{
    auto buffer = makeDocument({{{"#00:00:01-0# a", basic()}}});
    wxRichTextRTFHandler handler;
    TranscriptWriteOptions options;
    // An empty string is found at every position with length 0, so a removal loop would never
    // advance; the test has to end as well as keep the text.
    options.timeStampPattern = "";
    options.withTimeStamps = false;
    EXPECT_NE(saveToBytes(handler, *buffer, options).find("#00:00:01-0# a"), std::string::npos);
}

TEST(RTFWriter, HandlesItsExtensionInAnyCase)
{
    wxRichTextRTFHandler handler;
    EXPECT_TRUE(handler.CanHandle("/t/a.RTF"));
    EXPECT_TRUE(handler.CanHandle("b.rtf"));
    // Only the last extension counts.
    EXPECT_FALSE(handler.CanHandle("c.rtf.txt"));
    EXPECT_EQ(handler.GetName(), "RTF");
    EXPECT_EQ(handler.GetType(), 4);
}

}  // namespace
