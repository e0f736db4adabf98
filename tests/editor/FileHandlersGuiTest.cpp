/*
 * Checks which rich text file handlers the program registers and what saveBufferToFile writes
 * through them for each extension. The fixture fetches the installed RTF handler before each of
 * its tests. Save tests build a small document, write it into a temporary folder and judge the
 * result by its raw bytes or by loading it into a fresh buffer, so a fault in writing or in
 * reading back shows up.
 */
#include "EditorFixture.h"
#include "editor/FileHandlers.h"
#include "editor/RTFHandler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace {

std::vector<std::string> handlerNames()
{
    std::vector<std::string> names;
    for (auto node = wxRichTextBuffer::GetHandlers().GetFirst(); node; node = node->GetNext())
        names.push_back(static_cast<wxRichTextFileHandler*>(node->GetData())->GetName().ToStdString());
    return names;
}

// The handlers are installed once, when the test program starts, as the
// program does.
class FileHandlers : public testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so tests can use rtf without
    // checking it.
    void SetUp() override { rtf = installedRtfHandler(); ASSERT_NE(rtf, nullptr); }
    wxRichTextRTFHandler* rtf = nullptr;
};

TEST_F(FileHandlers, ListInDialogOrderAndInstalledOnce)
{
    // The whole list is compared, so a missing, doubled or reordered handler fails here.
    EXPECT_EQ(handlerNames(), (std::vector<std::string>{"RTF", "Text", "XML", "SRT"}));
    // A second installation keeps the handlers that editors hold.
    EXPECT_EQ(installFileHandlers(), rtf);
    EXPECT_EQ(handlerNames(), (std::vector<std::string>{"RTF", "Text", "XML", "SRT"}));
    EXPECT_EQ(wxRichTextBuffer::FindHandler("RTF"), rtf);
    // The second argument picks the save list instead of the load list: SRT can be written but not
    // opened.
    const wxString loadable = wxRichTextBuffer::GetExtWildcard(false, false);
    EXPECT_TRUE(loadable.Contains("*.rtf") && loadable.Contains("*.txt") && loadable.Contains("*.xml"));
    EXPECT_FALSE(loadable.Contains("*.srt"));
    EXPECT_TRUE(wxRichTextBuffer::GetExtWildcard(false, true).Contains("*.srt"));
}

TEST(FileHandlerClasses, CanBeMadeByName)
{
    for (const char* name : {"wxRichTextRTFHandler", "wxRichTextSRTHandler", "wxRichTextUTF8TextHandler"}) {
        // An unregistered class name gives null, which the cast passes on, so one check covers
        // both an unknown name and a wrong base class.
        std::unique_ptr<wxObject> made(wxCreateDynamicObject(name));
        EXPECT_NE(dynamic_cast<wxRichTextFileHandler*>(made.get()), nullptr) << name;
    }
}

TEST_F(FileHandlers, SavesByExtensionAndLoadsBack)
{
    mireltest::TempDir dir;
    auto buffer = makeDocument({{{wxString::FromUTF8("\xC3\xA4 #00:00:01-0# x"), style("Arial", 12)}}});
    for (const char* name : {"t.rtf", "t.txt", "t.xml"}) {
        wxString error;
        ASSERT_TRUE(saveBufferToFile(*buffer, dir.file(name), &error)) << name << ": " << error;
        wxRichTextBuffer back;
        ASSERT_TRUE(back.LoadFile(dir.file(name))) << name;
        EXPECT_EQ(paragraphTexts(back), std::vector<std::string>{"\xC3\xA4 #00:00:01-0# x"}) << name;
    }
    TranscriptWriteOptions without;
    without.withTimeStamps = false;
    ASSERT_TRUE(saveBufferToFile(*buffer, dir.file("n.rtf"), without));
    EXPECT_EQ(mireltest::readBytes(dir.file("n.rtf")).find("#00"), std::string::npos);
    // A write without options keeps every stamp, whatever the one before.
    ASSERT_TRUE(saveBufferToFile(*buffer, dir.file("w.rtf")));
    EXPECT_NE(mireltest::readBytes(dir.file("w.rtf")).find("#00:00:01-0#"), std::string::npos);
    ASSERT_TRUE(saveBufferToFile(*buffer, dir.file("t.srt")));
    // The stamp closes the first subtitle, which starts at zero. The text after it has no closing
    // stamp and ends one second later, at 2 s. Blanks around the texts are dropped.
    EXPECT_EQ(mireltest::readBytes(dir.file("t.srt")),
              "1\n00:00:00,000 --> 00:00:01,000\n\xC3\xA4\n\n2\n00:00:01,000 --> 00:00:02,000\nx\n\n");
}

TEST_F(FileHandlers, TheWritesStampPatternCutsBothFormats)
{
    mireltest::TempDir dir;
    auto buffer = makeDocument({{{"[01]a #00:00:09-0# b[03]", style("Arial", 12)}}});
    TranscriptWriteOptions options;
    options.timeStampPattern = "[SS]";
    // Leaves the stamps out of the RTF text only; the SRT below still takes its times from them.
    options.withTimeStamps = false;
    ASSERT_TRUE(saveBufferToFile(*buffer, dir.file("n.rtf"), options));
    const std::string rtfBytes = mireltest::readBytes(dir.file("n.rtf"));
    EXPECT_EQ(rtfBytes.find("[01]"), std::string::npos) << rtfBytes;
    EXPECT_NE(rtfBytes.find("a #00:00:09-0# b"), std::string::npos) << rtfBytes;
    ASSERT_TRUE(saveBufferToFile(*buffer, dir.file("t.srt"), options));
    // With this pattern [01] and [03] are the start and end, while the #...# stamp stays as
    // ordinary text.
    EXPECT_EQ(mireltest::readBytes(dir.file("t.srt")), "1\n00:00:01,000 --> 00:00:03,000\na #00:00:09-0# b\n\n");
}

TEST_F(FileHandlers, FailedSaveKeepsTheOldFileAndSaysWhy)
{
    mireltest::TempDir dir;
    auto buffer = makeDocument({{{"new", style("Arial", 12)}}});
    wxString error;
    EXPECT_FALSE(saveBufferToFile(*buffer, dir.file("t.unknown"), &error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(mireltest::writeBytes(dir.file("f"), "old"));
    // Emptied so that the first failure's message cannot satisfy the second check.
    error.clear();
    // A regular file stands where the path needs a folder, so nothing can be created there.
    EXPECT_FALSE(saveBufferToFile(*buffer, dir.file("f") + "/x.rtf", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(mireltest::readBytes(dir.file("f")), "old");
}

}  // namespace
