// Finds the paragraph and the line at a text position as the rich-text
// buffer's own lookups do, but walking the paragraph list from whichever end
// is nearer: the buffer's lookups walk it from the start, and the control
// asks them many times for every typed key, so a key at the end of a long
// transcript walked thousands of paragraphs each time.
#pragma once

#include <wx/richtext/richtextbuffer.h>

class wxRichTextCtrl;

// The list node of the paragraph whose range holds pos (a character
// position), or a null node.
wxRichTextObjectList::compatibility_iterator paragraphNodeAt(const wxRichTextParagraphLayoutBox& box, long pos);

// As box.GetParagraphAtPosition(pos, caretPosition): a caret position is
// the place before a character, so -1 lies in the first paragraph.
wxRichTextParagraph* paragraphAt(const wxRichTextParagraphLayoutBox& box, long pos, bool caretPosition);

// As box.GetLineAtPosition(pos, caretPosition).
wxRichTextLine* lineAt(const wxRichTextParagraphLayoutBox& box, long pos, bool caretPosition);

// As control.GetVisibleLineForCaretPosition(caretPosition).
wxRichTextLine* visibleLineForCaret(const wxRichTextCtrl& control, long caretPosition);
