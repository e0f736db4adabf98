// Text typed through the editor's own insertion (editor/TypedText) against
// the rich-text control's typing, in two controls side by side with the
// same text: the same runs, styles, ranges, caret, default style and undo
// step, and Undo and Redo as the toolkit's.
#include "EditorFixture.h"
#include "editor/InsertionPiece.h"
#include "editor/TypedText.h"
#include "support/RealInput.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>

#include <ostream>
#include <vector>

using namespace editortest;

namespace {

// Makes the same edit in two wxRichTextCtrl controls and takes the toolkit's result as the
// expected one. fill gives both the same paragraphs; then the edit goes into one through the
// toolkit's own typing or insertion, and into the other through insertTypedText or
// insertFragmentInPlace. piecesOf flattens a buffer into a list that can be compared and printed,
// and newestAction fetches the undo step behind the edit. The local control is inspected before
// its layout as well as after it, because a layout renumbers and merges runs and would cover up
// wrong ranges.
const wxRichTextAttr plain = style("Arial", 12);
const wxRichTextAttr bold = style("Arial", 12, true);
const wxRichTextAttr italic = style("Arial", 12, false, true);
const wxRichTextAttr stamp = style("Liberation Sans", 10, false, false, false, wxColour(0, 0, 200));

// Adds paragraph attributes to a character style, to see what an insertion does with them when
// they arrive in a default style. It works on a copy, so the shared constants keep their values.
wxRichTextAttr centred(const wxRichTextAttr& characters)
{
    wxRichTextAttr attr = characters;
    attr.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    attr.SetLeftIndent(40);
    return attr;
}

// One object of the text (a paragraph or a run in it): what it holds, its
// range and its style.
struct Piece {
    wxString text;
    // Both ends belong to the range: "Person 1:" at the start of the text is 0..8. A paragraph's
    // range also counts the position that closes it, so the first one, with 21 characters, is
    // 0..21.
    long start, end;
    wxRichTextAttr attr;
    bool operator==(const Piece& other) const
    {
        return text == other.text && start == other.start && end == other.end && attr == other.attr;
    }
};

// Lets a failed comparison print the pieces. Only the face and the weight of a style are written,
// so two pieces that differ in slant, colour or indent look alike in the message although they
// compare as different.
std::ostream& operator<<(std::ostream& out, const Piece& piece)
{
    return out << '"' << utf8(piece.text) << "\" " << piece.start << ".." << piece.end << " "
               << utf8(piece.attr.GetFontFaceName()) << " " << piece.attr.GetFontWeight();
}

// The paragraphs and their non-empty runs, in the order of the text.
std::vector<Piece> piecesOf(wxRichTextParagraphLayoutBox& box)
{
    std::vector<Piece> pieces;
    for (auto node = box.GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph)
            continue;
        const wxRichTextRange range = paragraph->GetRange();
        // The paragraph gets an entry of its own ahead of its runs, so an empty paragraph still
        // counts and paragraph attributes are compared apart from those of the runs.
        pieces.push_back({"<paragraph>", range.GetStart(), range.GetEnd(), paragraph->GetAttributes()});
        for (auto run = paragraph->GetChildren().GetFirst(); run; run = run->GetNext()) {
            auto* text = dynamic_cast<wxRichTextPlainText*>(run->GetData());
            if (text && text->GetText().empty())
                continue;
            const wxRichTextRange runRange = run->GetData()->GetRange();
            pieces.push_back({text ? text->GetText() : wxString("<object>"), runRange.GetStart(), runRange.GetEnd(),
                              run->GetData()->GetAttributes()});
        }
    }
    return pieces;
}

// A bold label and words, an empty paragraph, a stamp and words, and a
// short last paragraph; laid out, with no undo history.
void fill(wxRichTextCtrl& control)
{
    wxRichTextBuffer& buffer = control.GetBuffer();
    // The reset leaves one empty paragraph behind. DeleteChildren removes it, so the text consists
    // of just the paragraphs appended below.
    buffer.ResetAndClearCommands();
    buffer.SetBasicStyle(plain);
    buffer.DeleteChildren();
    // Positions: the label is 0..8, the words 9..20 and the paragraph's end 21; the empty
    // paragraph is 22; the stamp is 23..34, " more" 35..39 and the end 40; "last" begins at 41.
    // The cases of the tests are chosen by these numbers, so a change of the text moves them.
    const std::vector<Paragraph> paragraphs{
        {{"Person 1:", bold}, {" first words", plain}}, {}, {{"#00:01:02-3#", stamp}, {" more", plain}},
        {{"last", plain}}};
    for (const Paragraph& runs : paragraphs) {
        // The buffer owns its paragraphs and a paragraph owns its runs, so nothing created here is
        // deleted by hand.
        auto* paragraph = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(paragraph);
        for (const Run& run : runs) {
            wxRichTextAttr attr = run.attr;
            paragraph->AppendChild(new wxRichTextPlainText(run.text, paragraph, &attr));
        }
        // The toolkit's own empty paragraphs hold one empty text run, and this one is built the
        // same way.
        if (runs.empty())
            paragraph->AppendChild(new wxRichTextPlainText(wxString(), paragraph));
    }
    // Appending objects directly neither numbers nor lays out anything. The ranges come first
    // because the layout works with them, and the invalidation makes it cover the whole text.
    // DiscardEdits comes last, so both controls start as unmodified.
    buffer.UpdateRanges();
    buffer.Invalidate(wxRICHTEXT_ALL);
    control.LayoutContent();
    control.DiscardEdits();
}

// Passes the character straight to the control's event handler, which is done when the call
// returns. So neither the focus nor an event loop is needed, and the result can be read at once.
void sendChar(wxRichTextCtrl& control, wxChar c)
{
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = key.m_uniChar = c;
    key.SetEventObject(&control);
    control.GetEventHandler()->ProcessEvent(key);
}

// Gives the one action of the latest undo step, or null if there is no step, if it isn't a
// rich-text command, or if it holds more or fewer actions than one. Callers assert on the result,
// so an edit that is split into several actions fails there.
wxRichTextAction* newestAction(wxRichTextCtrl& control)
{
    wxList& steps = control.GetCommandProcessor()->GetCommands();
    auto* step = steps.IsEmpty() ? nullptr : dynamic_cast<wxRichTextCommand*>(steps.GetLast()->GetData());
    if (!step || step->GetActions().GetCount() != 1)
        return nullptr;
    return dynamic_cast<wxRichTextAction*>(step->GetActions().GetFirst()->GetData());
}

// Holds the two controls in one visible window. They have equal shares of its width, so lines have
// the same room in both layouts.
class TypedText : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "typed text", wxDefaultPosition, wxSize(800, 300));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        toolkit = new wxRichTextCtrl(frame, wxID_ANY);
        local = new wxRichTextCtrl(frame, wxID_ANY);
        sizer->Add(toolkit, 1, wxEXPAND);
        sizer->Add(local, 1, wxEXPAND);
        frame->SetSizer(sizer);
        mireltest::showAndSettle(frame);
    }
    void TearDown() override
    {
        // A frame is not deleted within Destroy but later from the event loop, hence the pumping.
        // The controls go with it as its children.
        frame->Destroy();
        mireltest::pumpFor(50);
    }
    // The key through the control's typing, and through the editor's
    // insertion as the editor follows it up.
    void type(wxChar c)
    {
        sendChar(*toolkit, c);
        ASSERT_TRUE(insertTypedText(*local, wxString(c)));
        // The ranges a walk over the whole text gives, before any layout.
        const std::vector<Piece> inserted = piecesOf(local->GetBuffer());
        // UpdateRanges numbers the whole text afresh. If that changes nothing, the insertion
        // itself had already moved the ranges of everything behind the new character.
        local->GetBuffer().UpdateRanges();
        EXPECT_EQ(inserted, piecesOf(local->GetBuffer()));
        local->LayoutContent();
        wxRichTextAttr typedStyle;
        // The style of the character just typed becomes the default style, so the next key goes on
        // in it. expectSame compares the default styles, so it has to run after this.
        ASSERT_TRUE(styleBeforeCaret(*local, typedStyle));
        local->SetDefaultStyle(typedStyle);
    }
    void expectSame()
    {
        EXPECT_EQ(piecesOf(toolkit->GetBuffer()), piecesOf(local->GetBuffer()));
        EXPECT_EQ(toolkit->GetCaretPosition(), local->GetCaretPosition());
        EXPECT_EQ(toolkit->GetLastPosition(), local->GetLastPosition());
        EXPECT_EQ(toolkit->IsModified(), local->IsModified());
        EXPECT_TRUE(toolkit->GetDefaultStyleEx() == local->GetDefaultStyleEx());
    }
    wxFrame* frame = nullptr;
    wxRichTextCtrl* toolkit = nullptr;
    wxRichTextCtrl* local = nullptr;
};

TEST_F(TypedText, WritesWhatTheToolkitsTypingWritesWithTheSameUndoStep)
{
    // Positions in "Person 1: first words" / "" / "#00:01:02-3# more" / "last".
    struct Case {
        const char* where;
        // The position the first typed character will take; -1 stands for the control's last
        // position.
        long at;
        wxRichTextAttr style;
    };
    const std::vector<Case> cases{
        {"inside a run", 14, plain},
        {"where the label ends", 9, plain},
        {"where the label ends, in its style", 9, bold},
        {"at the start of the text", 0, italic},
        {"at the end of a paragraph", 21, plain},
        {"into the empty paragraph", 22, stamp},
        {"at the start of a later paragraph", 23, plain},
        {"with paragraph attributes in the default style", 37, centred(bold)},
        {"at the end of the text", -1, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        fill(*toolkit);
        fill(*local);
        // Kept for the end of the case, where two Undos must bring back exactly this.
        const std::vector<Piece> before = piecesOf(toolkit->GetBuffer());
        ASSERT_EQ(before, piecesOf(local->GetBuffer()));
        for (wxRichTextCtrl* control : {toolkit, local}) {
            // The caret position names the character before the caret, so text that is to stand at
            // 14 needs a caret at 13, and the start of the text is -1.
            control->SetCaretPosition((c.at < 0 ? control->GetLastPosition() : c.at) - 1);
            control->SetDefaultStyle(c.style);
        }
        // The second key starts from the caret, style and undo history that the first one left,
        // which a single key would not test. Each key is a step of its own, hence two Undos and
        // two Redos below.
        for (wxChar key : {'a', 'b'}) {
            ASSERT_NO_FATAL_FAILURE(type(key));
            expectSame();
            // The undo step as the toolkit's: what Undo takes away and Redo
            // writes again, and where.
            wxRichTextAction* toolkitStep = newestAction(*toolkit);
            wxRichTextAction* localStep = newestAction(*local);
            ASSERT_TRUE(toolkitStep && localStep);
            EXPECT_EQ(toolkit->GetCommandProcessor()->GetCommands().GetCount(),
                      local->GetCommandProcessor()->GetCommands().GetCount());
            EXPECT_EQ(toolkit->GetCommandProcessor()->GetCurrentCommand()->GetName(),
                      local->GetCommandProcessor()->GetCurrentCommand()->GetName());
            EXPECT_EQ(toolkitStep->GetName(), localStep->GetName());
            EXPECT_EQ(toolkitStep->GetRange(), localStep->GetRange());
            EXPECT_EQ(toolkitStep->GetPosition(), localStep->GetPosition());
            // The flag says whether the last paragraph of the stored text is incomplete and is to
            // join the text around it. With a wrong value, Redo would break the paragraph
            // differently.
            EXPECT_EQ(toolkitStep->GetNewParagraphs().GetPartialParagraph(),
                      localStep->GetNewParagraphs().GetPartialParagraph());
            EXPECT_EQ(piecesOf(toolkitStep->GetNewParagraphs()), piecesOf(localStep->GetNewParagraphs()));
            // Typing replaces nothing, so the step must not hold any former text.
            EXPECT_EQ(localStep->GetOldParagraphs().GetChildCount(), 0u);
        }
        for (wxRichTextCtrl* control : {toolkit, local}) {
            control->Undo();
            control->Undo();
        }
        expectSame();
        EXPECT_EQ(piecesOf(local->GetBuffer()), before);
        for (wxRichTextCtrl* control : {toolkit, local}) {
            control->Redo();
            control->Redo();
        }
        expectSame();
    }
}

TEST_F(TypedText, WritesAFragmentAsTheToolkitsInsertionWritesIt)
{
    // A stamp between blanks, and an Enter: a stamp, an empty paragraph, a
    // new one, a label and a stamp; once alone and once in a batched step.
    auto fillStamp = [](InsertionPiece& piece) {
        piece.addText(" ", plain);
        piece.addText("#00:01:02-3#", stamp);
        piece.addText(" ", plain);
    };
    // The first paragraph gets 1 + 12 + 1 = 14 characters. Two calls of addParagraph in a row
    // leave an empty paragraph between, and the last one holds the 9 characters of the label and
    // another 14.
    auto fillEnter = [&](InsertionPiece& piece) {
        fillStamp(piece);
        piece.addParagraph();
        piece.addParagraph();
        piece.addText("Person 2:", bold);
        fillStamp(piece);
    };
    struct Case {
        const char* where;
        long at;
        bool enter, batched;
    };
    const std::vector<Case> cases{
        {"a stamp inside a run", 14, false, false},
        {"a stamp into the empty paragraph", 22, false, false},
        {"a stamp at the end of the text", -1, false, true},
        {"an Enter inside a run", 14, true, false},
        {"an Enter where the label ends", 9, true, true},
        {"an Enter at the start of the text", 0, true, false},
        {"an Enter into the empty paragraph", 22, true, false},
        {"an Enter at the start of a later paragraph", 23, true, true},
        {"an Enter at the end of the text", -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        fill(*toolkit);
        fill(*local);
        const std::vector<Piece> before = piecesOf(toolkit->GetBuffer());
        InsertionPiece piece{centred(plain), italic};
        if (c.enter)
            fillEnter(piece);
        else
            fillStamp(piece);
        // Both controls insert this same fragment, so a difference between them comes from the
        // insertion and not from what was inserted.
        const wxRichTextParagraphLayoutBox& fragment = piece.fragment();
        for (wxRichTextCtrl* control : {toolkit, local}) {
            const long at = c.at < 0 ? control->GetLastPosition() : c.at;
            control->SetCaretPosition(at - 1);
            if (c.batched)
                control->BeginBatchUndo("new paragraph");
            // The toolkit's call is told the position, while insertFragmentInPlace gets none and
            // goes by the caret. Hence the caret is set to at - 1 for both.
            if (control == toolkit)
                control->GetFocusObject()->InsertParagraphsWithUndo(&control->GetBuffer(), at, fragment, control, 0);
            else
                ASSERT_TRUE(insertFragmentInPlace(*control, fragment));
            if (c.batched)
                control->EndBatchUndo();
        }
        // The ranges a walk over the whole text gives, before any layout.
        const std::vector<Piece> inserted = piecesOf(local->GetBuffer());
        local->GetBuffer().UpdateRanges();
        EXPECT_EQ(inserted, piecesOf(local->GetBuffer()));
        EXPECT_EQ(toolkit->IsModified(), local->IsModified());
        // The toolkit's insertion laid its control out, which merges runs.
        EXPECT_TRUE(local->GetBuffer().IsDirty());
        // The local insertion only marks the buffer as needing a layout. The two texts can be
        // compared after this call, once runs of the same style are merged here too.
        local->LayoutContent();
        EXPECT_EQ(piecesOf(toolkit->GetBuffer()), piecesOf(local->GetBuffer()));
        // The same undo step: its name, what Undo takes away and Redo
        // writes again, and where.
        ASSERT_EQ(toolkit->GetCommandProcessor()->GetCommands().GetCount(),
                  local->GetCommandProcessor()->GetCommands().GetCount());
        EXPECT_EQ(toolkit->GetCommandProcessor()->GetCurrentCommand()->GetName(),
                  local->GetCommandProcessor()->GetCurrentCommand()->GetName());
        wxRichTextAction* toolkitStep = newestAction(*toolkit);
        wxRichTextAction* localStep = newestAction(*local);
        ASSERT_TRUE(toolkitStep && localStep);
        EXPECT_EQ(toolkitStep->GetRange(), localStep->GetRange());
        EXPECT_EQ(toolkitStep->GetPosition(), localStep->GetPosition());
        EXPECT_EQ(piecesOf(toolkitStep->GetNewParagraphs()), piecesOf(localStep->GetNewParagraphs()));
        // One Undo has to take back the whole fragment, even with several paragraphs in it.
        for (wxRichTextCtrl* control : {toolkit, local})
            control->Undo();
        EXPECT_EQ(piecesOf(local->GetBuffer()), before);
        EXPECT_EQ(piecesOf(toolkit->GetBuffer()), piecesOf(local->GetBuffer()));
        for (wxRichTextCtrl* control : {toolkit, local})
            control->Redo();
        EXPECT_EQ(piecesOf(toolkit->GetBuffer()), piecesOf(local->GetBuffer()));
    }
}

TEST_F(TypedText, LeavesTextBoxesToTheToolkit)
{
    fill(*local);
    // A text box at the start of the text, with the focus in it.
    wxRichTextBox* box = local->WriteTextBox(wxRichTextAttr());
    ASSERT_TRUE(box);
    local->SetFocusObject(box);
    // With the focus in the box, caret positions count within the box, so -1 is its start and not
    // that of the whole text.
    local->SetCaretPosition(-1);
    const wxString text = local->GetBuffer().GetText();
    const size_t steps = local->GetCommandProcessor()->GetCommands().GetCount();
    // A refusal must leave no trace: the text and the number of steps, both read after the box was
    // written, stay as they were. The caller can then leave the insertion to the toolkit.
    EXPECT_FALSE(insertTypedText(*local, "x"));
    InsertionPiece piece{plain, plain};
    piece.addText("x", plain);
    EXPECT_FALSE(insertFragmentInPlace(*local, piece.fragment()));
    EXPECT_EQ(local->GetBuffer().GetText(), text);
    EXPECT_EQ(local->GetCommandProcessor()->GetCommands().GetCount(), steps);
}

}  // namespace
