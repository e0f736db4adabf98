#include "editor/ParagraphLookup.h"

#include "editor/NearbyParagraph.h"

#include <wx/richtext/richtextctrl.h>

using Node = wxRichTextObjectList::compatibility_iterator;

Node paragraphNodeAt(const wxRichTextParagraphLayoutBox& box, long pos)
{
    const wxRichTextObjectList& children = box.GetChildren();
    if (children.IsEmpty())
        return Node();
    if (const Node near = NearbyParagraph::find(box, pos))
        return near;
    // The paragraphs' ranges follow one another, so the position tells
    // which end of the list is nearer.
    const long start = children.GetFirst()->GetData()->GetRange().GetStart();
    const long end = children.GetLast()->GetData()->GetRange().GetEnd();
    if (pos - start <= end - pos) {
        for (Node node = children.GetFirst(); node; node = node->GetNext())
            if (node->GetData()->GetRange().Contains(pos))
                return node;
    } else {
        for (Node node = children.GetLast(); node; node = node->GetPrevious())
            if (node->GetData()->GetRange().Contains(pos))
                return node;
    }
    return Node();
}

wxRichTextParagraph* paragraphAt(const wxRichTextParagraphLayoutBox& box, long pos, bool caretPosition)
{
    const Node node = paragraphNodeAt(box, caretPosition ? pos + 1 : pos);
    return node ? dynamic_cast<wxRichTextParagraph*>(node->GetData()) : nullptr;
}

wxRichTextLine* lineAt(const wxRichTextParagraphLayoutBox& box, long pos, bool caretPosition)
{
    if (caretPosition)
        ++pos;
    if (wxRichTextParagraph* paragraph = paragraphAt(box, pos, false)) {
        const wxRichTextRange range = paragraph->GetRange();
        for (wxRichTextLine* line : paragraph->GetLines()) {
            const wxRichTextRange lineRange = line->GetAbsoluteRange();
            // At the paragraph's end: its last line.
            if (lineRange.Contains(pos) || (lineRange.GetEnd() == range.GetEnd() - 1 && pos == range.GetEnd()))
                return line;
        }
    }
    // Anything else the buffer answers itself (the last line of the text).
    return box.GetLineAtPosition(caretPosition ? pos - 1 : pos, caretPosition);
}

wxRichTextLine* visibleLineForCaret(const wxRichTextCtrl& control, long caretPosition)
{
    const wxRichTextParagraphLayoutBox& box = *control.GetFocusObject();
    wxRichTextLine* line = lineAt(box, caretPosition, true);
    wxRichTextParagraph* paragraph = paragraphAt(box, caretPosition, true);
    // Right before a wrapped line's first character the caret may stand at
    // the end of the line above: the control knows where it put it.
    if (line && paragraph && caretPosition == line->GetAbsoluteRange().GetStart() - 1 &&
        paragraph->GetRange().GetStart() != line->GetAbsoluteRange().GetStart())
        return control.GetVisibleLineForCaretPosition(caretPosition);
    return line;
}
