#include "editor/PartialLayout.h"

#include "editor/LentParagraphs.h"

namespace {

using Node = wxRichTextObjectList::compatibility_iterator;

int bottomOf(const wxRichTextObject* paragraph)
{
    return paragraph->GetPosition().y + paragraph->GetCachedSize().y;
}

void moveDown(Node from, int by)
{
    if (by == 0)
        return;
    for (Node node = from; node; node = node->GetNext()) {
        wxRichTextObject* paragraph = node->GetData();
        paragraph->Move(paragraph->GetPosition() + wxPoint(0, by));
    }
}

}  // namespace

void layOutParagraphs(wxRichTextBuffer& buffer, Node first, Node last, wxDC& dc, const wxRect& space, int flags)
{
    const Node before = first->GetPrevious();
    const Node after = last->GetNext();
    // Where the next paragraph begins: an edit takes the sizes of the
    // paragraphs it changed away.
    const int oldBottom = after ? after->GetData()->GetPosition().y : bottomOf(last->GetData());
    int width = 0;
    {
        LentParagraphs lent(buffer, first, last);
        wxRichTextDrawingContext context(&lent.batch);
        lent.batch.Invalidate(wxRICHTEXT_ALL);
        lent.batch.Layout(dc, context, space, space, flags);
        // Laid out as the start of a text: they go below the paragraph
        // before them.
        if (before) {
            const int shift = bottomOf(before->GetData()) - first->GetData()->GetPosition().y;
            moveDown(lent.batch.GetChildren().GetFirst(), shift);
        }
        width = lent.batch.GetCachedSize().x;
    }
    const int grown = bottomOf(last->GetData()) - oldBottom;
    moveDown(after, grown);
    buffer.SetCachedSize(wxSize(width, buffer.GetCachedSize().y + grown));
}

namespace {

// The buffer's invalid range is its own (protected); a class derived from
// it may name it.
struct InvalidRange : wxRichTextParagraphLayoutBox {
    static void clear(wxRichTextParagraphLayoutBox& box) { box.*(&InvalidRange::m_invalidRange) = wxRICHTEXT_NONE; }
};

}  // namespace

void markLaidOut(wxRichTextParagraphLayoutBox& buffer)
{
    InvalidRange::clear(buffer);
}
