#include "editor/InsertionPiece.h"

InsertionPiece::InsertionPiece(const wxRichTextAttr& paragraphStyle, const wxRichTextAttr& caretStyle)
    : paragraphStyle(paragraphStyle), caretStyle(caretStyle)
{
    // The last paragraph is a partial one: the text after the caret joins it.
    box.SetPartialParagraph(true);
    addParagraph();
    written = 0;
}

void InsertionPiece::addText(const wxString& text, const wxRichTextAttr& style)
{
    if (text.empty())
        return;
    wxRichTextAttr own = style;
    current->AppendChild(new wxRichTextPlainText(text, current, &own));
    currentEmpty = false;
    written += static_cast<long>(text.length());
}

void InsertionPiece::addParagraph()
{
    // A paragraph without a child would be dropped as empty.
    if (current && currentEmpty)
        current->AppendChild(new wxRichTextPlainText(wxEmptyString, current, &caretStyle));
    current = new wxRichTextParagraph(&box, &paragraphStyle);
    box.AppendChild(current);
    currentEmpty = true;
    ++written;
}

const wxRichTextParagraphLayoutBox& InsertionPiece::fragment()
{
    box.UpdateRanges();
    return box;
}
