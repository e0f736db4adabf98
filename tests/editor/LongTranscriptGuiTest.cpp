// A transcript too short to load in the background loads under the busy
// cursor (longer ones show the busy animation: TranscriptLoadingGuiTest).
#include "TextPanelTestKit.h"
#include "editor/FileHandlers.h"
#include "editor/RTFHandler.h"
#include "editor/TextPanel.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>


using namespace editortest;

namespace {

// An RTF reader in front of the program's own that notes whether the busy
// cursor is on while it reads; it leaves the list when the object goes.
class BusyNotingReader {
public:
    BusyNotingReader() { wxRichTextBuffer::InsertHandler(reader = new Reader()); }
    ~BusyNotingReader() { wxRichTextBuffer::RemoveHandler("RTF"); }
    bool busySeen() const { return reader->busySeen; }

private:
    struct Reader : wxRichTextRTFHandler {
        bool busySeen = false;
        bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override
        {
            busySeen = busySeen || wxIsBusy();
            return wxRichTextRTFHandler::DoLoadFile(buffer, stream);
        }
    };
    Reader* reader;
};

// About five hours of speaker turns: a bold label and 25 words each.
void writeLongTranscript(const wxString& path, int turns)
{
    wxRichTextAttr plain = style("Arial", 12), bold = style("Arial", 12, true);
    std::vector<Paragraph> paragraphs;
    for (int turn = 0; turn < turns; ++turn) {
        wxString words;
        for (int w = 0; w < 25; ++w)
            words << " wort" << (turn * 25 + w) % 97;
        paragraphs.push_back({{turn % 2 ? "Person 2:" : "Person 1:", bold}, {words, plain}});
    }
    auto document = makeDocument(paragraphs);
    ASSERT_TRUE(saveBufferToFile(*document, path));
}

std::vector<wxRichTextParagraph*> paragraphsOf(wxRichTextBuffer& buffer)
{
    std::vector<wxRichTextParagraph*> found;
    for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext())
        if (auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData()))
            found.push_back(paragraph);
    return found;
}

class LongTranscript : public testing::Test {
protected:
    void SetUp() override
    {
        window = new EditorWindow(wxSize(700, 520));
        editor = window->editor;
        showAndSettle(window);
        writeLongTranscript(dir.file("long.rtf"), turns);
    }
    void TearDown() override
    {
        window->Destroy();
        mireltest::pumpFor(50);
    }
    // About 0.9 MB, just below the size that loads in the background.
    static constexpr int turns = 3000;
    EditorSettings settings;
    mireltest::TempDir dir;
    EditorWindow* window = nullptr;
    TextPanel* editor = nullptr;
};

TEST_F(LongTranscript, LoadsUnderTheBusyCursor)
{
    BusyNotingReader reader;
    ASSERT_LT(wxFileName::GetSize(dir.file("long.rtf")), wxULongLong(TranscriptLoader::backgroundBytes));
    ASSERT_TRUE(editor->load(dir.file("long.rtf")));
    EXPECT_TRUE(reader.busySeen());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(paragraphsOf(editor->GetBuffer()).size(), static_cast<size_t>(turns));
}

}  // namespace
