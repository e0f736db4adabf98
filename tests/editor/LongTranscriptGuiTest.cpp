// A transcript too short to load in the background loads under the busy
// cursor (longer ones show the busy animation: TranscriptLoadingGuiTest),
// and after a change of width (edited or not) is laid out as a whole layout
// lays it out.
#include "TextPanelTestKit.h"
#include "editor/FileHandlers.h"
#include "editor/NearbyParagraph.h"
#include "editor/ParagraphLookup.h"
#include "editor/RTFHandler.h"
#include "editor/TextPanel.h"

#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <optional>
#include <set>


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

// Which paragraphs of the text were laid out, drawn and given their range
// (by the editor or the toolkit) since the last clear.
struct Touches {
    std::set<int> laidOut, drawn, ranged;
};
Touches touches;

// A paragraph that notes in touches what is done with it.
class ProbeParagraph : public wxRichTextParagraph {
public:
    ProbeParagraph(wxRichTextObject* parent, int index) : wxRichTextParagraph(parent), index(index) {}
    bool Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                int style) override
    {
        touches.laidOut.insert(index);
        return wxRichTextParagraph::Layout(dc, context, rect, parentRect, style);
    }
    bool Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
              const wxRichTextSelection& selection, const wxRect& rect, int descent, int style) override
    {
        touches.drawn.insert(index);
        return wxRichTextParagraph::Draw(dc, context, range, selection, rect, descent, style);
    }
    void CalculateRange(long start, long& end) override
    {
        touches.ranged.insert(index);
        wxRichTextParagraph::CalculateRange(start, end);
    }

    const int index;
};

TEST_F(LongTranscript, StampsAndEntersLayOutAndPaintOnlyTheParagraphsAroundThem)
{
    // The speaker turns in probe paragraphs, laid out and shown.
    wxRichTextBuffer& buffer = editor->GetBuffer();
    editor->Clear();
    buffer.DeleteChildren();
    wxRichTextAttr plain = style("Arial", 12), bold = style("Arial", 12, true);
    for (int turn = 0; turn < turns; ++turn) {
        auto* paragraph = new ProbeParagraph(&buffer, turn);
        buffer.AppendChild(paragraph);
        wxString words;
        for (int w = 0; w < 25; ++w)
            words << " wort" << (turn * 25 + w) % 97;
        paragraph->AppendChild(new wxRichTextPlainText(turn % 2 ? "Person 2:" : "Person 1:", paragraph, &bold));
        paragraph->AppendChild(new wxRichTextPlainText(words, paragraph, &plain));
    }
    buffer.UpdateRanges();
    buffer.Invalidate(wxRICHTEXT_ALL);
    editor->LayoutContent();
    const int mostParagraphs = 40;
    for (const bool atEnd : {true, false}) {
        for (const bool enter : {false, true}) {
            SCOPED_TRACE(std::string(enter ? "an Enter" : "a stamp") + (atEnd ? " at the end" : " in the middle"));
            const long at = atEnd ? editor->GetLastPosition() : editor->GetLastPosition() / 2;
            auto* edited = dynamic_cast<ProbeParagraph*>(buffer.GetParagraphAtPosition(at));
            ASSERT_TRUE(edited);
            editor->SetInsertionPoint(at);
            editor->ShowPosition(at);
            editor->Update();
            const long length = editor->GetLastPosition();
            touches = Touches();
            if (enter) {
                wxKeyEvent key(wxEVT_KEY_DOWN);
                key.m_keyCode = WXK_RETURN;
                key.SetEventObject(editor);
                editor->GetEventHandler()->ProcessEvent(key);
            } else {
                editor->addTimeStamp(61000, true);
            }
            ASSERT_GT(editor->GetLastPosition(), length);
            ASSERT_FALSE(buffer.IsDirty());
            // The key's layout and paint (the edited paragraph, the view):
            // a few paragraphs, whatever the length of the text. The ranges
            // move from the edited paragraph on.
            EXPECT_LE(touches.laidOut.size(), 2u);
            EXPECT_FALSE(touches.drawn.empty());
            EXPECT_LE(touches.drawn.size(), static_cast<size_t>(mostParagraphs));
            ASSERT_FALSE(touches.ranged.empty());
            EXPECT_GE(*touches.ranged.begin(), edited->index);
        }
    }
}

// Where each line of each paragraph begins and ends, and where the
// paragraph stands.
struct LaidOut {
    std::vector<std::vector<std::pair<long, long>>> lines;
    std::vector<int> tops;
    bool operator==(const LaidOut& other) const { return lines == other.lines && tops == other.tops; }
};

LaidOut layoutOf(wxRichTextBuffer& buffer)
{
    LaidOut laidOut;
    for (wxRichTextParagraph* paragraph : paragraphsOf(buffer)) {
        std::vector<std::pair<long, long>> lines;
        for (const wxRichTextLine* line : paragraph->GetLines())
            lines.emplace_back(line->GetAbsoluteRange().GetStart(), line->GetAbsoluteRange().GetEnd());
        laidOut.lines.push_back(lines);
        laidOut.tops.push_back(paragraph->GetPosition().y);
    }
    return laidOut;
}

// The lines of the paragraph that holds the position.
std::vector<std::pair<long, long>> linesAt(TextPanel* editor, long position)
{
    std::vector<std::pair<long, long>> lines;
    if (wxRichTextParagraph* paragraph = editor->GetBuffer().GetParagraphAtPosition(position))
        for (const wxRichTextLine* line : paragraph->GetLines())
            lines.emplace_back(line->GetAbsoluteRange().GetStart(), line->GetAbsoluteRange().GetEnd());
    return lines;
}

class WidthChange : public LongTranscript {
protected:
    // Fewer turns than the load test, still far beyond the length from
    // which the layout for a new width goes in shares.
    static constexpr int shortTurns = 400;
    void SetUp() override
    {
        window = new EditorWindow(wxSize(700, 520));
        editor = window->editor;
        showAndSettle(window);
        writeLongTranscript(dir.file("long.rtf"), shortTurns);
        ASSERT_TRUE(editor->load(dir.file("long.rtf")));
        mireltest::pumpFor(200);
    }
    void settleLayout()
    {
        ASSERT_TRUE(mireltest::pumpUntil([&] { return editor->paragraphsAwaitingLayout() == 0; }));
        mireltest::pumpFor(100);
    }
    // The layout a whole layout at the current width gives.
    LaidOut wholeLayout()
    {
        editor->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        editor->LayoutContent();
        return layoutOf(editor->GetBuffer());
    }
    // The window wider by change pixels, once the editor's client width stays.
    void changeWidth(int change)
    {
        const int width = editor->GetSize().x + change;
        window->SetSize(window->GetSize() + wxSize(change, 0));
        // The toolkit sizes the editor twice (the second time with the
        // scroll bar's place taken off).
        ASSERT_TRUE(mireltest::pumpUntil([&] { return editor->GetSize().x == width; }));
        // A busy machine can deliver the second sizing later: the client
        // width the text is laid out for is the one that stays.
        int lastClientWidth = -1;
        ASSERT_TRUE(mireltest::pumpUntil([&] {
            const int clientWidth = editor->GetClientSize().x;
            const bool stays = clientWidth == lastClientWidth;
            lastClientWidth = clientWidth;
            mireltest::pumpFor(50);
            return stays;
        }));
    }
};

TEST_F(WidthChange, EditedTextIsLaidOutForTheNewWidthAsAWholeLayoutWould)
{
    // Typed into the middle: the text is edited, as after any work in it.
    const long middle = editor->GetLastPosition() / 2;
    editor->SetInsertionPoint(middle);
    editor->ShowPosition(middle);
    mireltest::pumpFor(200);
    typeText("abc def");
    EXPECT_TRUE(editor->IsModified());
    const long caret = editor->GetCaretPosition();

    for (int change : {300, -300, -150}) {
        SCOPED_TRACE(change);
        const LaidOut before = layoutOf(editor->GetBuffer());
        ASSERT_NO_FATAL_FAILURE(changeWidth(change));
        // At once: the caret's paragraph and the text in view have the new
        // width's lines, which the shares that follow keep.
        const std::vector<std::pair<long, long>> caretLines = linesAt(editor, caret);
        long inView = 0;
        editor->HitTest(wxPoint(editor->GetClientSize().x / 2, editor->GetClientSize().y / 2), &inView);
        const std::vector<std::pair<long, long>> viewLines = linesAt(editor, inView);
        const wxPoint pointInView = pointBefore(editor, inView);
        settleLayout();
        const LaidOut shares = layoutOf(editor->GetBuffer());
        // The text's height (and so the scroll bar's range) too.
        const wxSize sharesTextSize = editor->GetVirtualSize();
        EXPECT_FALSE(shares == before);
        const LaidOut whole = wholeLayout();
        EXPECT_TRUE(shares == whole);
        EXPECT_EQ(sharesTextSize, editor->GetVirtualSize());
        EXPECT_EQ(caretLines, linesAt(editor, caret));
        EXPECT_EQ(viewLines, linesAt(editor, inView));
        // The view stays on its text (to within a scroll step).
        EXPECT_NEAR(pointInView.y, pointBefore(editor, inView).y, 4);
        EXPECT_EQ(pointInView.x, pointBefore(editor, inView).x);
        // A click lands on the character drawn there.
        clickAt(editor, pointBefore(editor, inView));
        EXPECT_EQ(editor->GetInsertionPoint(), inView);
        editor->SetInsertionPoint(caret);
    }
    // And typing goes on where it was.
    editor->SetInsertionPoint(caret);
    typeText("g");
    EXPECT_EQ(editor->GetRange(caret, caret + 1), "g");
}

TEST_F(WidthChange, ParagraphsOfTheirOwnStyleAreLaidOutAsAWholeLayoutWould)
{
    // Spacing before and after, indents and alignment on some paragraphs: a
    // share beginning or ending at one lays it out as the whole text does.
    const std::vector<wxRichTextParagraph*> paragraphs = paragraphsOf(editor->GetBuffer());
    for (size_t i = 0; i < paragraphs.size(); i += 7) {
        wxRichTextAttr attr;
        attr.SetParagraphSpacingBefore(static_cast<int>(i % 3) * 20);
        attr.SetParagraphSpacingAfter(static_cast<int>(i % 5) * 10);
        attr.SetLeftIndent(static_cast<int>(i % 4) * 50, static_cast<int>(i % 2) * 30);
        attr.SetRightIndent(static_cast<int>(i % 3) * 40);
        attr.SetAlignment(i % 2 ? wxTEXT_ALIGNMENT_CENTRE : wxTEXT_ALIGNMENT_RIGHT);
        editor->SetStyle(paragraphs[i]->GetRange(), attr);
    }
    wholeLayout();
    editor->ShowPosition(editor->GetLastPosition() / 3);
    mireltest::pumpFor(100);
    for (int change : {260, -260}) {
        SCOPED_TRACE(change);
        ASSERT_NO_FATAL_FAILURE(changeWidth(change));
        settleLayout();
        const LaidOut shares = layoutOf(editor->GetBuffer());
        EXPECT_TRUE(shares == wholeLayout());
    }
}

TEST_F(WidthChange, KeysWhileTheSharesRunLeaveTheLayoutRight)
{
    editor->SetInsertionPointEnd();
    editor->ShowPosition(editor->GetLastPosition());
    mireltest::pumpFor(200);
    window->SetSize(window->GetSize() + wxSize(250, 0));
    // Typed at once, while most paragraphs still have the old lines.
    typeText("xyz ");
    typeKey(WXK_RETURN);
    settleLayout();
    const LaidOut shares = layoutOf(editor->GetBuffer());
    EXPECT_TRUE(shares == wholeLayout());
    EXPECT_TRUE(editor->GetBuffer().GetText().Contains("xyz "));
}

// At the end of the text the view can scroll no further down: while the
// shares lay out the paragraphs above it for a wider window, which makes
// the text shorter, the view still shows the caret, as a whole layout
// leaves it.
TEST_F(WidthChange, ViewAtTheEndKeepsTheCaretWhileTheSharesLayOutTheTextAbove)
{
    editor->SetInsertionPointEnd();
    editor->ShowPosition(editor->GetLastPosition());
    mireltest::pumpFor(200);
    for (int change : {300, -300}) {
        SCOPED_TRACE(change);
        ASSERT_NO_FATAL_FAILURE(changeWidth(change));
        settleLayout();
        wxRect caret;
        ASSERT_TRUE(editor->GetCaretPositionForIndex(editor->GetCaretPosition(), caret));
        const wxPoint shown = editor->GetPhysicalPoint(caret.GetPosition());
        EXPECT_GE(shown.y, 0);
        EXPECT_LE(shown.y + caret.height, editor->GetClientSize().y);
    }
}

TEST_F(WidthChange, SharesWaitWhileKeysComeAndGoOnOnceTheyPause)
{
    // Between two keys the test lets the event loop run; in a sanitizer
    // build that alone can take longer than a typist's pause.
    editor->setTypingPause(300 * mireltest::slowBuildFactor);
    editor->SetInsertionPointEnd();
    editor->ShowPosition(editor->GetLastPosition());
    mireltest::pumpFor(200);
    const long typedFrom = editor->GetLastPosition();
    auto typeOne = [&] {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = key.m_uniChar = 'k';
        key.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(key);
    };
    // Keys come one after the other while the window is widened and its
    // new width is laid out: only what is in view and the caret's
    // paragraph get the new lines.
    typeOne();
    const int width = editor->GetSize().x + 250;
    window->SetSize(window->GetSize() + wxSize(250, 0));
    int keys = 1;
    ASSERT_TRUE(mireltest::pumpUntil([&] {
        typeOne();
        return ++keys >= 40 && editor->GetSize().x == width;
    }));
    EXPECT_GT(editor->paragraphsAwaitingLayout(), static_cast<size_t>(shortTurns / 2));
    EXPECT_EQ(editor->GetLastPosition(), typedFrom + keys);
    // Once the keys pause, the idle time lays the rest out.
    settleLayout();
    const LaidOut shares = layoutOf(editor->GetBuffer());
    EXPECT_TRUE(shares == wholeLayout());
}

// The margin's numbers as counted from the start of the text: empty
// paragraphs have none.
std::vector<std::pair<int, int>> numbersFromTheStart(TextPanel* editor, int top, int bottom)
{
    std::vector<std::pair<int, int>> numbers;
    int number = 0;
    for (wxRichTextParagraph* paragraph : paragraphsOf(editor->GetBuffer())) {
        if (paragraph->GetRange().GetLength() <= 1)
            continue;
        ++number;
        const int y = paragraph->GetPosition().y;
        if (y > bottom)
            break;
        if (y + 10 >= top && !paragraph->GetLines().empty())
            numbers.emplace_back(number, paragraph->GetLines().front()->GetAbsolutePosition().y);
    }
    return numbers;
}

TEST_F(WidthChange, MarginNumbersCountOnAsFromTheStartAfterScrollsAndEdits)
{
    // From the top of the view, or from a window row on (as a paint of an
    // edited line numbers them).
    auto expectNumbersRight = [&](const char* step, int fromRow = -2) {
        SCOPED_TRACE(step);
        const int top = editor->CalcUnscrolledPosition(wxPoint(0, fromRow)).y;
        const int bottom = editor->CalcUnscrolledPosition(wxPoint(0, editor->GetClientSize().y + 2)).y;
        const auto expected = numbersFromTheStart(editor, top, bottom);
        ASSERT_FALSE(expected.empty());
        // Twice: the second counts on from what the first noted.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::pair<int, int>> shown;
            for (const TextPanel::MarginNumber& number : editor->numbersInView(top, bottom))
                shown.emplace_back(number.number, number.lineTop);
            EXPECT_EQ(shown, expected);
        }
    };
    const long middle = editor->GetLastPosition() / 2;
    editor->ShowPosition(middle);
    mireltest::pumpFor(100);
    expectNumbersRight("in the middle");
    editor->ScrollPages(1);
    mireltest::pumpFor(100);
    expectNumbersRight("a page further");
    // The fifth paragraph emptied and as many characters written at the
    // end, with no paint between: the text's length and its paragraphs
    // stay, the numbers in view go down by one.
    const wxRichTextRange fifth = paragraphsOf(editor->GetBuffer())[4]->GetRange();
    editor->Remove(fifth.GetStart(), fifth.GetEnd());
    editor->SetInsertionPointEnd();
    editor->WriteText(wxString('x', fifth.GetLength() - 1));
    ASSERT_EQ(paragraphsOf(editor->GetBuffer())[4]->GetRange().GetLength(), 1);
    expectNumbersRight("an earlier paragraph emptied");
    // Keys typed into a paragraph in view and into the emptied one (which
    // gets a number again), each painted at once.
    editor->ShowPosition(middle);
    mireltest::pumpFor(100);
    for (const long at : {editor->GetFirstVisiblePosition() + 3, fifth.GetStart()}) {
        editor->SetCaretPosition(at - 1);
        for (const wxChar c : {'q', 'r'}) {
            wxKeyEvent key(wxEVT_CHAR);
            key.m_keyCode = key.m_uniChar = c;
            key.SetEventObject(editor);
            editor->GetEventHandler()->ProcessEvent(key);
        }
        ASSERT_EQ(editor->GetRange(at, at + 2), "qr");
        // The key's paint numbered the lines from the caret's line down.
        expectNumbersRight("from the typed line", editor->GetCaret()->GetPosition().y);
        expectNumbersRight("a key typed");
    }
    editor->SetInsertionPoint(editor->GetFirstVisiblePosition() + 3);
    editor->Newline();
    editor->Newline();
    mireltest::pumpFor(100);
    expectNumbersRight("paragraphs split in view");
    editor->Undo();
    editor->Undo();
    editor->Undo();
    mireltest::pumpFor(100);
    expectNumbersRight("undone");
    editor->Scroll(0, 0);
    mireltest::pumpFor(100);
    expectNumbersRight("at the top");
    editor->ShowPosition(editor->GetLastPosition());
    mireltest::pumpFor(100);
    expectNumbersRight("at the end");
    ASSERT_NO_FATAL_FAILURE(changeWidth(-200));
    settleLayout();
    expectNumbersRight("at a new width");
}

// Each run's range, in the order of the text.
std::vector<std::pair<long, long>> runRanges(wxRichTextBuffer& buffer)
{
    std::vector<std::pair<long, long>> ranges;
    for (wxRichTextParagraph* paragraph : paragraphsOf(buffer)) {
        ranges.emplace_back(paragraph->GetRange().GetStart(), paragraph->GetRange().GetEnd());
        for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext())
            ranges.emplace_back(node->GetData()->GetRange().GetStart(), node->GetData()->GetRange().GetEnd());
    }
    return ranges;
}

TEST_F(WidthChange, KeysStampsAndEntersAreLaidOutAsAWholeLayoutWould)
{
    // At the end, in the middle and at the start of the text: typed keys,
    // an Enter (stamp, new paragraph, label), a stamp, a key deleted, and
    // a line that wraps anew.
    for (const long at : {editor->GetLastPosition(), editor->GetLastPosition() / 2, 0L}) {
        SCOPED_TRACE(at);
        editor->SetInsertionPoint(at);
        editor->ShowPosition(at);
        mireltest::pumpFor(100);
        typeText("ab c");
        typeKey(WXK_RETURN);
        typeText("de");
        editor->addTimeStamp(61000, true);
        typeText("fgh");
        typeKey(WXK_BACK);
        typeText(" a longer run of words that wraps the line it is typed into");
        mireltest::pumpFor(100);
        ASSERT_FALSE(editor->GetBuffer().IsDirty());
        const long caret = editor->GetCaretPosition();
        EXPECT_EQ(editor->GetRange(caret - 5, caret + 1), "d into");
        // The ranges a walk over the whole text gives, and the lines and
        // places a whole layout gives.
        const auto ranges = runRanges(editor->GetBuffer());
        const LaidOut typed = layoutOf(editor->GetBuffer());
        const wxSize textSize = editor->GetVirtualSize();
        const wxPoint caretPlace = editor->GetCaret()->GetPosition();
        editor->GetBuffer().UpdateRanges();
        EXPECT_EQ(ranges, runRanges(editor->GetBuffer()));
        EXPECT_TRUE(typed == wholeLayout());
        EXPECT_EQ(textSize, editor->GetVirtualSize());
        // The caret where the toolkit puts it.
        editor->wxRichTextCtrl::PositionCaret();
        EXPECT_EQ(caretPlace, editor->GetCaret()->GetPosition());
        // A click lands on the character drawn there.
        clickAt(editor, pointBefore(editor, caret - 3));
        EXPECT_EQ(editor->GetInsertionPoint(), caret - 3);
    }
    // The saved file holds the text as typed.
    ASSERT_TRUE(editor->save(dir.file("typed.rtf")));
    wxRichTextBuffer saved;
    ASSERT_TRUE(saved.LoadFile(dir.file("typed.rtf"), wxRICHTEXT_TYPE_RTF));
    EXPECT_EQ(saved.GetText(), editor->GetBuffer().GetText());
}

TEST_F(WidthChange, KeysOnALineInTheTopMarginScrollAsTheToolkitScrolls)
{
    auto typeOne = [&](wxChar c) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = key.m_uniChar = c;
        key.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(key);
    };
    int unitX = 0, unitY = 0;
    editor->GetScrollPixelsPerUnit(&unitX, &unitY);
    ASSERT_GT(unitY, 0);
    // A paragraph from the middle on whose first line the view can put 8 or
    // 9 pixels below the window's top (the toolkit scrolls a line at 5).
    long at = -1;
    for (wxRichTextParagraph* paragraph : paragraphsOf(editor->GetBuffer())) {
        const int top = paragraph->GetLines().empty() ? 0 : paragraph->GetLines().front()->GetAbsolutePosition().y;
        if (paragraph->GetRange().GetStart() > editor->GetLastPosition() / 2 && top % unitY >= 3) {
            at = paragraph->GetRange().GetStart() + 3;
            break;
        }
    }
    ASSERT_GE(at, 0);
    editor->SetInsertionPoint(at);
    editor->ShowPosition(at);
    mireltest::pumpFor(100);
    typeOne('a');
    const int lineTop = editor->GetBuffer().GetLineAtPosition(editor->GetCaretPosition(), true)->GetAbsolutePosition().y;
    const int margin = editor->GetBuffer().GetTopMargin();
    ASSERT_GE(margin, 2 * unitY);
    // The caret's line just inside the top margin: the keys leave the view
    // where the toolkit leaves it.
    const int inMargin = (lineTop - unitY) / unitY;
    editor->Scroll(0, inMargin);
    mireltest::pumpFor(50);
    const int lineY = editor->GetPhysicalPoint(wxPoint(0, lineTop)).y;
    ASSERT_TRUE(lineY >= 0 && lineY < margin) << lineY;
    for (const wxChar c : {'b', 'c'})
        typeOne(c);
    const int viewStart = editor->GetViewStart().y;
    editor->wxRichTextCtrl::ScrollIntoView(editor->GetCaretPosition(), WXK_RIGHT);
    EXPECT_EQ(editor->GetViewStart().y, viewStart);
    // Scrolled on, the line above the window: the next key brings it back.
    editor->Scroll(0, inMargin + 2 * margin / unitY + 2);
    mireltest::pumpFor(50);
    ASSERT_LT(editor->GetPhysicalPoint(wxPoint(0, lineTop)).y, 0);
    typeOne('d');
    EXPECT_GE(editor->GetPhysicalPoint(wxPoint(0, lineTop)).y, 0);
    EXPECT_EQ(editor->GetRange(at, at + 4), "abcd");
}

TEST_F(WidthChange, LookupsFromTheNearerEndFindWhatTheToolkitFinds)
{
    wxRichTextBuffer& buffer = editor->GetBuffer();
    const long last = editor->GetLastPosition();
    // Empty paragraphs and wrapped lines among them.
    editor->SetInsertionPoint(last / 2);
    editor->Newline();
    editor->Newline();
    mireltest::pumpFor(100);
    std::vector<long> positions{-2, -1, last + 1, last + 2, last + 3};
    for (const long from : {0L, last / 2 - 300, last - 300})
        for (long pos = from; pos < from + 600; ++pos)
            positions.push_back(pos);
    // Also while a typed key's paragraph is noted (the empty paragraphs
    // beside it, the positions around it and far from it).
    for (const bool nearby : {false, true}) {
        SCOPED_TRACE(nearby);
        std::optional<NearbyParagraph> noted;
        if (nearby)
            noted.emplace(buffer, last / 2 + 1);
        for (const long pos : positions) {
            SCOPED_TRACE(pos);
            for (const bool caret : {false, true}) {
                SCOPED_TRACE(caret);
                EXPECT_EQ(paragraphAt(buffer, pos, caret), buffer.GetParagraphAtPosition(pos, caret));
                EXPECT_EQ(lineAt(buffer, pos, caret), buffer.GetLineAtPosition(pos, caret));
                editor->SetCaretAtLineStart(caret);
                EXPECT_EQ(visibleLineForCaret(*editor, pos), editor->GetVisibleLineForCaretPosition(pos));
            }
        }
    }
}

}  // namespace
