#include "editor/TypedText.h"

#include "editor/LentParagraphs.h"
#include "editor/ParagraphLookup.h"

#include <wx/cmdproc.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

namespace {

using Node = wxRichTextObjectList::compatibility_iterator;

// Gives the paragraphs from node on their ranges as a walk over the whole
// text would, the first starting at start; the text's own range ends after
// the last.
void rangesFrom(wxRichTextParagraphLayoutBox& box, Node node, long start)
{
    long end = start - 1;
    for (; node; node = node->GetNext()) {
        node->GetData()->CalculateRange(start, end);
        start = end + 1;
    }
    box.SetOwnRange(wxRichTextRange(0, end));
}

// Marks the paragraphs first up to (not including) end for layout as the
// control's insertion marks them, from the character before the inserted
// text on (the paragraph before too where the text went in at its
// paragraph's start), and the text as modified.
void markEdited(wxRichTextBuffer& buffer, Node first, Node end, long pos, long lastInserted)
{
    const wxRichTextRange edited(std::max(0L, pos - 1), lastInserted);
    if (pos == first->GetData()->GetRange().GetStart() && first->GetPrevious())
        first->GetPrevious()->GetData()->Invalidate(edited);
    for (Node node = first; node != end; node = node->GetNext())
        node->GetData()->Invalidate(edited);
    buffer.DoInvalidate(edited);
    buffer.Modify(true);
}

}  // namespace

wxRichTextParagraph* insertTypedText(wxRichTextCtrl& control, const wxString& text)
{
    wxRichTextBuffer& buffer = control.GetBuffer();
    if (text.empty() || text.find('\n') != wxString::npos || control.GetFocusObject() != &buffer ||
        buffer.BatchingUndo() || buffer.SuppressingUndo())
        return nullptr;
    const long pos = control.GetCaretPosition() + 1;
    const Node node = paragraphNodeAt(buffer, pos);
    auto* paragraph = node ? dynamic_cast<wxRichTextParagraph*>(node->GetData()) : nullptr;
    if (!paragraph)
        return nullptr;
    const long length = static_cast<long>(text.length());

    // The undo step as the control's insertion makes it: the text as a part
    // of one paragraph in the buffer's default style.
    auto* action = new wxRichTextAction(nullptr, _("Insert Text"), wxRICHTEXT_INSERT, &buffer, &buffer, &control);
    wxRichTextParagraphLayoutBox& inserted = action->GetNewParagraphs();
    inserted.AddParagraphs(text);
    inserted.SetPartialParagraph(true);
    action->SetPosition(pos);
    action->SetRange(wxRichTextRange(pos, pos + length - 1));
    auto* step = new wxRichTextCommand(_("Insert Text"));
    step->AddAction(action);

    // Its runs go in where the paragraph is split at the position.
    const long paragraphStart = paragraph->GetRange().GetStart();
    wxRichTextObject* next = paragraph->SplitAt(pos);
    auto* source = dynamic_cast<wxRichTextParagraph*>(inserted.GetChild(0));
    for (Node run = source->GetChildren().GetFirst(); run; run = run->GetNext()) {
        wxRichTextObject* copy = run->GetData()->Clone();
        if (next)
            paragraph->InsertChild(copy, next);
        else
            paragraph->AppendChild(copy);
    }
    rangesFrom(buffer, node, paragraphStart);
    markEdited(buffer, node, node->GetNext(), pos, pos + length - 1);
    buffer.GetCommandProcessor()->Store(step);
    control.SetCaretPosition(pos + length - 1);
    return paragraph;
}

Node insertFragmentInPlace(wxRichTextCtrl& control, const wxRichTextParagraphLayoutBox& fragment)
{
    wxRichTextBuffer& buffer = control.GetBuffer();
    if (!fragment.GetPartialParagraph() || fragment.GetChildren().IsEmpty() || control.GetFocusObject() != &buffer ||
        buffer.SuppressingUndo() || (buffer.BatchingUndo() && !buffer.GetBatchedCommand()) ||
        buffer.GetFloatingObjectCount() > 0)
        return Node();
    const long pos = control.GetCaretPosition() + 1;
    const Node node = paragraphNodeAt(buffer, pos);
    if (!node || !wxDynamicCast(node->GetData(), wxRichTextParagraph))
        return Node();

    // The undo step as the buffer's insertion with undo makes it.
    auto* action = new wxRichTextAction(nullptr, _("Insert Text"), wxRICHTEXT_INSERT, &buffer, &buffer, &control);
    action->GetNewParagraphs() = fragment;
    action->SetPosition(pos);
    const long lastInserted = pos + fragment.GetOwnRange().GetEnd() - 1;
    action->SetRange(wxRichTextRange(pos, lastInserted));

    // The toolkit's own insertion, on the paragraph alone: it splits the
    // paragraph and adds the fragment's others after it in the batch, and
    // those take their places after it in the text.
    const long paragraphStart = node->GetData()->GetRange().GetStart();
    const Node after = node->GetNext();
    {
        LentParagraphs lent(buffer, node, node);
        if (!lent.batch.InsertFragment(pos, action->GetNewParagraphs())) {
            delete action;
            return Node();
        }
        for (Node added = lent.batch.GetChildren().GetFirst()->GetNext(); added; added = added->GetNext()) {
            if (after)
                buffer.GetChildren().Insert(after, added->GetData());
            else
                buffer.GetChildren().Append(added->GetData());
        }
    }
    rangesFrom(buffer, node, paragraphStart);
    markEdited(buffer, node, after, pos, lastInserted);
    if (buffer.BatchingUndo()) {
        buffer.GetBatchedCommand()->AddAction(action);
    } else {
        auto* step = new wxRichTextCommand(action->GetName());
        step->AddAction(action);
        buffer.GetCommandProcessor()->Store(step);
    }
    return node;
}

bool styleBeforeCaret(const wxRichTextCtrl& control, wxRichTextAttr& style)
{
    const long pos = control.GetCaretPosition();
    const Node node = paragraphNodeAt(*control.GetFocusObject(), pos);
    auto* paragraph = node ? dynamic_cast<wxRichTextParagraph*>(node->GetData()) : nullptr;
    if (!paragraph)
        return false;
    for (Node run = paragraph->GetChildren().GetFirst(); run; run = run->GetNext()) {
        wxRichTextObject* object = run->GetData();
        if (object->GetRange().Contains(pos)) {
            if (object->IsTopLevel())
                return false;
            style = object->GetAttributes();
            return true;
        }
    }
    return false;
}
