// A long transcript in the editor: it loads under the busy cursor, and after
// a change of width the text is laid out again in shares between events, so
// the window keeps answering, and ends up laid out as a whole layout would
// have it, with the line that was at the top still there.
#include "TextPanelTestKit.h"
#include "editor/FileHandlers.h"
#include "editor/RTFHandler.h"
#include "editor/TextPanel.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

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
    static constexpr int turns = 5000;
    EditorSettings settings;
    mireltest::TempDir dir;
    EditorWindow* window = nullptr;
    TextPanel* editor = nullptr;
};

TEST_F(LongTranscript, LoadsUnderTheBusyCursor)
{
    BusyNotingReader reader;
    ASSERT_TRUE(editor->load(dir.file("long.rtf")));
    EXPECT_TRUE(reader.busySeen());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(paragraphsOf(editor->GetBuffer()).size(), static_cast<size_t>(turns));
}

TEST_F(LongTranscript, WiderWindowIsLaidOutInSharesAndKeepsTheTopLine)
{
    ASSERT_TRUE(editor->load(dir.file("long.rtf")));
    mireltest::pumpFor(300);
    std::vector<wxRichTextParagraph*> paragraphs = paragraphsOf(editor->GetBuffer());
    wxRichTextParagraph* top = paragraphs[turns / 2];
    editor->SetInsertionPoint(top->GetRange().GetStart());
    int unitX = 0, unitY = 0;
    editor->GetScrollPixelsPerUnit(&unitX, &unitY);
    editor->Scroll(-1, static_cast<int>(top->GetPosition().y * editor->GetScale()) / unitY);
    mireltest::pumpFor(300);
    const long topPosition = editor->GetFirstVisiblePosition();
    const size_t linesBefore = top->GetLines().size();

    const wxSize size = window->GetSize();
    window->SetSize(wxSize(size.x + 400, size.y));
    double longestTurn = 0;
    int turns = 0;
    const auto start = std::chrono::steady_clock::now();
    auto since = [](std::chrono::steady_clock::time_point from) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
    };
    // The event loop's turns, each timed, until the text is laid out; a
    // second at least: the toolkit's own layout would come after a moment
    // of idle time, all at once.
    while (editor->relayingOut() || since(start) < 1000) {
        ASSERT_LT(since(start), 60000) << "still laying out";
        const auto turn = std::chrono::steady_clock::now();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        longestTurn = std::max(longestTurn, since(turn));
        // A key typed meanwhile, at the top of the window.
        if (++turns == 5)
            editor->WriteText("x");
        wxMilliSleep(5);
    }
    // As a whole layout at the new width has it: every line fits the width,
    // the paragraphs follow each other without gaps, and each one stands
    // where the toolkit's own layout of the whole text puts it.
    mireltest::pumpFor(300);
    // The editor's margins are 50 and 10 pixels.
    const int width = editor->GetUnscaledSize(editor->GetClientSize()).x - 60;
    std::vector<std::pair<int, size_t>> inShares;
    int y = paragraphs.front()->GetPosition().y;
    for (wxRichTextParagraph* paragraph : paragraphs) {
        ASSERT_EQ(paragraph->GetPosition().y, y) << "paragraph at " << paragraph->GetRange().GetStart();
        y += paragraph->GetCachedSize().y;
        for (const wxRichTextLine* line : paragraph->GetLines())
            ASSERT_LE(line->GetSize().x, width);
        inShares.emplace_back(paragraph->GetPosition().y, paragraph->GetLines().size());
    }
    EXPECT_GE(editor->GetBuffer().GetCachedSize().y, y);
    EXPECT_LT(top->GetLines().size(), linesBefore) << "a wider window holds more words per line";
    const long nowAtTop = editor->GetFirstVisiblePosition();

    const auto wholeStart = std::chrono::steady_clock::now();
    editor->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    editor->LayoutContent();
    const double wholeLayout = since(wholeStart);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        ASSERT_EQ(inShares[i], std::make_pair(paragraphs[i]->GetPosition().y, paragraphs[i]->GetLines().size()))
            << "paragraph " << i;
    }
    // No turn of the event loop held the window as long as laying out the
    // whole text takes: the longest ones lay out the visible part and the
    // typed key, a share is shorter still.
    EXPECT_LT(longestTurn, wholeLayout / 2) << "longest turn " << longestTurn << " ms, whole layout "
                                             << wholeLayout << " ms";
    // The line that was at the top of the window is still there.
    EXPECT_LE(std::abs(nowAtTop - topPosition), 200) << topPosition << " then " << nowAtTop;
}

}  // namespace
