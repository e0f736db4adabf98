// Our files in other programs, and other programs' RTF in ours.
#include "EditorFixture.h"
#include "app/Util.h"
#include "editor/RTFHandler.h"
#include "editor/SRTHandler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace editortest;

namespace {

const wxString dataDir = MIREL_EDITOR_TEST_DATA;

bool haveProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::unique_ptr<wxRichTextBuffer> readFile(const wxString& name)
{
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextRTFHandler handler;
    EXPECT_TRUE(loadFromBytes(handler, *buffer, mireltest::readBytes(dataDir + "/" + name))) << name;
    return buffer;
}

const editortest::Run* runWith(const std::vector<Paragraph>& content, const wxString& text)
{
    for (const Paragraph& runs : content)
        for (const Run& run : runs)
            if (run.text.Contains(text))
                return &run;
    return nullptr;
}

struct SampleCase {
    const char* file;
    std::vector<std::string> paragraphs;
    const char* face;         // of the run holding "bold"
    const char* underlined;   // a run that is underlined
};

void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.file;
}

const SampleCase samples[] = {
    {"libreoffice.rtf",
     {"Gr\xC3\xBC\xC3\x9F" "e bold italic under red \xE2\x82\xAC \xF0\x9F\x98\x80", "serif #00:00:05-0# after",
      "Link site end"},
     "Liberation Serif", "under"},
    {"pandoc.rtf",
     {"Gr\xC3\xBC\xC3\x9F" "e bold italic \xE2\x82\xAC \xF0\x9F\x98\x80 #00:00:05-0#", "second site end"},
     "Helvetica", "site"},
};

class OtherProgramsRTF : public testing::TestWithParam<SampleCase> {};

TEST_P(OtherProgramsRTF, ReadsTextStampsAndStyles)
{
    const SampleCase& c = GetParam();
    auto buffer = readFile(c.file);
    EXPECT_EQ(paragraphTexts(*buffer), c.paragraphs);

    wxString stamp;
    int32_t time = 0;
    EXPECT_GE(findTimeStamp(buffer->GetText(), 0, "#HH:MM:SS-m#", stamp, time), 0);
    EXPECT_EQ(time, 5000);

    const auto content = contentOf(*buffer);
    const editortest::Run* bold = runWith(content, "bold");
    const editortest::Run* italic = runWith(content, "italic");
    const editortest::Run* underlined = runWith(content, c.underlined);
    ASSERT_TRUE(bold && italic && underlined);
    EXPECT_EQ(bold->attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(bold->attr.GetFontFaceName(), c.face);
    EXPECT_NE(italic->attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(italic->attr.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(underlined->attr.GetFontUnderlined());
    EXPECT_FALSE(bold->attr.GetFontUnderlined());
}

INSTANTIATE_TEST_SUITE_P(Samples, OtherProgramsRTF, testing::ValuesIn(samples),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 6); });

TEST(OtherProgramsRTF, LibreOfficeColoursAndSizes)
{
    auto buffer = readFile("libreoffice.rtf");
    const auto content = contentOf(*buffer);
    const editortest::Run* red = runWith(content, "red");
    const editortest::Run* serif = runWith(content, "serif");
    ASSERT_TRUE(red && serif);
    EXPECT_EQ(red->attr.GetTextColour(), wxColour(255, 0, 0));
    EXPECT_EQ(serif->attr.GetFontSize(), 14);
    EXPECT_EQ(serif->attr.GetFontFaceName(), "Liberation Serif");
}

// Whitespace as the programs' text exports set it: runs of blanks and tabs
// as one blank, none at the ends of a paragraph.
std::string normalised(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::vector<std::string> normalised(const std::vector<std::string>& paragraphs)
{
    std::vector<std::string> out;
    for (const std::string& paragraph : paragraphs)
        out.push_back(normalised(paragraph));
    return out;
}

// The lines of a text file, without a byte-order mark and line ends.
std::vector<std::string> linesOf(std::string text)
{
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t cut = text.find('\n', from);
        if (cut == std::string::npos)
            cut = text.size();
        std::string line = text.substr(from, cut - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        from = cut + 1;
    }
    return lines;
}

// A document with a page header, a footer with the page number, a numbered
// list, a footnote, a table, dashes, curly quotes and Greek, Cyrillic and
// CJK text, as LibreOffice writes it: it reads to the paragraphs of
// LibreOffice's own text export of that document.
TEST(OtherProgramsRTF, LibreOfficeDocumentReadsAsLibreOfficeShowsIt)
{
    auto buffer = readFile("libreoffice-interview.rtf");
    const auto exported = linesOf(mireltest::readBytes(dataDir + "/libreoffice-interview.txt"));
    ASSERT_EQ(exported.size(), 12u);
    EXPECT_EQ(normalised(paragraphTexts(*buffer)), normalised(exported));
}

// The same text through pandoc. Its plain-text export sets the table as a
// grid and the footnote mark as "[1]"; pandoc's RTF puts each table cell in
// a paragraph and an empty paragraph after the table.
TEST(OtherProgramsRTF, PandocDocumentReadsAsPandocShowsIt)
{
    auto buffer = readFile("pandoc-interview.rtf");
    const std::vector<std::string> expected = {
        "Interview with Dr.\u00A0Müller — recorded 3–4 May",
        "“Quoted words,” she said, ‘single’ too… #00:00:05-0# then more",
        "1.\tFirst point",
        "2.\tSecond point",
        "A note follows here1 and the line goes on.",
        "Ελληνικά: καλημέρα — Русский: доброе утро",
        "中文：早上好，日本語のテキスト",
        "Speaker",
        "Line",
        "Anna",
        "Hello there",
        "",
        "End of the transcript.",
    };
    EXPECT_EQ(paragraphTexts(*buffer), expected);
}

// One transcript-like text (writers.md) as LibreOffice writes it from an
// ODT and from a DOCX document, as AbiWord writes it from the DOCX, as pandoc
// writes it, and written by hand as word processors store it (character
// words, lists, code pages of the fonts' character sets, East Asian
// double-byte text, paragraph ends of the Mac system editor): each reads to
// the paragraphs of LibreOffice's text export of the same RTF file, but
// where a line of `ours` says otherwise.
struct WriterCase {
    const char* file;  // .rtf beside its .txt
    std::map<size_t, std::string> ours;
};

void PrintTo(const WriterCase& c, std::ostream* os)
{
    *os << c.file;
}

const WriterCase writerCases[] = {
    {"libreoffice-odt", {}},
    {"libreoffice-docx", {}},
    {"abiword-docx", {}},
    {"pandoc-writers", {}},
    // LibreOffice 7.4 drops the spaces of fixed width, the joiners and the
    // direction marks; they are characters of their own.
    {"handwritten", {{12, "Spaces: c\u2002d\u2003e\u2005f; joiners and marks: z\u200Dj\u200Cn\u200El\u200Fr."}}},
};

class OtherWritersRTF : public testing::TestWithParam<WriterCase> {};

TEST_P(OtherWritersRTF, ReadsAsLibreOfficeReadsIt)
{
    const WriterCase& c = GetParam();
    auto buffer = readFile(wxString(c.file) + ".rtf");
    std::vector<std::string> expected = normalised(linesOf(mireltest::readBytes(dataDir + "/" + c.file + ".txt")));
    ASSERT_GE(expected.size(), 10u);
    for (const auto& line : c.ours) {
        ASSERT_LT(line.first, expected.size());
        expected[line.first] = line.second;
    }
    EXPECT_EQ(normalised(paragraphTexts(*buffer)), expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, OtherWritersRTF, testing::ValuesIn(writerCases), [](const auto& info) {
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// What another program reads from our file is the text the user sees. The
// programs' text exports differ in what they show of empty paragraphs:
// LibreOffice shows every paragraph, AbiWord none before the first text or
// after the last (as with LibreOffice's own RTF of the same text), pandoc
// none at all; pandoc reads a character beyond 16 bits (a surrogate pair)
// as two replacement characters, also from its own RTF.
struct ReaderCase {
    const char* program;
    const char* command;  // converts our.rtf into out.txt
    enum Empty { AllKept, EndsDropped, AllDropped } empty;
    bool joinsSurrogates = true;
};

void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.program;
}

const ReaderCase readerCases[] = {
    {"soffice",
     "soffice -env:UserInstallation=file://$PWD/profile --headless --convert-to 'txt:Text (encoded):UTF8' our.rtf"
     " && mv our.txt out.txt",
     ReaderCase::AllKept},
    {"abiword", "abiword --to=txt -o out.txt our.rtf", ReaderCase::EndsDropped},
    {"pandoc", "pandoc -f rtf -t plain --wrap=none -o out.txt our.rtf", ReaderCase::AllDropped, false},
};

// Our paragraphs as the program shows them.
std::vector<std::string> asShownBy(const ReaderCase& c, std::vector<std::string> paragraphs)
{
    const auto empty = [](const std::string& p) { return p.empty(); };
    if (c.empty == ReaderCase::AllDropped)
        paragraphs.erase(std::remove_if(paragraphs.begin(), paragraphs.end(), empty), paragraphs.end());
    if (c.empty == ReaderCase::EndsDropped) {
        while (!paragraphs.empty() && paragraphs.back().empty())
            paragraphs.pop_back();
        paragraphs.erase(paragraphs.begin(), std::find_if_not(paragraphs.begin(), paragraphs.end(), empty));
    }
    if (!c.joinsSurrogates)
        for (std::string& paragraph : paragraphs)
            for (size_t at; (at = paragraph.find("\xF0\x9F\x98\x80")) != std::string::npos;)
                paragraph.replace(at, 4, "\xEF\xBF\xBD\xEF\xBF\xBD");
    return paragraphs;
}

// The paragraphs of the program's text export: its lines, or for pandoc,
// which sets a blank line between paragraphs, the lines between those.
std::vector<std::string> paragraphsOf(const ReaderCase& c, const std::string& text)
{
    std::vector<std::string> lines = linesOf(text);
    if (c.empty != ReaderCase::AllDropped)
        return lines;
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    return lines;
}

class OurRTFElsewhere : public testing::TestWithParam<ReaderCase> {};

TEST_P(OurRTFElsewhere, ReadsOurParagraphs)
{
    const ReaderCase& c = GetParam();
    if (!haveProgram(c.program))
        GTEST_SKIP() << c.program << " is not installed";
    mireltest::TempDir dir;
    const std::vector<std::string> paragraphs = {
        "", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80 a\\b{c}", "#00:00:01-0# second line", "", "bold end", ""};
    auto buffer = makeDocument({{},
                                {{wxString::FromUTF8(paragraphs[1].c_str()), style("Arial", 12)}},
                                {{"#00:00:01-0#", style("Arial", 12, false, false, false, wxColour(128, 128, 128))},
                                 {" second line", style("Times New Roman", 14, false, true)}},
                                {},
                                {{"bold", style("Arial", 12, true)}, {" end", style("Arial", 12, false, false, true)}},
                                {}});
    wxRichTextRTFHandler handler;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("our.rtf"), saveToBytes(handler, *buffer)));
    const std::string command = "cd '" + dir.path().ToStdString() + "' && " + c.command + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(paragraphsOf(c, mireltest::readBytes(dir.file("out.txt"))), asShownBy(c, paragraphs));
}

INSTANTIATE_TEST_SUITE_P(Programs, OurRTFElsewhere, testing::ValuesIn(readerCases),
                         [](const auto& info) { return std::string(info.param.program); });

TEST(OtherPrograms, FfprobeReadsOurCueTimes)
{
    if (!haveProgram("ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed";
    mireltest::TempDir dir;
    auto buffer = makeDocument({{{"#00:00:01-0#Hello#00:00:03-5#World#00:00:05-0#", style("Arial", 12)}}});
    wxRichTextSRTHandler handler;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("cues.srt"), saveToBytes(handler, *buffer)));
    const std::string out = mireltest::commandOutput("ffprobe -v error -of csv=p=0 -show_entries packet=pts_time,duration_time '"
                                     + dir.file("cues.srt").ToStdString() + "'");
    EXPECT_EQ(out, "1.000000,2.500000\n3.500000,1.500000\n");
}

}  // namespace
