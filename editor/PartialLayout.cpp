#include "editor/PartialLayout.h"

namespace {

using Node = wxRichTextObjectList::compatibility_iterator;

int bottomOf(const wxRichTextObject* paragraph)
{
    return paragraph->GetPosition().y + paragraph->GetCachedSize().y;
}

// The paragraphs, lent to a buffer of their own for their layout: one with
// the text's style, scales and fonts, laid out as the start of a text. They
// stay in the text's list meanwhile and go back to it with the buffer.
class LentParagraphs {
public:
    LentParagraphs(wxRichTextBuffer& owner, Node first, Node last) : owner(owner)
    {
        batch.SetBasicStyle(owner.GetBasicStyle());
        batch.SetFontScale(owner.GetFontScale());
        batch.SetDimensionScale(owner.GetDimensionScale());
        // The text's fonts, found once for it (a font table of its own would
        // make every font anew).
        batch.SetFontTable(owner.GetFontTable());
        batch.DeleteChildren();
        for (Node node = first;; node = node->GetNext()) {
            batch.GetChildren().Append(node->GetData());
            node->GetData()->SetParent(&batch);
            if (node == last)
                break;
        }
    }
    ~LentParagraphs()
    {
        for (Node node = batch.GetChildren().GetFirst(); node; node = node->GetNext())
            node->GetData()->SetParent(&owner);
        // Not deleted with the batch: the text owns them.
        batch.GetChildren().Clear();
    }
    LentParagraphs(const LentParagraphs&) = delete;
    LentParagraphs& operator=(const LentParagraphs&) = delete;

    wxRichTextBuffer batch;

private:
    wxRichTextBuffer& owner;
};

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
