// Lays out some paragraphs of a long text anew without a layout of the whole
// buffer: the toolkit's layout walks every paragraph of the text (and every
// run in them) several times even when one paragraph changed, which in a
// 10 MB transcript takes tens of milliseconds for each call.
#pragma once

#include <wx/richtext/richtextbuffer.h>

// Lays out the paragraphs first .. last of the buffer (list nodes, in order)
// for the space as a layout of the whole buffer lays them out, moves the
// paragraphs below them by what they grew or shrank, and keeps the buffer's
// size in step (where an edit took it away, the caller puts it back). For a
// buffer without floating objects, whose other paragraphs are laid out (for
// this width or an earlier one).
void layOutParagraphs(wxRichTextBuffer& buffer, wxRichTextObjectList::compatibility_iterator first,
                      wxRichTextObjectList::compatibility_iterator last, wxDC& dc, const wxRect& space, int flags);

// Tells the buffer that nothing is left to lay out, after its invalid
// paragraphs were laid out by layOutParagraphs. The buffer's own way to say
// so (Invalidate with an empty range) walks every run of the text, and
// only a layout of the whole buffer clears its invalid range.
void markLaidOut(wxRichTextParagraphLayoutBox& buffer);
