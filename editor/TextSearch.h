// Finding a search text in the editor's plain text: the search panel's
// forward, backward and from-the-caret search, the matches that replace-all
// rewrites and the ones the highlighting paints. Plain text positions, as
// the buffer's GetText gives them.
#pragma once

#include <vector>
#include <wx/string.h>

// The text with the case of every letter folded, for comparing without case
// sense in any script and whatever the locale. One character for one, so
// positions in the folded text are those of the text: the sharp s stays as
// it is rather than becoming "ss".
wxString foldedCase(const wxString& text);

class TextSearch {
public:
    // Without case sense both texts are compared case-folded (foldedCase).
    TextSearch(const wxString& text, const wxString& search, bool caseSensitive);

    // The search's rule from a start position: direction > 0 finds the first
    // match beginning at or after start + 1, 0 the first at or after start,
    // < 0 the last one beginning at or before start - 1 (from start 0: the
    // last in the whole text). -1 when there is none. An empty search text
    // stands at the start of the text.
    long find(long start, int direction) const;

    // The first match beginning at or after from; -1 when none.
    long next(long from) const;

    // The matches that replace-all rewrites: from the start of the text, each
    // search going on behind the previous match. None for an empty search.
    std::vector<long> replaceable() const;

    long length() const { return static_cast<long>(search_.length()); }
    bool empty() const { return search_.empty(); }

private:
    wxString text_;
    wxString search_;
};
