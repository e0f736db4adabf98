// Writes typed characters (and the pieces of a stamp, a label or an Enter)
// into their paragraph as the rich-text control's own typing (its own
// insertion) writes them, with the same undo step, but without its walks
// over the whole text. The control's insertion looks the paragraph up from
// the start of the text (twice), gives every run of the text its range
// anew and marks every paragraph for layout: in a 10 MB transcript that
// took tens of milliseconds for each key, more when the machine's caches
// were cold. Here the paragraph is found from the nearer end of the text
// and only the ranges from it on are moved.
#pragma once

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextAttr;
class wxRichTextCtrl;
class wxRichTextParagraph;

// Inserts text (no paragraph break) at the caret of the control's buffer
// in the buffer's default style, stores the undo step the control's own
// insertion makes (its undo and redo are the toolkit's), marks the text
// modified and the edited paragraph for layout, and puts the caret after
// the text. The layout is the caller's. Returns the paragraph written
// into; null, with nothing done, where the control's own insertion is
// needed (the focus in a text box, a table, no paragraph at the caret).
wxRichTextParagraph* insertTypedText(wxRichTextCtrl& control, const wxString& text);

// Inserts the fragment (its last paragraph a partial one, as the caret's
// paragraph goes on after it) at the caret of the control's buffer as the
// buffer's insertion with undo inserts it, with its undo step (added to
// the batched one while undo is batched), and marks the text modified and
// the edited paragraphs for layout; but the paragraph is looked up from
// the nearer end of the text and only the ranges from it on are moved. The
// caret, the layout and the edit's events are the caller's. Returns the
// node of the paragraph the fragment went into, which the fragment's other
// paragraphs follow; a null node, with nothing done, where the buffer's
// own insertion is needed.
wxRichTextObjectList::compatibility_iterator insertFragmentInPlace(wxRichTextCtrl& control,
                                                                  const wxRichTextParagraphLayoutBox& fragment);

// The style the control takes as its default after a typed key: that of
// the character before the caret, as its own lookup from the start of the
// text finds it. False where the caret has no such character.
bool styleBeforeCaret(const wxRichTextCtrl& control, wxRichTextAttr& style);
