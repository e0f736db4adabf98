/*
 * Prepares both strings once, in the constructor, so that the searches are plain string lookups
 * whose results are positions in the original text.
 */
#include "editor/TextSearch.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string>

wxString foldedCase(const wxString& text)
{
    // ICU's tables, not the C library's: the process runs in the C locale,
    // whose case mapping knows only A to Z.
    std::wstring folded = text.ToStdWstring();
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
    return wxString(folded);
}

TextSearch::TextSearch(const wxString& text, const wxString& search, bool caseSensitive)
    : text_(caseSensitive ? text : foldedCase(text)), search_(caseSensitive ? search : foldedCase(search))
{
}

long TextSearch::next(long from) const
{
    if (from < 0)
        from = 0;
    if (static_cast<size_t>(from) > text_.length())
        return -1;
    // The lookup may start right at the text's end, where it finds nothing unless the search text
    // is empty.
    const size_t found = text_.find(search_, static_cast<size_t>(from));
    return found == wxString::npos ? -1 : static_cast<long>(found);
}

long TextSearch::find(long start, int direction) const
{
    if (search_.empty())
        return 0;
    start = std::max(start, 0L);
    if (direction > 0)
        return next(start + 1);
    if (direction == 0)
        return next(start);
    // With matches at 2 and 8, start 8 limits the lookup to 7 and gives 2, while start 0 gives 8.
    const size_t found = start == 0 ? text_.rfind(search_) : text_.rfind(search_, static_cast<size_t>(start - 1));
    return found == wxString::npos ? -1 : static_cast<long>(found);
}

std::vector<long> TextSearch::replaceable() const
{
    std::vector<long> matches;
    if (search_.empty())
        return matches;
    // Matches do not overlap: "aa" in "aaaa" gives 0 and 2. An empty search would step by 0 and
    // loop forever, hence the return above.
    for (long at = next(0); at >= 0; at = next(at + length()))
        matches.push_back(at);
    return matches;
}
