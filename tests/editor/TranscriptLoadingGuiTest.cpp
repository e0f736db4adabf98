// Long transcripts load in the background: the editor shows how far the load
// is, Escape or the Cancel button ends it with the open transcript as it
// was, a file larger than the memory can hold is refused with a message
// before it is read, and the text laid out in shares stands where a whole
// layout puts it.
#include "TextPanelTestKit.h"
#include "app/Palette.h"
#include "editor/FileHandlers.h"
#include "editor/TextPanel.h"
#include "editor/TranscriptMemory.h"
#include "support/DialogCatcher.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/stopwatch.h>
#include <wx/file.h>
#include <wx/filename.h>

#include <glib.h>
#include <unistd.h>

#include <functional>

using namespace editortest;

namespace {

// Speaker turns of a bold label, 40 words and a stamp: about 1.6 MB for
// 4,000 turns, long enough to load in the background.
void writeTranscript(const wxString& path, int turns)
{
    wxRichTextAttr plain = style("Arial", 12), bold = style("Arial", 12, true);
    std::vector<Paragraph> paragraphs;
    for (int turn = 0; turn < turns; ++turn) {
        wxString words;
        for (int w = 0; w < 40; ++w)
            words << " wort" << (turn * 40 + w) % 97;
        words << wxString::Format(" #00:%02d:%02d-0#", turn / 60 % 60, turn % 60);
        paragraphs.push_back({{turn % 2 ? "Person 2:" : "Person 1:", bold}, {words, plain}});
    }
    auto document = makeDocument(paragraphs);
    ASSERT_TRUE(saveBufferToFile(*document, path));
}

struct Placed {
    wxPoint position;
    wxSize size;
    size_t lines;
    bool operator==(const Placed& other) const
    {
        return position == other.position && size == other.size && lines == other.lines;
    }
};

std::vector<Placed> placesOf(wxRichTextBuffer& buffer)
{
    std::vector<Placed> places;
    for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext())
        if (auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData()))
            places.push_back({paragraph->GetPosition(), paragraph->GetCachedSize(), paragraph->GetLines().size()});
    return places;
}

class BackgroundLoad : public EditorCase {
protected:
    void SetUp() override
    {
        EditorCase::SetUp();
        auto open = makeDocument({{{"the open transcript", style("Arial", 12)}}});
        ASSERT_TRUE(saveBufferToFile(*open, dir.file("open.rtf")));
        ASSERT_TRUE(editor->load(dir.file("open.rtf")));
        ASSERT_FALSE(editor->isLoading());
        writeTranscript(dir.file("long.rtf"), turns);
        ASSERT_GE(wxFileName::GetSize(dir.file("long.rtf")), wxULongLong(TranscriptLoader::backgroundBytes));
    }
    void expectOpenTranscriptAsItWas()
    {
        EXPECT_FALSE(editor->isLoading());
        EXPECT_EQ(editor->getJobCode(), TextPanel::JOB_NONE);
        EXPECT_EQ(paragraphTexts(), std::vector<std::string>{"the open transcript"});
        EXPECT_EQ(editor->getFilePath(), dir.file("open.rtf"));
        EXPECT_FALSE(editor->IsModified());
    }
    static constexpr int turns = 4000;
    mireltest::TempDir dir;
};

TEST_F(BackgroundLoad, ShowsHowFarItIsAndThenTheText)
{
    ASSERT_TRUE(editor->load(dir.file("long.rtf")));
    ASSERT_TRUE(editor->isLoading());
    // Until it is done, the open text stays and the editor takes no key.
    EXPECT_EQ(paragraphTexts(), std::vector<std::string>{"the open transcript"});
    editor->addTimeStamp(1000, true);
    std::vector<int> shares;
    bool animationSeen = false;
    ASSERT_TRUE(mireltest::pumpUntil([&] {
        if (!editor->isLoading())
            return true;
        shares.push_back(editor->loadPercent());
        if (!animationSeen && shares.back() > 0) {
            // The busy animation fills the editor around its ring.
            editor->Update();
            const wxImage seen = mireltest::grabWindow(editor);
            const int x = seen.GetWidth() / 2 + 100, y = seen.GetHeight() / 2;
            animationSeen = wxColour(seen.GetRed(x, y), seen.GetGreen(x, y), seen.GetBlue(x, y)) == palette::kNightBlue;
        }
        return false;
    }, 60000 * mireltest::slowBuildFactor));
    EXPECT_TRUE(animationSeen);
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_TRUE(std::any_of(shares.begin(), shares.end(), [](int p) { return p > 10 && p < 100; }));

    EXPECT_EQ(editor->GetBuffer().GetChildCount(), static_cast<size_t>(turns));
    EXPECT_EQ(paragraphTexts().front().substr(0, 15), "Person 1: wort0");
    EXPECT_EQ(editor->getFilePath(), dir.file("long.rtf"));
    EXPECT_FALSE(editor->IsModified());
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_EQ(editor->getJobCode(), TextPanel::JOB_NONE);
}

TEST_F(BackgroundLoad, TextLaidOutInSharesStandsWhereAWholeLayoutPutsIt)
{
    editor->load(dir.file("long.rtf"));
    // One turn of the main loop at a time, so that no paint comes between
    // the load's end and the look at the text.
    wxStopWatch watch;
    while (editor->isLoading() && watch.Time() < 60000 * mireltest::slowBuildFactor) {
        g_main_context_iteration(nullptr, TRUE);
        wxTheApp->ProcessPendingEvents();
    }
    ASSERT_FALSE(editor->isLoading());
    // Laid out once: nothing of it waits for another layout.
    EXPECT_FALSE(editor->GetBuffer().IsDirty());
    ASSERT_EQ(editor->GetBuffer().GetChildCount(), static_cast<size_t>(turns));
    const std::vector<Placed> shares = placesOf(editor->GetBuffer());
    const wxSize sharesSize = editor->GetBuffer().GetCachedSize();
    const wxSize virtualSize = editor->GetVirtualSize();
    editor->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    editor->LayoutContent();
    const std::vector<Placed> whole = placesOf(editor->GetBuffer());
    ASSERT_EQ(shares.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(shares[i] == whole[i]);
    }
    EXPECT_EQ(sharesSize, editor->GetBuffer().GetCachedSize());
    EXPECT_EQ(virtualSize, editor->GetVirtualSize());
}

TEST_F(BackgroundLoad, CancelledLoadLeavesTheOpenTranscript)
{
    struct Case {
        const char* how;
        int from;  // share done before cancelling: 0 while reading, 60 while laying out
        std::function<void(TextPanel*)> cancel;
    };
    const Case cases[] = {
        {"Escape while reading", 0,
         [](TextPanel* editor) {
             wxKeyEvent escape(wxEVT_KEY_DOWN);
             escape.m_keyCode = WXK_ESCAPE;
             escape.SetEventObject(editor);
             editor->GetEventHandler()->ProcessEvent(escape);
         }},
        {"the Cancel button while laying out", 60,
         [](TextPanel* editor) {
             auto* button = dynamic_cast<wxButton*>(editor->FindWindow(wxID_CANCEL));
             ASSERT_TRUE(button && button->IsShown());
             wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
             click.SetEventObject(button);
             button->GetEventHandler()->ProcessEvent(click);
         }},
        {"another transcript", 0, [this](TextPanel* editor) { editor->load(dir.file("open.rtf")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(editor->load(dir.file("long.rtf")));
        // One turn of the main loop at a time: each share of the layout is one.
        wxStopWatch watch;
        while (editor->isLoading() && editor->loadPercent() < c.from && watch.Time() < 30000) {
            g_main_context_iteration(nullptr, TRUE);
            wxTheApp->ProcessPendingEvents();
        }
        ASSERT_TRUE(editor->isLoading());
        c.cancel(editor);
        ASSERT_TRUE(mireltest::pumpUntil([&] { return !editor->isLoading(); }));
        expectOpenTranscriptAsItWas();
        // The editor takes keys again.
        editor->SetInsertionPointEnd();
        editor->WriteText("!");
        EXPECT_EQ(paragraphTexts(), std::vector<std::string>{"the open transcript!"});
        editor->Undo();
        editor->DiscardEdits();
    }
}

TEST_F(BackgroundLoad, FileBeyondTheMemoryIsRefusedBeforeItIsRead)
{
    // Two terabytes that take no disk: far more than any machine here has.
    const wxString huge = dir.file("huge.rtf");
    {
        wxFile file(huge, wxFile::write);
        ASSERT_TRUE(file.IsOpened());
    }
    ASSERT_EQ(truncate(huge.fn_str(), 2LL << 40), 0);
    mireltest::DialogCatcher catcher;
    EXPECT_TRUE(editor->load(huge));
    mireltest::pumpFor(50);
    ASSERT_EQ(catcher.seen.size(), 1u);
    EXPECT_TRUE(catcher.seen[0].message.Contains("too large for the memory")) << catcher.seen[0].message;
    EXPECT_TRUE(catcher.seen[0].message.Contains(huge));
    expectOpenTranscriptAsItWas();
}

// A file whose runs take far more memory than its bytes and paragraph ends
// promise: each tiny group is a run of its own with a whole set of
// attributes. Under a budget that its counts stay within, the memory the
// load really takes stops it, and the open transcript stays.
TEST_F(BackgroundLoad, LoadStopsAtTheMemoryItReallyTakes)
{
    std::string body = "{\\rtf1\\ansi ";
    while (body.size() < (3u << 19)) {
        for (int run = 0; run < 1000; ++run)
            body += run % 2 ? "{\\i b}" : "{\\b a}";
        body += "\\par\n";
    }
    body += "}";
    const wxString path = dir.file("runs.rtf");
    ASSERT_TRUE(mireltest::writeBytes(path, body));
    const uint64_t budget = 60u << 20;
    ASSERT_LT(TranscriptMemory::need(body, true) * 2, budget);
    struct Lowered {
        explicit Lowered(uint64_t bytes) { TranscriptMemory::limitBudget(bytes); }
        ~Lowered() { TranscriptMemory::limitBudget(0); }
    } lowered(budget);
    mireltest::DialogCatcher catcher;
    ASSERT_TRUE(editor->load(path));
    ASSERT_TRUE(mireltest::pumpUntil([&] { return !editor->isLoading(); }, 60000 * mireltest::slowBuildFactor));
    mireltest::pumpFor(50);
    ASSERT_EQ(catcher.seen.size(), 1u) << "the load was let through";
    EXPECT_TRUE(catcher.seen[0].message.Contains("too large for the memory")) << catcher.seen[0].message;
    expectOpenTranscriptAsItWas();
}

// A paragraph longer than the editor can measure is refused once the file
// is read, with the reason, before anything reaches the editor.
TEST_F(BackgroundLoad, ParagraphTooLongToShowIsRefusedWithItsReason)
{
    const size_t words = TranscriptMemory::longestParagraphBytes / 6 + 1000;
    std::string body = "{\\rtf1\\ansi Before.\\par ";
    body.reserve(words * 6 + 64);
    for (size_t w = 0; w < words; ++w)
        body += "words ";
    body += "\\par After.}";
    const wxString path = dir.file("one-paragraph.rtf");
    ASSERT_TRUE(mireltest::writeBytes(path, body));
    mireltest::DialogCatcher catcher;
    ASSERT_TRUE(editor->load(path));
    ASSERT_TRUE(mireltest::pumpUntil([&] { return !editor->isLoading(); }, 60000 * mireltest::slowBuildFactor));
    mireltest::pumpFor(50);
    ASSERT_EQ(catcher.seen.size(), 1u);
    EXPECT_TRUE(catcher.seen[0].message.Contains("without a paragraph end")) << catcher.seen[0].message;
    EXPECT_TRUE(catcher.seen[0].message.Contains(path));
    expectOpenTranscriptAsItWas();
}

}  // namespace
