#include "editor/TypedText.h"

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

    // Marked for layout as the control's insertion marks it, from the
    // character before the text.
    const wxRichTextRange edited(std::max(0L, pos - 1), pos + length - 1);
    if (pos == paragraphStart && node->GetPrevious())
        node->GetPrevious()->GetData()->Invalidate(edited);
    paragraph->Invalidate(edited);
    buffer.DoInvalidate(edited);
    buffer.Modify(true);
    buffer.GetCommandProcessor()->Store(step);
    control.SetCaretPosition(pos + length - 1);
    return paragraph;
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
