// What one edit writes at the caret: runs of styled text and paragraph
// breaks, held as a fragment of paragraphs that the buffer takes in one
// insertion. The toolkit then updates, invalidates and looks up the text
// once for the whole piece, and one undo step holds it.
#pragma once

#include <wx/richtext/richtextbuffer.h>

class InsertionPiece {
public:
    // A paragraph break gives the paragraphs on both sides of it the
    // paragraph style, as a paragraph break typed at the caret does; a
    // paragraph left without text holds an empty run in the caret style.
    InsertionPiece(const wxRichTextAttr& paragraphStyle, const wxRichTextAttr& caretStyle);
    InsertionPiece(const InsertionPiece&) = delete;
    InsertionPiece& operator=(const InsertionPiece&) = delete;

    void addText(const wxString& text, const wxRichTextAttr& style);
    void addParagraph();
    // The characters written, a paragraph break counting one.
    long length() const { return written; }
    // The fragment, its ranges set, for InsertParagraphsWithUndo.
    const wxRichTextParagraphLayoutBox& fragment();

private:
    wxRichTextParagraphLayoutBox box;
    wxRichTextAttr paragraphStyle, caretStyle;
    wxRichTextParagraph* current = nullptr;
    bool currentEmpty = true;
    long written = 0;
};
