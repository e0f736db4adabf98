// The transcript editor in a real window: typing, time stamps by the bound
// key, stamp clicks, auto-texts, the Enter sequence and speaker labels.
#include "TextPanelTestKit.h"
#include "app/Ids.h"
#include "app/Util.h"
#include "editor/TextCtrlPanel.h"
#include "editor/TextPanel.h"
#include "editor/TypingHistory.h"

#include "support/DialogCatcher.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/cmdproc.h>
#include <wx/region.h>
#include <wx/settings.h>

#include <functional>
#include <gtk/gtk.h>
#include <utility>
#include <vector>

using namespace editortest;

namespace {

using Editor = EditorCase;

// The pixels of the area within the tolerance of the colour, per channel.
int countColour(const wxImage& image, const wxRect& area, const wxColour& colour, int tolerance)
{
    int count = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            if (std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
                std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
                std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance)
                ++count;
    return count;
}

// Where the editor's picture differs from a repaint of the whole window; an
// empty rectangle where it does not. The caret, which blinks, is hidden for
// both pictures and shown again after them.
wxRect differenceFromWholeRepaint(TextPanel* editor)
{
    wxCaret* caret = editor->GetCaret();
    if (caret)
        caret->Hide();
    // What the edits left to paint, painted now.
    editor->Update();
    const wxImage edited = mireltest::grabWindow(editor);
    editor->Refresh();
    editor->Update();
    const wxImage whole = mireltest::grabWindow(editor);
    if (caret)
        caret->Show();
    if (edited.GetSize() != whole.GetSize())
        return wxRect(wxPoint(0, 0), whole.GetSize());
    wxRect where;
    // GTK's overlay scroll bar at the right edge fades on its own.
    for (int y = 0; y < whole.GetHeight(); ++y)
        for (int x = 0; x < whole.GetWidth() - 12; ++x)
            if (edited.GetRed(x, y) != whole.GetRed(x, y) || edited.GetGreen(x, y) != whole.GetGreen(x, y) ||
                edited.GetBlue(x, y) != whole.GetBlue(x, y))
                where.Union(wxRect(x, y, 1, 1));
    return where;
}

TEST_F(Editor, TypesAndInsertsAStampByTheBoundKeyInTheCaretsStyle)
{
    typeText("Hello");
    editor->setCurTime(83456);
    typeKey(WXK_F8);
    typeText("world");
    ASSERT_EQ(editor->GetValue(), "Hello #00:01:23-4# world");
    // The default stamp font text begins with "!": the caret's own style.
    const editortest::Run run = runAt(editor->GetBuffer(), 8);
    EXPECT_EQ(run.text, "Hello #00:01:23-4# world");
    EXPECT_EQ(run.attr.GetFontFaceName(), "Arial");
    EXPECT_EQ(run.attr.GetFontSize(), 12);
}

TEST_F(Editor, StampInItsOwnFontAndColourWithBlanksInTheCaretsStyle)
{
    prefs().ChangePref("TIMESTAMP_FONT", "Liberation Serif:10:1:0:0");
    typeText("a");
    editor->setCurTime(5000);
    EXPECT_EQ(editor->addTimeStamp(-1, true), 12);
    typeText("b");
    ASSERT_EQ(editor->GetValue(), "a #00:00:05-0# b");
    const editortest::Run stamp = runAt(editor->GetBuffer(), 5);
    EXPECT_EQ(stamp.text, "#00:00:05-0#");
    EXPECT_EQ(stamp.attr.GetFontFaceName(), "Liberation Serif");
    EXPECT_EQ(stamp.attr.GetFontSize(), 10);
    EXPECT_EQ(stamp.attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(stamp.attr.GetTextColour(), wxColour(128, 128, 128));
    const editortest::Run after = runAt(editor->GetBuffer(), 14);
    EXPECT_EQ(after.attr.GetFontFaceName(), "Arial");
    EXPECT_EQ(after.attr.GetTextColour(), *wxBLACK);
    // One undo takes the whole stamp back.
    editor->Undo();
    editor->Undo();
    EXPECT_EQ(editor->GetValue(), "a");
}

TEST_F(Editor, OffsetIsAddedOnInsertAndSubtractedOnClick)
{
    prefs().ChangePref("OFFSET", "1");
    prefs().ChangePref("OFFSET_TIME", "2000");
    typeText("x");
    editor->addTimeStamp(1000, true);
    editor->addTimeStamp(-500, false);  // negative: the current time, 0
    typeText("y");
    ASSERT_EQ(editor->GetValue(), "x #00:00:03-0# #00:00:02-0#y");
    mireltest::pumpFor(100);
    clickAt(editor, pointOfCharacter(editor, 6));
    ASSERT_EQ(stampClicks(), 1);
    EXPECT_EQ(window->messages.back().text, "Timestamp clicked");
    EXPECT_EQ(window->messages.back().extra, 1000);
    clickAt(editor, pointOfCharacter(editor, 20));
    ASSERT_EQ(stampClicks(), 2);
    EXPECT_EQ(window->messages.back().extra, 0);
}

TEST_F(Editor, ClicksBesideOrBelowAStampPostNothing)
{
    editor->addTimeStamp(65000, false);
    mireltest::pumpFor(100);
    clickAt(editor, pointOfCharacter(editor, 4));
    ASSERT_EQ(stampClicks(), 1);
    EXPECT_EQ(window->messages.back().extra, 65000);
    // On the stamp's first character nothing is posted.
    clickAt(editor, pointOfCharacter(editor, 0));
    EXPECT_EQ(stampClicks(), 1);
    // An empty pattern recognises no stamp.
    prefs().ChangePref("TIMESTAMP_FORMAT", "");
    clickAt(editor, pointOfCharacter(editor, 4));
    EXPECT_EQ(stampClicks(), 1);
}

// The toolkit takes a point under the last line for its last character; a
// pattern without closing sign counts that one as inside the stamp.
TEST_F(Editor, ClickUnderTheLastLineSeeksNot)
{
    prefs().ChangePref("TIMESTAMP_FORMAT", "HH:MM:SS");
    editor->WriteText("first line\nlast 00:01:05");
    mireltest::pumpFor(100);
    const wxPoint onStamp = pointOfCharacter(editor, editor->GetLastPosition() - 2);
    clickAt(editor, onStamp);
    ASSERT_EQ(stampClicks(), 1);
    EXPECT_EQ(window->messages.back().extra, 65000);
    const wxPoint below(onStamp.x, editor->GetClientSize().y - 20);
    EXPECT_TRUE(editor->isBelowText(below));
    EXPECT_FALSE(editor->isBelowText(onStamp));
    clickAt(editor, below);
    EXPECT_EQ(stampClicks(), 1);
}

// A stamp goes in at the caret; the selection it leaves must not then
// stand over other characters than the user chose.
TEST_F(Editor, StampAtASelectionsStartLeavesTheSelectedWordsAlone)
{
    typeText("one two three");
    mireltest::pumpFor(100);
    dragBetween(editor, pointBefore(editor, 8), pointBefore(editor, 4));
    ASSERT_TRUE(editor->HasSelection());
    ASSERT_EQ(editor->GetCaretPosition(), 3);
    editor->addTimeStamp(1000, false);
    EXPECT_FALSE(editor->HasSelection());
    typeText("x");
    EXPECT_EQ(editor->GetValue(), "one #00:00:01-0#xtwo three");
    // Enter likewise.
    dragBetween(editor, pointBefore(editor, 21), pointBefore(editor, 17));
    ASSERT_TRUE(editor->HasSelection());
    typeKey(WXK_RETURN, wxMOD_ALT);
    EXPECT_FALSE(editor->HasSelection());
    typeText("y");
    EXPECT_EQ(paragraphTexts(), (std::vector<std::string>{"one #00:00:01-0#x", "ytwo three"}));
}

TEST_F(Editor, TimeAreaLeavesTheCaretBetweenItsStamps)
{
    editor->addTimeArea(5000, 9000);
    typeText("x");
    EXPECT_EQ(editor->GetValue(), "#00:00:05-0#x#00:00:09-0#");
    editor->addTimeArea(-1, 9000);
    EXPECT_EQ(editor->GetValue().length(), 25u);
}

TEST_F(Editor, EnterAutoTextsAndTimeAreasAreOneUndoStepEach)
{
    typeText("start");
    editor->setCurTime(5000);
    const std::vector<std::string> before = paragraphTexts();
    const wxFont serif = textToFont("Liberation Serif:14:0:0:0");
    struct Step {
        const char* name;
        std::function<void()> insert;
    };
    const Step steps[] = {
        {"Enter", [] { typeKey(WXK_RETURN); }},
        {"%enter%", [&] { editor->addText("%enter%", wxNullFont, wxNullColour, false); }},
        {"tokens", [&] { editor->addText("Q:%para%A:%new%B ", serif, *wxRED, false); }},
        {"time area", [&] { editor->addTimeArea(5000, 9000); }},
    };
    for (const Step& step : steps) {
        step.insert();
        ASSERT_NE(paragraphTexts(), before) << step.name;
        editor->Undo();
        EXPECT_EQ(paragraphTexts(), before) << step.name;
    }
}

TEST_F(Editor, TypingUndoesInWordBoundedStepsAndAStampInOne)
{
    // The first character takes the typing style in a step of its own.
    typeText("Q");
    // Fifty characters and more, then a new word: a new step.
    const wxString first = "Qalpha beta gamma delta epsilon zeta eta theta iota ";
    typeText(first.Mid(1) + "kappa lambda");
    editor->Undo();
    EXPECT_EQ(utf8(editor->GetValue()), utf8(first));
    editor->Undo();
    EXPECT_EQ(utf8(editor->GetValue()), "Q");
    editor->Redo();
    EXPECT_EQ(utf8(editor->GetValue()), utf8(first));
    editor->Redo();
    EXPECT_EQ(utf8(editor->GetValue()), utf8(first + "kappa lambda"));
    EXPECT_EQ(editor->GetCaretPosition() + 1, editor->GetLastPosition());

    // A stamp between typed words: each typed run and the stamp undo apart.
    editor->setCurTime(5000);
    typeKey(WXK_F8);
    typeText("nu");
    ASSERT_EQ(utf8(editor->GetValue()), utf8(first + "kappa lambda #00:00:05-0# nu"));
    editor->Undo();
    EXPECT_EQ(utf8(editor->GetValue()), utf8(first + "kappa lambda #00:00:05-0# "));
    editor->Undo();
    EXPECT_EQ(utf8(editor->GetValue()), utf8(first + "kappa lambda"));
    // Typed on after an undo: the undone stamp is gone for good.
    typeText("xi");
    EXPECT_EQ(utf8(editor->GetValue()), utf8(first + "kappa lambdaxi"));
    EXPECT_FALSE(editor->CanRedo());
    editor->Undo();
    EXPECT_EQ(utf8(editor->GetValue()), utf8(first + "kappa lambda"));
}

// Typing on in another style starts a step of its own: one step over both
// styles would redo all of it in the last one.
TEST_F(Editor, TypingInAnotherStyleUndoesAndRedoesApart)
{
    typeText("ab");
    typeKey('B', wxMOD_CONTROL);
    typeText("c");
    ASSERT_EQ(runAt(editor->GetBuffer(), 2).attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    editor->Undo();
    EXPECT_EQ(utf8(editor->GetValue()), "ab");
    editor->Redo();
    ASSERT_EQ(utf8(editor->GetValue()), "abc");
    EXPECT_NE(runAt(editor->GetBuffer(), 0).attr.GetFontWeight(), wxFONTWEIGHT_BOLD) << "a";
    EXPECT_NE(runAt(editor->GetBuffer(), 1).attr.GetFontWeight(), wxFONTWEIGHT_BOLD) << "b";
    EXPECT_EQ(runAt(editor->GetBuffer(), 2).attr.GetFontWeight(), wxFONTWEIGHT_BOLD) << "c";
}

TEST_F(Editor, UndoHistoryKeepsItsLastStepsAndTheyStillUndo)
{
    for (int i = 0; i < 130; ++i) {
        editor->setCurTime(1000 * i);
        editor->addTimeStamp(-1, false);
    }
    mireltest::pumpFor(100);
    wxCommandProcessor* history = editor->GetCommandProcessor();
    EXPECT_LE(history->GetCommands().GetCount(), TypingHistory::mostSteps);
    int undone = 0;
    while (editor->CanUndo() && undone < 200) {
        editor->Undo();
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(TypingHistory::mostSteps));
    // The oldest stamps, beyond the history, stay.
    const wxString left = editor->GetValue();
    EXPECT_TRUE(left.StartsWith("#00:00:00-0##00:00:01-0#")) << utf8(left.Left(40));
    EXPECT_EQ(left.length(), (130 - TypingHistory::mostSteps) * 12);
    while (editor->CanRedo())
        editor->Redo();
    EXPECT_EQ(editor->GetValue().length(), 130u * 12);
}

TEST_F(Editor, StampsTakeThePlaybackTimeReportedInEitherMode)
{
    editor->setMaxTime(600000);
    editor->setCurTime(83456);
    editor->addTimeStamp(-1, false);
    // In synchro mode the position still counts: for an auto-text's time
    // now, for the stamps once the mode is off.
    editor->setSynchro(true);
    editor->setCurTime(12300);
    EXPECT_EQ(editor->getCurTime(), 12300);
    editor->addText("%time%", wxNullFont, wxNullColour, false);
    editor->setSynchro(false);
    editor->addTimeStamp(-1, false);
    EXPECT_EQ(editor->GetValue(), "#00:01:23-4##00:00:12-3##00:00:12-3#");
}

TEST_F(Editor, SynchroModeInsertsNoStamps)
{
    editor->setSynchro(true);
    EXPECT_EQ(editor->addTimeStamp(1000, true), 0);
    editor->addTimeArea(1000, 2000);
    editor->addText("%enter%go", wxNullFont, wxNullColour, false);
    EXPECT_EQ(paragraphTexts(), (std::vector<std::string>{"", "", "go"}));
}

TEST_F(Editor, AutoTextsInTheirFontAndColour)
{
    const wxFont serif = textToFont("Liberation Serif:14:0:1:1");
    const wxColour red(200, 0, 0);
    editor->addText("Yes.   ", serif, red, false);
    typeText("z");
    ASSERT_EQ(editor->GetValue(), "Yes.   z");
    const editortest::Run yes = runAt(editor->GetBuffer(), 1);
    EXPECT_EQ(yes.text, "Yes.");
    EXPECT_EQ(yes.attr.GetFontFaceName(), "Liberation Serif");
    EXPECT_EQ(yes.attr.GetFontSize(), 14);
    EXPECT_TRUE(yes.attr.GetFontUnderlined());
    EXPECT_EQ(yes.attr.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(yes.attr.GetTextColour(), red);
    EXPECT_EQ(runAt(editor->GetBuffer(), 5).attr.GetTextColour(), *wxBLACK);

    editor->Clear();
    editor->setCurTime(83456);
    prefs().ChangePref("OFFSET", "1");
    prefs().ChangePref("OFFSET_TIME", "2000");
    editor->addText("Q:%para%A: %time% <--note", wxNullFont, wxNullColour, true);
    EXPECT_EQ(paragraphTexts(), (std::vector<std::string>{" Q:", "A: #00:01:23-4# "}));
}

TEST_F(Editor, EnterEndsTheParagraphWithAStampAndAnEmptyOne)
{
    editor->setCurTime(5000);
    typeText("Hello");
    typeKey(WXK_RETURN);
    typeText("next");
    EXPECT_EQ(paragraphTexts(), (std::vector<std::string>{"Hello #00:00:05-0# ", "", "next"}));

    // Alt+Enter: a new paragraph only; Shift+Enter: the toolkit's line break.
    typeKey(WXK_RETURN, wxMOD_ALT);
    typeText("a");
    typeKey(WXK_RETURN, wxMOD_SHIFT);
    typeText("b");
    EXPECT_EQ(paragraphTexts(),
              (std::vector<std::string>{"Hello #00:00:05-0# ", "", "next", wxString("a\x1d" "b").ToStdString()}));
}

TEST_F(Editor, SpeakerLabelsAlternateAndFollowAClickedParagraph)
{
    prefs().ChangePref("SPEAKERCHANGE", "1");
    prefs().ChangePref("TIMESTAMP_ON_PARAEND", "0");
    prefs().ChangePref("NEWLINE_ON_PARAEND", "0");
    prefs().ChangePref("SPEAKER02_COLOUR", "0,0,160");
    prefs().ChangePref("SPEAKER02_FONT", "Liberation Mono:11:0:0:1");
    typeText("Intro");
    for (int n = 0; n < 3; ++n) {
        typeKey(WXK_RETURN);
        typeText("text");
    }
    EXPECT_EQ(paragraphTexts(), (std::vector<std::string>{"Intro", "Person 1: text", "Person 2: text",
                                                      "Person 1: text"}));
    const long first = 6, second = 21;  // the paragraphs of the two speakers
    // The label's trailing blank is written in the caret's style.
    const editortest::Run label1 = runAt(editor->GetBuffer(), first + 2);
    EXPECT_EQ(label1.text, "Person 1:");
    EXPECT_EQ(label1.attr.GetFontFaceName(), "Times New Roman");
    EXPECT_EQ(label1.attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    const editortest::Run label2 = runAt(editor->GetBuffer(), second + 2);
    EXPECT_EQ(label2.text, "Person 2:");
    EXPECT_EQ(label2.attr.GetFontFaceName(), "Liberation Mono");
    EXPECT_EQ(label2.attr.GetTextColour(), wxColour(0, 0, 160));
    EXPECT_EQ(runAt(editor->GetBuffer(), second + 12).attr.GetFontFaceName(), "Arial");

    // A click into the speaker-1 paragraph makes speaker 2 next.
    EXPECT_EQ(editor->getSpeakerToggle(), 1);
    mireltest::pumpFor(100);
    clickAt(editor, pointOfCharacter(editor, 2));
    EXPECT_EQ(editor->getSpeakerToggle(), 1);
    clickAt(editor, pointOfCharacter(editor, second + 12));
    EXPECT_EQ(editor->getSpeakerToggle(), 0);
    clickAt(editor, pointOfCharacter(editor, first + 12));
    EXPECT_EQ(editor->getSpeakerToggle(), 1);

    // Switched off, Enter inserts no label and the toggle stays.
    prefs().ChangePref("SPEAKERCHANGE", "0");
    editor->SetInsertionPointEnd();
    typeKey(WXK_RETURN);
    EXPECT_EQ(paragraphTexts().back(), "");
    EXPECT_EQ(editor->getSpeakerToggle(), 1);
}

// Each character with the parts of its style that a transcript keeps.
std::vector<std::string> characterStyles(wxRichTextBuffer& buffer)
{
    std::vector<std::string> out;
    for (const editortest::Run& run : runsOf(buffer)) {
        const wxRichTextAttr& a = run.attr;
        const std::string style = wxString::Format(
            "%s %d %s%s%s %s", a.GetFontFaceName(), a.GetFontSize(),
            a.GetFontWeight() >= wxFONTWEIGHT_SEMIBOLD ? "b" : "-",
            a.GetFontStyle() == wxFONTSTYLE_ITALIC ? "i" : "-", a.GetFontUnderlined() ? "u" : "-",
            a.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX)).ToStdString();
        for (wxUniChar c : run.text)
            out.push_back(wxString(c).ToStdString() + " " + style);
    }
    return out;
}

// Text typed behind a label or a stamp that came from a file goes on in the
// text's style, as behind one just inserted, and so does every later turn;
// a new text starts in the basic style.
TEST_F(Editor, TypingBehindALabelOrStampReadFromAFileKeepsTheTextStyle)
{
    prefs().ChangePref("SPEAKERCHANGE", "1");
    prefs().ChangePref("SPEAKER01_TEXT", "Anna:");
    prefs().ChangePref("SPEAKER02_TEXT", "Ben:");
    prefs().ChangePref("TIMESTAMP_ON_PARAEND", "0");
    prefs().ChangePref("NEWLINE_ON_PARAEND", "0");
    prefs().ChangePref("TIMESTAMP_COLOUR", "0,0,255");
    prefs().ChangePref("TIMESTAMP_FONT", "Liberation Sans:10:0:0:1");
    const struct {
        const char* what;
        std::function<void()> endOfFile;  // what the saved text ends with
    } cases[] = {
        {"a label", [] {}},
        {"a stamp", [] { typeKey(WXK_F8); }},
        {"a time area", [this] { editor->addTimeArea(1000, 2000); }},
    };
    // Ctrl+N, its question about the changes answered no.
    const auto newText = [this] {
        mireltest::DialogCatcher no(wxID_NO);
        editor->newText();
    };
    mireltest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        newText();
        typeText("Question");
        typeKey(WXK_RETURN);
        typeText("Answer");
        typeKey(WXK_RETURN);
        c.endOfFile();
        const wxString path = dir.file("day.rtf");
        wxString error;
        ASSERT_TRUE(editor->writeFile(path, true, &error)) << error;
        ASSERT_TRUE(editor->readFile(path));
        const long end = editor->GetLastPosition();
        typeKey(WXK_END, wxMOD_CONTROL);
        typeText("more");
        typeKey(WXK_RETURN);
        typeText("next");
        const wxString text = editor->GetValue();
        ASSERT_TRUE(text.EndsWith("more\nAnna:next")) << text;
        for (long at : {end + 1, editor->GetLastPosition() - 2}) {
            const wxRichTextAttr typed = runAt(editor->GetBuffer(), at).attr;
            EXPECT_EQ(typed.GetFontFaceName(), "Arial") << at;
            EXPECT_LT(typed.GetFontWeight(), wxFONTWEIGHT_SEMIBOLD) << at;
            EXPECT_EQ(typed.GetTextColour(), *wxBLACK) << at;
        }
    }
    // A new text begun with the caret behind the stamps: the basic style.
    ASSERT_TRUE(editor->readFile(dir.file("day.rtf")));
    typeKey(WXK_END, wxMOD_CONTROL);
    newText();
    typeText("fresh");
    const wxRichTextAttr fresh = runAt(editor->GetBuffer(), 2).attr;
    EXPECT_EQ(fresh.GetFontFaceName(), "Arial");
    EXPECT_LT(fresh.GetFontWeight(), wxFONTWEIGHT_SEMIBOLD);
    EXPECT_EQ(fresh.GetTextColour(), *wxBLACK);
}

TEST_F(Editor, TranscriptSavedAndReadBackKeepsEveryStyle)
{
    prefs().ChangePref("SPEAKERCHANGE", "1");
    prefs().ChangePref("SPEAKER02_FONT", "Liberation Mono:11:0:0:1");
    prefs().ChangePref("SPEAKER02_COLOUR", "0,0,160");
    prefs().ChangePref("TIMESTAMP_FONT", "Liberation Sans:10:0:0:0");
    editor->setCurTime(5000);
    typeText("Welcome");
    typeKey(WXK_RETURN);
    typeText("first answer");
    editor->setCurTime(12300);
    typeKey(WXK_F8);
    typeKey(WXK_RETURN);
    editor->addText(wxString::FromUTF8("Gr\u00fc\u00dfe, "), textToFont("Liberation Serif:14:0:1:1"), wxColour(200, 0, 0), false);
    typeText("second");
    editor->doZoom(1.5);
    const std::vector<std::string> written = characterStyles(editor->GetBuffer());
    ASSERT_GT(written.size(), 60u);

    mireltest::TempDir dir;
    const wxString path = dir.file("interview.rtf");
    wxString error;
    ASSERT_TRUE(editor->writeFile(path, true, &error)) << error;
    EXPECT_TRUE(editor->IsModified());  // a plain write is no save

    EditorWindow* other = new EditorWindow();
    showAndSettle(other);
    other->editor->doZoom(2.0);
    ASSERT_TRUE(other->editor->readFile(path));
    EXPECT_EQ(other->editor->GetValue(), editor->GetValue());
    EXPECT_EQ(characterStyles(other->editor->GetBuffer()), written);
    EXPECT_FALSE(other->editor->IsModified());
    EXPECT_EQ(other->editor->GetFontScale(), 2.0);
    // The reader's own basic style gave way to the editor's.
    EXPECT_EQ(other->editor->GetBuffer().GetBasicStyle().GetFontFaceName(), "Arial");
    other->editor->SetInsertionPointEnd();
    other->editor->Newline();
    other->editor->WriteText("typed");
    EXPECT_EQ(runAt(other->editor->GetBuffer(), other->editor->GetLastPosition() - 2).attr.GetFontFaceName(),
              "Arial");
    // A file that cannot be read leaves the transcript as it was.
    const wxString before = other->editor->GetValue();
    EXPECT_FALSE(other->editor->readFile(dir.file("missing.rtf")));
    EXPECT_EQ(other->editor->GetValue(), before);
    other->Destroy();
}

// A style as text, to show where two differ.
std::string describe(const wxRichTextAttr& a)
{
    auto n = [](long value) { return std::to_string(value); };
    return "flags " + n(a.GetFlags()) + ", " + a.GetFontFaceName().ToStdString() + " " + n(a.GetFontSize()) +
           " w" + n(static_cast<long>(a.GetFontWeight())) + (a.GetFontStyle() == wxFONTSTYLE_ITALIC ? " i" : " -") +
           (a.GetFontUnderlined() ? "u " : "- ") + a.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX).ToStdString() +
           " on " + a.GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX).ToStdString() + ", indent " +
           n(a.GetLeftIndent()) + "/" + n(a.GetLeftSubIndent()) + ", margins " +
           n(a.GetTextBoxAttr().GetMargins().GetLeft().GetValue()) + " " +
           n(a.GetTextBoxAttr().GetMargins().GetTop().GetValue());
}

// What an edit leaves in the editor: the paragraphs with their styles, each
// character's own style, the caret, the typing style and the next speaker.
struct EditorState {
    std::vector<std::string> paragraphs, paragraphStyles, characters;
    long caret = 0;
    std::string typing;
    int speaker = 0;
};

EditorState stateOf(TextPanel* editor)
{
    EditorState state;
    for (auto node = editor->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        wxString text;
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            auto* run = dynamic_cast<wxRichTextPlainText*>(child->GetData());
            text += run->GetText();
            for (wxUniChar c : run->GetText())
                state.characters.push_back(wxString(c).ToStdString() + ": " + describe(run->GetAttributes()));
        }
        state.paragraphs.push_back(text.ToStdString());
        state.paragraphStyles.push_back(describe(paragraph->GetAttributes()));
    }
    state.caret = editor->GetCaretPosition();
    state.typing = describe(editor->GetDefaultStyleEx());
    state.speaker = editor->getSpeakerToggle();
    return state;
}

void expectSameState(const EditorState& got, const EditorState& want, const std::string& where)
{
    EXPECT_EQ(got.paragraphs, want.paragraphs) << where;
    EXPECT_EQ(got.paragraphStyles, want.paragraphStyles) << where;
    EXPECT_EQ(got.characters, want.characters) << where;
    EXPECT_EQ(got.caret, want.caret) << where;
    EXPECT_EQ(got.typing, want.typing) << where;
    EXPECT_EQ(got.speaker, want.speaker) << where;
}

// The editor's own steps of an Enter.
struct EnterSteps : TextPanel {
    using TextPanel::enterSequence;
    using TextPanel::paintEditNow;
    using TextPanel::showCaret;
};

// The editor's Enter, called as its key handler calls it.
void enter(TextPanel* editor, bool alt)
{
    (editor->*&EnterSteps::enterSequence)(alt, true);
}

// The Enter's parts written one by one, then shown as after a key.
void enterByParts(TextPanel* editor, bool alt)
{
    editor->Freeze();
    editor->BeginBatchUndo("new paragraph");
    if (!alt)
        editor->insertOnParaEnd();
    editor->Newline();
    if (!alt) {
        editor->insertSpeaker();
        editor->insertOnParaStart();
    }
    editor->EndBatchUndo();
    editor->Thaw();
    editor->PositionCaret();
    editor->SetFocus();
    (editor->*&EnterSteps::showCaret)();
    (editor->*&EnterSteps::paintEditNow)();
}

// The Enter writes its stamps, paragraphs and label in one insertion; the
// text must be as the same parts written one by one leave it, and one Undo
// and one Redo must take it all back and bring it back.
TEST_F(Editor, EnterWritesWhatItsPartsWrittenOneByOneWrite)
{
    const std::vector<std::pair<const char*, const char*>> labels = {
        {"SPEAKERCHANGE", "1"}, {"SPEAKER02_FONT", "Liberation Mono:11:0:0:1"}, {"SPEAKER02_COLOUR", "0,0,160"}};
    auto twoParagraphs = [](TextPanel* e) {
        e->WriteText("First words");
        e->Newline();
        e->WriteText("second paragraph");
        e->SetInsertionPoint(3);
    };
    auto afterALabel = [](TextPanel* e) {
        e->WriteText("Intro");
        enter(e, false);
        e->WriteText("answer");
    };
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        std::function<void(TextPanel*)> setUp;
        bool alt;
    };
    const Case cases[] = {
        {"at the end", {}, [](TextPanel* e) { e->WriteText("Hello world"); }, false},
        {"in the middle", {}, twoParagraphs, false},
        {"empty text", {{"TIMESTAMP_ON_PARASTART", "1"}}, [](TextPanel*) {}, false},
        {"Alt", {}, twoParagraphs, true},
        {"after a typed style",
         {},
         [](TextPanel* e) {
             e->WriteText("plain ");
             e->BeginBold();
             e->BeginTextColour(wxColour(0, 128, 0));
             e->WriteText("bold");
         },
         false},
        {"second label in its own font, every stamp on", {{"TIMESTAMP_ON_PARASTART", "1"}}, afterALabel, false},
        {"in a label, no paragraph-end stamp or blank paragraph",
         {{"TIMESTAMP_ON_PARAEND", "0"}, {"NEWLINE_ON_PARAEND", "0"}},
         [&](TextPanel* e) {
             afterALabel(e);
             e->SetInsertionPoint(10);
         },
         false},
        {"labels switched off after one", {{"SPEAKERCHANGE", "0"}}, afterALabel, false},
        {"empty label", {{"SPEAKER01_TEXT", ""}, {"TIMESTAMP_ON_PARASTART", "1"}},
         [](TextPanel* e) { e->WriteText("Hello"); }, false},
        {"synchro mode",
         {{"TIMESTAMP_ON_PARASTART", "1"}},
         [](TextPanel* e) {
             e->setSynchro(true);
             e->WriteText("Hello");
         },
         false},
    };
    mireltest::TempDir dir;
    for (const auto& [key, value] : labels)
        prefs().ChangePref(key, value);
    for (const Case& c : cases) {
        std::vector<std::pair<wxString, wxString>> defaults;
        for (const auto& [key, value] : c.settings) {
            defaults.push_back({key, prefs().GetPref(key)});
            prefs().ChangePref(key, value);
        }
        auto* byParts = new EditorWindow();
        auto* asOne = new EditorWindow();
        showAndSettle(byParts);
        showAndSettle(asOne);
        TextPanel* parts = byParts->editor;
        TextPanel* one = asOne->editor;
        for (TextPanel* e : {parts, one}) {
            e->setCurTime(5000);
            c.setUp(e);
            e->GetCommandProcessor()->ClearCommands();
            e->setCurTime(83456);
        }
        const EditorState before = stateOf(one);
        expectSameState(stateOf(parts), before, c.name);

        enterByParts(parts, c.alt);
        enter(one, c.alt);
        const EditorState after = stateOf(parts);
        expectSameState(stateOf(one), after, std::string(c.name) + ", Enter");
        ASSERT_TRUE(parts->writeFile(dir.file("parts.rtf"), true));
        ASSERT_TRUE(one->writeFile(dir.file("one.rtf"), true));
        EXPECT_EQ(mireltest::readBytes(dir.file("one.rtf")), mireltest::readBytes(dir.file("parts.rtf"))) << c.name;

        // What is typed next takes the same style in both.
        for (TextPanel* e : {parts, one})
            e->WriteText("typed");
        expectSameState(stateOf(one), stateOf(parts), std::string(c.name) + ", typed");

        // The toolkit's own undo of the parts leaves the split paragraph
        // with the style its break gave it, and its redo moves paragraph
        // styles about: the editor's steps are held to the text as it was.
        one->Undo();
        one->Undo();
        EditorState undone = stateOf(one);
        EXPECT_EQ(undone.paragraphs, before.paragraphs) << c.name;
        EXPECT_EQ(undone.paragraphStyles, before.paragraphStyles) << c.name;
        EXPECT_EQ(undone.characters, before.characters) << c.name;
        EXPECT_EQ(undone.caret, before.caret) << c.name;
        EXPECT_FALSE(one->CanUndo()) << c.name;
        one->Redo();
        EditorState redone = stateOf(one);
        EXPECT_EQ(redone.paragraphs, after.paragraphs) << c.name;
        EXPECT_EQ(redone.paragraphStyles, after.paragraphStyles) << c.name;
        EXPECT_EQ(redone.characters, after.characters) << c.name;
        byParts->Destroy();
        asOne->Destroy();
        for (const auto& [key, value] : defaults)
            prefs().ChangePref(key, value);
    }
}

// The editor repaints only the lines an insertion touched: what the screen
// shows after many edits must equal a repaint of the whole window.
TEST_F(Editor, RepaintsAfterEditsMatchAWholeRepaint)
{
    prefs().ChangePref("SPEAKERCHANGE", "1");
    prefs().ChangePref("TIMESTAMP_FONT", "Liberation Sans:10:0:0:0");
    editor->doZoom(1.5);
    for (int turn = 0; turn < 6; ++turn) {
        editor->WriteText("words that run on until the line wraps over an");
        typeText("d on");
        editor->setCurTime(turn * 3100);
        typeKey(WXK_F8);
        editor->addText("Yes. ", textToFont("Liberation Serif:16:1:0:0"), wxColour(0, 90, 0), false);
        typeKey(WXK_RETURN);
    }
    typeKey(WXK_BACK);
    typeKey(WXK_BACK);
    typeText("end");
    // Into a paragraph in view with more below it: that moves down.
    editor->Scroll(0, 0);
    mireltest::pumpFor(100);
    editor->SetCaretPosition(30);
    for (int n = 0; n < 4; ++n) {
        editor->addTimeStamp(n * 1000, true);
        typeText("xy");
    }
    typeKey(WXK_BACK);
    editor->SetInsertionPointEnd();
    typeText("last");
    const wxRect stale = differenceFromWholeRepaint(editor);
    EXPECT_TRUE(stale.IsEmpty()) << "at " << stale.x << "," << stale.y << " " << stale.width << "x" << stale.height;
}

// The user's path through a LibreOffice file: a word typed at the end of
// its second paragraph, End, Enter (an empty paragraph and a new one) and
// a word in the new paragraph, which numbers every paragraph below anew;
// then that word cut, pasted back and deleted by Backspace, and a letter
// typed, undone from the empty paragraph above and redone. After each step
// the caret stands where the toolkit places it and the window shows what a
// repaint of the whole window shows: no caret left at an old place, the
// numbers below right. In a window tall enough for the new paragraph and in
// one that scrolls to it.
TEST_F(Editor, PictureAfterAnEnterAndEditsInTheNewParagraphMatchesAWholeRepaint)
{
    auto cutWord = [&] {
        editor->SetSelection(editor->GetCaretPosition() - 2, editor->GetCaretPosition() + 1);
        editor->Cut();
    };
    // The undo takes the caret back from the empty paragraph above.
    auto typeAndUndo = [&] {
        typeText("q");
        typeKey(WXK_UP);
        editor->Undo();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"End, Enter", [] { typeKey(WXK_END); typeKey(WXK_RETURN); }},
        {"a word in the new paragraph", [] { typeText("xyz"); }},
        {"the word cut", cutWord},
        {"the word pasted back", [&] { editor->Paste(); }},
        {"the word deleted by Backspace", [] { for (int n = 0; n < 3; ++n) typeKey(WXK_BACK); }},
        {"a letter typed and undone from the paragraph above", typeAndUndo},
        {"the letter redone", [&] { editor->Redo(); }},
    };
    for (const auto& [height, scrolls] : {std::pair{520, false}, std::pair{200, true}}) {
        SCOPED_TRACE(height);
        window->SetSize(wxSize(760, height));
        ASSERT_TRUE(mireltest::pumpUntil([&] { return window->GetSize().y == height; }));
        editor->DiscardEdits();
        ASSERT_TRUE(editor->load(MIREL_EDITOR_TEST_DATA "/libreoffice-odt.rtf"));
        ASSERT_TRUE(mireltest::pumpUntil([&] { return !editor->isLoading() && editor->GetLastPosition() > 100; }));
        wxRichTextParagraph* second = editor->GetBuffer().GetParagraphAtPosition(editor->GetValue().Find('\n') + 1);
        ASSERT_TRUE(second);
        clickAt(editor, pointBefore(editor, second->GetRange().GetEnd()) + wxPoint(40, 0));
        typeText("abc");
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(what);
            step();
            ASSERT_TRUE(editor->GetCaret());
            wxRect placed;
            ASSERT_TRUE(editor->GetCaretPositionForIndex(editor->GetCaretPosition(), placed));
            EXPECT_EQ(editor->GetCaret()->GetPosition(), editor->GetPhysicalPoint(placed.GetPosition()));
            const wxRect stale = differenceFromWholeRepaint(editor);
            EXPECT_TRUE(stale.IsEmpty()) << "at " << stale.x << "," << stale.y << " " << stale.width << "x"
                                         << stale.height;
        }
        EXPECT_EQ(editor->GetViewStart().y > 0, scrolls);
    }
}

// A transcriber's edits in a file pandoc wrote, in a window narrow enough
// that its paragraphs wrap: in every second paragraph words typed from its
// middle on until they wrap, deleted by Backspace, a stamp, an Enter with
// its label, the paragraphs joined by Backspace at a start and by Delete at
// an end, two undos and a redo. After each the window shows what a repaint
// of the whole window shows: letters that hang out of their line (the
// descenders of the Greek line above the one typed into) are not wiped by
// the repaint of the edited line.
TEST_F(Editor, PictureAfterEditsInAFileOfAnotherProgramMatchesAWholeRepaint)
{
    prefs().ChangePref("SPEAKERCHANGE", "1");
    window->SetSize(wxSize(420, 420));
    ASSERT_TRUE(mireltest::pumpUntil([&] { return window->GetSize() == wxSize(420, 420); }));
    ASSERT_TRUE(editor->load(MIREL_EDITOR_TEST_DATA "/pandoc-interview.rtf"));
    mireltest::pumpFor(100);
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"words typed until they wrap", [] { typeText("more words here to wrap"); }},
        {"Backspace", [] { for (int n = 0; n < 12; ++n) typeKey(WXK_BACK); }},
        {"a stamp", [] { typeKey(WXK_F8); }},
        {"a time area", [this] { editor->addTimeArea(1000, 2000); }},
        {"Enter", [] { typeKey(WXK_RETURN); }},
        {"Backspace at the start", [] { typeKey(WXK_HOME); typeKey(WXK_BACK); }},
        {"Delete at the end", [] { typeKey(WXK_END); typeKey(WXK_DELETE); }},
        {"undone", [&] { editor->Undo(); }},
        {"undone again", [&] { editor->Undo(); }},
        {"redone", [&] { editor->Redo(); }},
    };
    // The steps add and join paragraphs: the count is taken anew.
    for (size_t n = 0; n < editor->GetBuffer().GetChildren().GetCount(); n += 2) {
        SCOPED_TRACE(n);
        const wxRichTextRange range = editor->GetBuffer().GetChildren().Item(n)->GetData()->GetRange();
        const long middle = (range.GetStart() + range.GetEnd()) / 2;
        editor->SetInsertionPoint(middle);
        editor->ShowPosition(middle);
        mireltest::pumpFor(30);
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(what);
            step();
            const wxRect stale = differenceFromWholeRepaint(editor);
            EXPECT_TRUE(stale.IsEmpty()) << "at " << stale.x << "," << stale.y << " " << stale.width << "x"
                                         << stale.height;
        }
    }
}

// A typed key, a stamp and an Enter are painted while the key is handled,
// as the toolkit's control paints a typed key, not at the window's next
// frame: the paint has the edited text and covers the caret's line.
TEST_F(Editor, KeysArePaintedBeforeTheEventLoopRunsAgain)
{
    prefs().ChangePref("SPEAKERCHANGE", "1");
    editor->WriteText("words before the keys");
    mireltest::pumpFor(150);
    wxRegion painted;
    long paintedLength = -1;
    editor->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        painted.Union(editor->GetUpdateRegion());
        paintedLength = editor->GetLastPosition();
        event.Skip();
    });
    auto send = [&](wxEventType type, int code) {
        wxKeyEvent key(type);
        key.m_keyCode = code;
        key.m_uniChar = code;
        key.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(key);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> keys{
        {"typed key", [&] { send(wxEVT_CHAR, 'q'); }},
        {"stamp", [&] { editor->addTimeStamp(-1, true); }},
        {"Enter", [&] { send(wxEVT_KEY_DOWN, WXK_RETURN); }},
        {"typed key in the new paragraph", [&] { send(wxEVT_CHAR, 'z'); }},
    };
    for (const auto& [what, press] : keys) {
        SCOPED_TRACE(what);
        mireltest::pumpFor(100);
        const long before = editor->GetLastPosition();
        painted.Clear();
        paintedLength = -1;
        press();
        ASSERT_GT(editor->GetLastPosition(), before);
        EXPECT_EQ(paintedLength, editor->GetLastPosition());
        ASSERT_TRUE(editor->GetCaret());
        const wxRect caret(editor->GetCaret()->GetPosition(), editor->GetCaret()->GetSize());
        EXPECT_EQ(painted.Contains(caret), wxInRegion) << caret.x << "," << caret.y;
    }
}

// Saves editor.png in the build's screens folder: a transcript
// with stamps and speakers, a selection and the format bar over it.
// The paper is the program's own, as its panels are: under a dark desktop
// theme the text stays dark on white, not black on the theme's dark grey.
TEST(EditorPaper, StaysWhiteWithTheTextReadableUnderADarkTheme)
{
    GtkSettings* gtk = gtk_settings_get_default();
    g_object_set(gtk, "gtk-application-prefer-dark-theme", TRUE, nullptr);
    EditorSettings settings;
    auto* window = new EditorWindow();
    showAndSettle(window);
    window->editor->WriteText(wxString('W', 30));
    // Right of the margin band, below the first line: paper only.
    const wxRect paper(80, 60, 200, 60);
    const wxRect line(50, 0, 400, 40);
    wxImage shot;
    int white = 0, dark = 0;
    mireltest::pumpUntil([&] {
        shot = mireltest::grabWindow(window->editor);
        if (!shot.IsOk())
            return false;
        white = countColour(shot, paper, *wxWHITE, 0);
        dark = countColour(shot, line, *wxBLACK, 60);
        return white == paper.width * paper.height && dark > 100;
    });
    mireltest::saveScreen(shot, "editor-dark-theme.png");
    EXPECT_EQ(white, paper.width * paper.height) << "the paper took the theme's colour";
    EXPECT_GT(dark, 100) << "no dark text";
    window->Destroy();
    mireltest::pumpFor(50);
    g_object_set(gtk, "gtk-application-prefer-dark-theme", FALSE, nullptr);
}

TEST_F(Editor, Screenshot)
{
    prefs().ChangePref("SPEAKERCHANGE", "1");
    prefs().ChangePref("SPEAKER02_COLOUR", "30,80,160");
    prefs().ChangePref("TIMESTAMP_FONT", "Liberation Sans:10:0:0:0");
    const char* answers[] = {
        "So tell me how the project started.",
        "It started with a recording of my grandmother, really. We had hours of tape and nobody "
        "who had the time to write it all down.",
        "And the time stamps?",
        "They let you jump back into the recording from any line of the transcript.",
    };
    editor->setCurTime(4200);
    typeKey(WXK_RETURN);
    long time = 4200;
    for (const char* answer : answers) {
        editor->WriteText(answer);
        time += 13700;
        editor->setCurTime(time);
        typeKey(WXK_RETURN);
    }
    editor->doZoom(1.5);
    editor->Scroll(0, 0);
    mireltest::pumpFor(200);
    const long word = editor->GetValue().Find("grandmother");
    dragBetween(editor, pointBefore(editor, word), pointBefore(editor, word + 11));
    ASSERT_TRUE(editor->getFormatBar()->IsShown());

    // What the picture must show: the second speaker's label in its colour,
    // the selected word highlighted and the format bar's light grey face
    // (the text under it is white).
    const wxPoint editorAt = editor->GetScreenPosition() - window->GetScreenPosition();
    const wxPoint wordStart = editorAt + pointBefore(editor, word), wordEnd = editorAt + pointBefore(editor, word + 11);
    const wxRect selected(wordStart + wxPoint(2, -3), wxSize(wordEnd.x - wordStart.x - 4, 6));
    const wxRect bar(editor->getFormatBar()->GetScreenPosition() - window->GetScreenPosition(),
                     editor->getFormatBar()->GetSize());
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    wxImage shot;
    int labelPixels = 0, highlighted = 0, barFace = 0;
    mireltest::pumpUntil(
        [&] {
            shot = mireltest::grabWindow(window);
            const wxRect whole(wxPoint(0, 0), shot.GetSize());
            labelPixels = countColour(shot, whole, wxColour(30, 80, 160), 40);
            highlighted = countColour(shot, selected.Intersect(whole), highlight, 40);
            barFace = countColour(shot, bar.Intersect(whole), wxColour(232, 232, 232), 12);
            return labelPixels > 20 && highlighted > selected.width * selected.height / 2 &&
                   barFace > bar.width * bar.height / 4;
        },
        15000);
    EXPECT_GT(labelPixels, 20) << "no label in the second speaker's colour";
    EXPECT_GT(highlighted, selected.width * selected.height / 2) << "the selection is not shown";
    EXPECT_GT(barFace, bar.width * bar.height / 4) << "the format bar is not shown";

    EXPECT_TRUE(mireltest::saveScreen(shot, "editor.png"));
}

}  // namespace
