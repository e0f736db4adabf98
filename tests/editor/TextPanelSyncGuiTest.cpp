// What the editor paints under its text (margin band, paragraph numbers,
// synchro band, search matches, the busy animation of a job) and how synchro
// mode follows the playback, checked on the screen.
#include "TextPanelTestKit.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/Util.h"
#include "editor/TextPanel.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>
#include <wx/eventfilter.h>

using namespace editortest;

namespace {

const wxColour margin(237, 237, 237);
const wxColour band(226, 236, 249);
const wxColour loaderBackground(58, 82, 105);

bool near(const wxColour& a, const wxColour& b, int tolerance = 6)
{
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

bool yellowish(const wxColour& c)
{
    return c.Red() > 200 && c.Green() > 150 && c.Blue() < 90;
}

wxColour pixel(const wxImage& image, const wxPoint& at)
{
    return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
}

class EditorPainting : public testing::Test {
protected:
    void SetUp() override
    {
        window = new EditorWindow(wxSize(760, 560));
        editor = window->editor;
        showAndSettle(window);
    }
    void TearDown() override
    {
        window->Destroy();
        mireltest::pumpFor(50);
    }
    // An interview of the given number of paragraphs, each opened by a
    // speaker label and a stamp 10 s after the one before.
    void writeInterview(int paragraphs, int emptyEvery = 0)
    {
        settings.main().ChangePref("TIMESTAMP_FONT", "Arial:12:0:0:0");
        const wxFont speakerFont = textToFont("Arial:12:1:0:0");
        for (int p = 0; p < paragraphs; ++p) {
            if (p > 0)
                editor->Newline();
            if (emptyEvery > 0 && p % emptyEvery == emptyEvery - 1)
                continue;
            editor->addText(p % 2 ? "Person 2: " : "Person 1: ", speakerFont, *wxBLACK, false);
            editor->setCurTime(p * 10000);
            editor->addTimeStamp(-1, true);
            editor->addText("und dann haben wir gesagt, dass es so nicht weitergeht mit der Arbeit", wxNullFont,
                            *wxBLACK, false);
        }
        editor->setCurTime(0);
        editor->SetCaretPosition(-1);
        editor->ShowPosition(0);
        mireltest::pumpFor(100);
    }
    // The window point of the middle of the line of a text position.
    wxPoint lineMiddle(long position, int x)
    {
        wxRect caret;
        editor->GetCaretPositionForIndex(position, caret);
        const wxPoint top = editor->GetPhysicalPoint(caret.GetTopLeft());
        return wxPoint(x, top.y + caret.height / 2);
    }
    wxImage shot()
    {
        editor->Refresh();
        editor->Update();
        mireltest::pumpFor(150);
        return mireltest::grabWindow(editor);
    }

    EditorSettings settings;
    EditorWindow* window = nullptr;
    TextPanel* editor = nullptr;
};

TEST_F(EditorPainting, SynchroModeShowsTheBandAtTheInterpolatedLine)
{
    writeInterview(12, 4);
    editor->setMaxTime(130000);
    editor->setSynchro(true);
    // Between the stamps of paragraphs 5 (50 s) and 6 (60 s): in paragraph 5.
    editor->setCurTime(52000);
    const wxImage image = shot();
    EXPECT_TRUE(mireltest::saveScreen(image, "editor-synchro.png"));
    const long inFifth = editor->GetBuffer().GetText().find("#00:00:50-0#");
    const wxPoint bandPoint = lineMiddle(inFifth, 45);
    EXPECT_TRUE(near(pixel(image, bandPoint), band)) << pixel(image, bandPoint).GetAsString();
    // Nowhere else.
    const wxPoint otherLine = lineMiddle(editor->GetBuffer().GetText().find("#00:00:20-0#"), 45);
    EXPECT_FALSE(near(pixel(image, otherLine), band));
    EXPECT_TRUE(near(pixel(image, wxPoint(20, 5)), margin));

    editor->setSynchro(false);
    EXPECT_FALSE(near(pixel(shot(), bandPoint), band));
}

TEST_F(EditorPainting, SwitchedOnSynchroModeMarksTheLineOfThePositionReportedBefore)
{
    writeInterview(12, 4);
    editor->setMaxTime(130000);
    editor->setCurTime(52000);
    editor->setSynchro(true);
    const wxImage image = shot();
    const wxPoint bandPoint = lineMiddle(editor->GetBuffer().GetText().find("#00:00:50-0#"), 45);
    EXPECT_TRUE(near(pixel(image, bandPoint), band)) << pixel(image, bandPoint).GetAsString();
    EXPECT_FALSE(near(pixel(image, lineMiddle(0, 45)), band));
}

TEST_F(EditorPainting, ParagraphNumbersSkipEmptyParagraphs)
{
    // "A", nine empty paragraphs, "B": B is number 2, not 11.
    editor->addText("A", wxNullFont, *wxBLACK, false);
    for (int i = 0; i < 10; ++i)
        editor->Newline();
    editor->addText("B", wxNullFont, *wxBLACK, false);
    const wxImage image = shot();
    // The columns of the margin with number pixels (darker than the band)
    // at the line of the paragraph that starts at the position.
    auto inkedColumns = [&](long start) {
        const wxPoint middle = lineMiddle(start - 1, 0);
        int columns = 0;
        for (int x = 2; x < 38; ++x) {
            bool dark = false;
            for (int y = middle.y - 5; y <= middle.y + 5; ++y)
                dark = dark || pixel(image, wxPoint(x, y)).Red() < 200;
            columns += dark;
        }
        return columns;
    };
    EXPECT_GT(inkedColumns(0), 0);
    EXPECT_EQ(inkedColumns(2), 0) << "an empty paragraph has no number";
    const int ofB = inkedColumns(11);
    EXPECT_GT(ofB, 0);
    EXPECT_LT(ofB, 2 * inkedColumns(0)) << "one digit, as for number 1";
}

TEST_F(EditorPainting, FollowingThePlaybackKeepsTheLineNearTheMiddle)
{
    writeInterview(60);
    editor->setMaxTime(610000);
    editor->setSynchro(true);
    for (long t = 0; t <= 400000; t += 5000)
        editor->setCurTime(t);
    mireltest::pumpFor(100);
    const long at = editor->GetBuffer().GetText().find("#00:06:40-0#");
    const int y = lineMiddle(at, 0).y;
    const int middle = editor->GetClientSize().y / 2;
    EXPECT_LT(std::abs(y - middle), 40) << "line at " << y << ", middle " << middle;
    // A jump back brings the text back with it.
    editor->setCurTime(15000);
    EXPECT_LT(editor->GetFirstVisiblePosition(), at);
}

TEST_F(EditorPainting, HighlightsTheVisibleMatches)
{
    writeInterview(6);
    editor->findString("DANN", false, 0, false);
    editor->highlightString(true);
    const long first = editor->GetBuffer().GetText().find("dann");
    wxRect left, right;
    editor->GetCaretPositionForIndex(first - 1, left);
    editor->GetCaretPositionForIndex(first + 3, right);
    const wxPoint inMatch = editor->GetPhysicalPoint(wxPoint((left.x + right.x) / 2, left.y + 2));
    const wxImage image = shot();
    EXPECT_TRUE(mireltest::saveScreen(image, "editor-search.png"));
    EXPECT_TRUE(yellowish(pixel(image, inMatch))) << pixel(image, inMatch).GetAsString();
    // Before the match the text has no highlighting.
    const wxPoint before = editor->GetPhysicalPoint(wxPoint(left.x - 30, left.y + 2));
    EXPECT_FALSE(yellowish(pixel(image, before)));

    // With case sense "DANN" matches nothing.
    editor->findString("DANN", true, 0, false);
    EXPECT_FALSE(yellowish(pixel(shot(), inMatch)));
    editor->highlightString(false);
}

TEST_F(EditorPainting, MatchOverALineEndIsPaintedOnBothLines)
{
    editor->addText(wxString('x', 400), wxNullFont, *wxBLACK, false);
    // The first line ends somewhere inside the run of x.
    wxRect start, caret;
    editor->GetCaretPositionForIndex(0, start);
    long wrap = 1;
    while (wrap < 400 && editor->GetCaretPositionForIndex(wrap, caret) && caret.y == start.y)
        ++wrap;
    ASSERT_LT(wrap, 400);
    editor->SetCaretPosition(wrap - 6);
    editor->findString(wxString('x', 10), true, 0, false);
    editor->highlightString(true);
    const wxImage image = shot();
    wxRect endOfFirst, startOfSecond;
    editor->GetCaretPositionForIndex(wrap - 3, endOfFirst);
    editor->GetCaretPositionForIndex(wrap + 1, startOfSecond);
    EXPECT_TRUE(yellowish(pixel(image, editor->GetPhysicalPoint(wxPoint(endOfFirst.x - 2, endOfFirst.y + 2)))));
    EXPECT_TRUE(yellowish(pixel(image, editor->GetPhysicalPoint(wxPoint(startOfSecond.x - 2, startOfSecond.y + 2)))));
}

// Holds back the worker's word that its job is computed, so that the editor
// stays busy for as long as a test looks at it, however fast the machine.
class HeldWorkerDone : public wxEventFilter {
public:
    explicit HeldWorkerDone(wxEvtHandler* editor) : target(editor) { wxEvtHandler::AddFilter(this); }
    ~HeldWorkerDone() override { release(); }
    int FilterEvent(wxEvent& event) override
    {
        auto* message = event.GetEventType() == MIREL_EVT_MESSAGE ? static_cast<wxCommandEvent*>(&event) : nullptr;
        if (!message || message->GetId() != ID_EDITOR_WORKER || message->GetString() != "THAW" || !holding)
            return Event_Skip;
        held.reset(static_cast<wxCommandEvent*>(message->Clone()));
        return Event_Processed;
    }
    // Lets the word through: the one held is sent again.
    void release()
    {
        if (!holding)
            return;
        holding = false;
        wxEvtHandler::RemoveFilter(this);
        if (held)
            postEvent(target, *held);
    }
    std::unique_ptr<wxCommandEvent> held;

private:
    wxEvtHandler* target;
    bool holding = true;
};

TEST_F(EditorPainting, JobShowsTheBusyAnimationWithoutFreezingTheEditor)
{
    writeInterview(120);
    HeldWorkerDone workerDone(editor);
    editor->findString("a", false, 0, false);
    editor->replaceAllSearchStrings("A");
    ASSERT_NE(editor->getJobCode(), TextPanel::JOB_NONE);
    ASSERT_TRUE(mireltest::pumpUntil([&] { return workerDone.held != nullptr; }, 20000)) << "the worker did not finish";
    // While the job owns the text the editor paints only the busy animation,
    // and the event loop goes on.
    wxImage busy;
    mireltest::pumpUntil(
        [&] {
            busy = mireltest::grabWindow(editor);
            return near(pixel(busy, wxPoint(10, 10)), loaderBackground);
        },
        15000);
    EXPECT_TRUE(near(pixel(busy, wxPoint(10, 10)), loaderBackground)) << pixel(busy, wxPoint(10, 10)).GetAsString();
    EXPECT_FALSE(editor->IsFrozen());
    EXPECT_TRUE(mireltest::saveScreen(busy, "editor-busy.png"));
    EXPECT_NE(editor->getJobCode(), TextPanel::JOB_NONE);

    workerDone.release();
    ASSERT_TRUE(mireltest::pumpUntil([&] { return editor->getJobCode() == TextPanel::JOB_NONE; }, 30000));
    EXPECT_TRUE(near(pixel(shot(), wxPoint(20, 5)), margin));
    EXPECT_FALSE(editor->GetValue().Contains("a"));
}

}  // namespace
