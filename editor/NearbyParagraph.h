// Lets the paragraph lookups of one typed key (or a written stamp or
// Enter) start at the key's paragraph.
// Each of them walks the paragraph list from its nearer end, a dozen times
// for a key: in the middle of a 10 MB transcript that is half of its 27,400
// paragraphs each time. While a typed character is written, laid out and
// painted no paragraph leaves the text, so the list node of its paragraph
// stays valid for that long.
#pragma once

#include <wx/richtext/richtextbuffer.h>

class NearbyParagraph {
public:
    // The paragraph that holds the position (a character position) in the
    // box; only for a time in which no paragraph of the box is deleted.
    NearbyParagraph(const wxRichTextParagraphLayoutBox& box, long pos);
    // The paragraph of the node, already known.
    NearbyParagraph(const wxRichTextParagraphLayoutBox& box, wxRichTextObjectList::compatibility_iterator node);
    ~NearbyParagraph();
    NearbyParagraph(const NearbyParagraph&) = delete;
    NearbyParagraph& operator=(const NearbyParagraph&) = delete;

    // Notes another paragraph of the box in place of this one's (as an
    // insertion adds paragraphs after it).
    void note(wxRichTextObjectList::compatibility_iterator other) { node = other; }

    // The node of the box whose range holds pos when it is a noted one (the
    // latest or one that still stands from before it) or one beside it; a
    // null node otherwise (and when none is noted).
    static wxRichTextObjectList::compatibility_iterator find(const wxRichTextParagraphLayoutBox& box, long pos);

private:
    const wxRichTextParagraphLayoutBox* box;
    wxRichTextObjectList::compatibility_iterator node;
    NearbyParagraph* outer;
};
