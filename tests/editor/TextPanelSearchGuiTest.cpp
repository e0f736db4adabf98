// Search, replace and the worker jobs in a real editor: the edits land at the
// right places in the right styles, as one undo step, and the editor comes
// back to its normal state.
#include "TextPanelTestKit.h"
#include "app/Util.h"
#include "editor/TextPanel.h"
#include "support/DialogCatcher.h"

#include <gtest/gtest.h>
#include <wx/image.h>

using namespace editortest;

namespace {

// The preference stores exist before SetUp makes the window and fall only after TearDown, so the
// editor lives entirely inside them. Each test writes text, sets the search with findString,
// starts a job and waits with jobDone before it reads the text.
class EditorSearch : public testing::Test {
protected:
    void SetUp() override
    {
        window = new EditorWindow();
        editor = window->editor;
        showAndSettle(window);
    }
    void TearDown() override
    {
        window->Destroy();
        // Destroy on a frame only queues the deletion. The event loop must run here, while the
        // settings still stand, or the old window would reach into the next test.
        mireltest::pumpFor(50);
    }
    // Waits until the running job has been applied.
    bool jobDone()
    {
        // The result is false when the limit passes with the job still running, hence the ASSERT
        // around the calls. It is also true if no job was ever started.
        return mireltest::pumpUntil([&] { return editor->getJobCode() == TextPanel::JOB_NONE; }, 20000);
    }
    void write(const wxString& text, const wxFont& font = wxNullFont, const wxColour& colour = *wxBLACK)
    {
        editor->addText(text, font, colour, false);
    }
    EditorSettings settings;
    EditorWindow* window = nullptr;
    TextPanel* editor = nullptr;
};

TEST_F(EditorSearch, FindsInEachDirectionAndSelects)
{
    write("one time, two Time, three time");
    // Caret -1 stands before the first character, so a match at position 0 still counts as lying
    // ahead.
    editor->SetCaretPosition(-1);
    EXPECT_EQ(editor->findString("time", false, 0, true), 4);
    EXPECT_EQ(editor->GetStringSelection(), "time");
    // With the match selected, forward skips it and direction 0 finds it again.
    EXPECT_EQ(editor->findString("time", false, 1, true), 14);
    EXPECT_EQ(editor->findString("time", false, 0, true), 14);
    EXPECT_EQ(editor->findString("time", true, 1, true), 26);
    // The last match, at 26, is selected here. Forward search does not wrap: it reports -1 and
    // drops the selection.
    EXPECT_EQ(editor->findString("time", true, 1, true), -1);
    EXPECT_FALSE(editor->HasSelection());
    editor->SetCaretPosition(-1);
    // Backwards from the very start there is nothing ahead, so this direction goes round to the
    // last match.
    EXPECT_EQ(editor->findString("time", false, -1, true), 26);
}

TEST_F(EditorSearch, ReplaceCurrentReplacesTheMatchAndSelectsTheNext)
{
    write("a cat, a cat, a dog");
    // Caret 1 stands behind the blank, directly before the "cat" at 2 to 4. The replacement must
    // find that match by the caret alone, as SelectNone has taken the selection away.
    editor->SetCaretPosition(1);
    editor->findString("cat", false, 0, false);
    editor->SelectNone();
    editor->replaceCurrentSearchString("cow");
    EXPECT_EQ(editor->GetValue(), "a cow, a cat, a dog");
    // The end of the range is exclusive: the second "cat" covers 9, 10 and 11.
    EXPECT_EQ(editor->GetSelectionRange(), wxRichTextRange(9, 12));

    // No match behind the caret: the first one is shown, nothing replaced.
    editor->SelectNone();
    // Behind position 14 only " dog" is left.
    editor->SetCaretPosition(14);
    editor->replaceCurrentSearchString("cow");
    EXPECT_EQ(editor->GetValue(), "a cow, a cat, a dog");
    EXPECT_EQ(editor->GetStringSelection(), "cat");
}

TEST_F(EditorSearch, ReplaceCurrentGoesOnBehindAReplacementHoldingTheSearchText)
{
    write("a x a");
    editor->SetCaretPosition(-1);
    editor->findString("a", false, 0, true);
    editor->replaceCurrentSearchString("ba");
    EXPECT_EQ(editor->GetValue(), "ba x a");
    // The new "ba" holds an "a" at 1. Searching on from inside the replacement would hit it and
    // let the text grow with each call; going on behind it leads to the original "a", now at 5.
    EXPECT_EQ(editor->GetSelectionRange(), wxRichTextRange(5, 6));
    editor->replaceCurrentSearchString("ba");
    EXPECT_EQ(editor->GetValue(), "ba x ba");
    // Nothing behind the last replacement: the search wraps to the start.
    EXPECT_EQ(editor->GetSelectionRange(), wxRichTextRange(1, 2));
    editor->replaceCurrentSearchString("ba");
    // After the wrap the "a" at 1 is an ordinary match again, even though a replacement put it
    // there: "b" + "ba" + " x ba".
    EXPECT_EQ(editor->GetValue(), "bba x ba");
}

TEST_F(EditorSearch, ReplaceAllIsOneUndoStepInTheReplacedStyle)
{
    write("und dann und wir und");
    wxRichTextAttr boldRed;
    boldRed.SetFontWeight(wxFONTWEIGHT_BOLD);
    boldRed.SetTextColour(*wxRED);
    // Only the middle "und", positions 9 to 11, becomes bold and red; its neighbours stay plain.
    editor->SetStyle(9, 12, boldRed);
    // replaceAllSearchStrings takes just the new text. What to look for, and that case is ignored,
    // comes from this findString call.
    editor->findString("UND", false, 0, false);
    editor->replaceAllSearchStrings("oder");
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetValue(), "oder dann oder wir oder");
    // Each "oder" is one character longer than "und", so the middle one now begins at 10, and 11
    // lies inside it.
    const editortest::Run replacedBold = runAt(editor->GetBuffer(), 11);
    EXPECT_EQ(replacedBold.text, "oder");
    EXPECT_EQ(replacedBold.attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(replacedBold.attr.GetTextColour(), *wxRED);
    EXPECT_NE(runAt(editor->GetBuffer(), 1).attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(editor->IsEnabled());
    EXPECT_FALSE(editor->IsFrozen());

    // Undo and Redo of a replacement run as jobs too, so the text may be compared only after
    // jobDone.
    editor->Undo();
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetValue(), "und dann und wir und");
    EXPECT_EQ(runAt(editor->GetBuffer(), 10).attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    editor->Redo();
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetValue(), "oder dann oder wir oder");
}

TEST_F(EditorSearch, UndoOfAReplacementOverSeveralRunsBringsBackEachRunsStyle)
{
    write("xabcdy");
    wxRichTextAttr bold, italic;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    // "ab" (1 and 2) turns bold and "cd" (3 and 4) italic. The match "bc" therefore starts in one
    // run and ends in the other, and undo must split it again at the same border.
    editor->SetStyle(1, 3, bold);
    editor->SetStyle(3, 5, italic);
    editor->findString("BC", false, 0, false);
    editor->replaceAllSearchStrings("Z");
    ASSERT_TRUE(jobDone());
    ASSERT_EQ(editor->GetValue(), "xaZdy");
    editor->Undo();
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetValue(), "xabcdy");
    const editortest::Run b = runAt(editor->GetBuffer(), 2);
    EXPECT_EQ(b.attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(b.attr.GetFontStyle(), wxFONTSTYLE_ITALIC);
    const editortest::Run c = runAt(editor->GetBuffer(), 3);
    EXPECT_EQ(c.attr.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_NE(c.attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(EditorSearch, LongJobUndoesInOneStepWhileInputFlows)
{
    wxString paragraph;
    for (int w = 0; w < 30; ++w)
        paragraph << "und dann ";
    // 60 paragraphs with 30 matches each give 1800 replacements, enough that the undo is still
    // under way when the job code is read straight after it.
    for (int p = 0; p < 60; ++p) {
        write(paragraph);
        editor->Newline();
    }
    write("before the job");
    const wxString original = editor->GetValue();
    editor->findString("dann", false, 0, false);
    editor->replaceAllSearchStrings("denn");
    ASSERT_TRUE(jobDone());
    const wxString replaced = editor->GetValue();
    EXPECT_FALSE(replaced.Contains("dann"));
    editor->Undo();
    // The undo runs in shares: meanwhile the editor is busy and refuses more.
    EXPECT_NE(editor->getJobCode(), TextPanel::JOB_NONE);
    EXPECT_FALSE(editor->CanUndo());
    // This call has to be ignored. The text must come back exactly as it was before the
    // replacement, with Redo still on offer.
    editor->Undo();
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetValue(), original);
    EXPECT_TRUE(editor->CanRedo());
    editor->Redo();
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetValue(), replaced);
}

TEST_F(EditorSearch, ReplaceAllOverAPictureHitsTheRightCharacters)
{
    // WriteImage stores the picture as PNG by default, which needs this handler. wxImage takes
    // ownership of it.
    wxImage::AddHandler(new wxPNGHandler);
    write("ab ");
    wxImage picture(8, 8);
    ASSERT_TRUE(editor->WriteImage(picture));
    write(" cd ab");
    editor->findString("ab", false, 0, false);
    editor->replaceAllSearchStrings("XY");
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetRange(0, 3), "XY ");
    // The picture takes position 3. The second "ab" is at letters 7 and 8 of the plain text but at
    // positions 8 and 9 of the buffer, so an offset counted in letters alone would replace the
    // wrong characters.
    EXPECT_EQ(editor->GetRange(4, 10), " cd XY");
}

TEST_F(EditorSearch, ConvertsStampsShowingTheSameTimeInTheStampStyle)
{
    // With an offset switched on, a conversion that applied it to the stamps again would show
    // other times than 00:00:05 and 01:02:03.
    settings.main().ChangePref("OFFSET", "1");
    settings.main().ChangePref("OFFSET_TIME", "2000");
    write("Hello #00:00:05-0# world #01:02:03-4#");
    // The format changes only after the text is written: the old pattern is handed to
    // convertTimeStamps, the new one comes from the preferences.
    settings.main().ChangePref("TIMESTAMP_FORMAT", "[HH:MM:SS]");
    settings.main().ChangePref("TIMESTAMP_FONT", "Arial:10:0:0:0");
    editor->convertTimeStamps("#HH:MM:SS-m#");
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetValue(), "Hello [00:00:05] world [01:02:03]");
    // The first stamp begins at 6, behind "Hello ", so 7 is inside it.
    const editortest::Run stamp = runAt(editor->GetBuffer(), 7);
    EXPECT_EQ(stamp.text, "[00:00:05]");
    EXPECT_EQ(stamp.attr.GetFontSize(), 10);
    EXPECT_EQ(stamp.attr.GetTextColour(), wxColour(128, 128, 128));
    editor->Undo();
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetValue(), "Hello #00:00:05-0# world #01:02:03-4#");
}

TEST_F(EditorSearch, JobRestoresSynchroModeAndRefusesASecondJob)
{
    write("a b a b a");
    editor->setSynchro(true);
    editor->findString("a", false, 0, false);
    editor->replaceAllSearchStrings("x");
    // No events are pumped between starting the job and these checks, so its result cannot have
    // been applied yet.
    EXPECT_NE(editor->getJobCode(), TextPanel::JOB_NONE);
    EXPECT_FALSE(editor->isSynchro());
    // The recording's length arriving meanwhile keeps the mode to come back.
    editor->setMaxTime(60000);
    // Not frozen while the worker runs, so the busy animation can paint.
    EXPECT_FALSE(editor->IsFrozen());
    // A second job asked for during the first must leave no trace: the text below shows the
    // replacement alone, and synchro mode still comes back.
    editor->convertTimeStamps("a");
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetValue(), "x b x b x");
    EXPECT_TRUE(editor->isSynchro());
}

TEST_F(EditorSearch, SaveRightAfterAJobStartsWritesTheJobsResult)
{
    mireltest::TempDir dir;
    write("alt alt alt");
    editor->findString("alt", false, 0, false);
    editor->replaceAllSearchStrings("neu");
    // There is no jobDone before this call on purpose. save itself must bring the job to its end,
    // otherwise the file would hold the old text; the job code is already back to none when it
    // returns.
    EXPECT_TRUE(editor->save(dir.file("t.txt")));
    EXPECT_EQ(mireltest::readBytes(dir.file("t.txt")), "neu neu neu");
    EXPECT_EQ(editor->getJobCode(), TextPanel::JOB_NONE);
}

TEST_F(EditorSearch, EmptySearchReplacesNothing)
{
    write("text");
    editor->findString("", false, 0, false);
    editor->replaceAllSearchStrings("x");
    // The wait holds whether the empty search starts no job or one without changes. Either way the
    // editor must not stay disabled.
    ASSERT_TRUE(jobDone());
    EXPECT_EQ(editor->GetValue(), "text");
    EXPECT_TRUE(editor->IsEnabled());
}

}  // namespace
