// Some paragraphs of a text lent to a buffer of their own, so that the
// toolkit's work on a whole buffer (a layout, an insertion) walks only
// them: on the text itself each such call walks all of its paragraphs.
#pragma once

#include <wx/richtext/richtextbuffer.h>

class LentParagraphs {
public:
    // The paragraphs first .. last (list nodes, in order) go to the batch,
    // which has the text's styles, scales and fonts. They stay in the
    // text's list meanwhile; they and any paragraph the batch gained go
    // back to the text with the object (the batch's new ones are the
    // caller's to place in the text's list).
    LentParagraphs(wxRichTextBuffer& owner, wxRichTextObjectList::compatibility_iterator first,
                   wxRichTextObjectList::compatibility_iterator last);
    ~LentParagraphs();
    LentParagraphs(const LentParagraphs&) = delete;
    LentParagraphs& operator=(const LentParagraphs&) = delete;

    wxRichTextBuffer batch;

private:
    wxRichTextBuffer& owner;
};
