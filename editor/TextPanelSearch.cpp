// Search, highlighting and replacing at the caret, and the buffer's text
// they search.
#include "editor/TextPanel.h"

#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "editor/TextSearch.h"

#include <wx/log.h>

namespace {

// Flattens the rich text into a plain string whose indices match buffer positions, then searches
// that string to find and replace. Objects that are not text become placeholder characters, which
// keeps later positions in step. findString stores the search text and case choice, which the
// replacing and the painting of matches use again. Replacing ends by selecting the next match, so
// repeated calls walk through the text and return to its start.
const wxUniChar objectCharacter = 0xFFFC;

}  // namespace

wxString TextPanel::bufferText(long from, long to)
{
    // Reads from up to but not including to; a negative to means the end of the text.
    wxString text;
    long paragraphStart = 0;
    bool first = true;
    for (auto node = GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph)
            continue;
        const wxRichTextRange range = paragraph->GetRange();
        if (to >= 0 && range.GetStart() >= to)
            break;
        if (range.GetEnd() < from)
            continue;
        if (first) {
            paragraphStart = range.GetStart();
            first = false;
        } else {
            // The line break stands for the position that the previous paragraph's end takes up in
            // the buffer.
            text += '\n';
        }
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            wxRichTextObject* object = child->GetData();
            if (auto* run = dynamic_cast<wxRichTextPlainText*>(object))
                text += run->GetText();
            else
                text += wxString(objectCharacter, static_cast<size_t>(std::max(object->GetRange().GetLength(), 0L)));
        }
    }
    // The collected text starts at a paragraph's start, not at from. For from 12 and to 15 in a
    // paragraph starting at 10, Mid skips 2 characters and takes 3.
    const long start = std::max(from - paragraphStart, 0L);
    if (start == 0 && to < 0)
        return text;
    return text.Mid(static_cast<size_t>(start), to < 0 ? wxString::npos : static_cast<size_t>(std::max(to - from, 0L)));
}

// ---- Search ----

long TextPanel::findString(wxString text, bool caseSense, int direction, bool select)
{
    searchString = text;
    caseSensitive = caseSense;
    long start = std::max(GetCaretPosition(), 0L);
    // Starting at the selection's first character lets a forward search leave the selected match,
    // while direction 0 may find it again.
    if (HasSelection())
        start = GetSelectionRange().GetStart();
    const long found = TextSearch(bufferText(), text, caseSense).find(start, direction);
    if (select) {
        if (found >= 0) {
            // Case folding keeps the length, so the search text's own length also fits the match.
            SetSelection(found, found + static_cast<long>(text.length()));
            ShowPosition(found);
        } else {
            SelectNone();
        }
    }
    Refresh(false);
    return found;
}

void TextPanel::highlightString(bool on)
{
    highlight = on;
    Refresh(false);
}

void TextPanel::replaceCurrentSearchString(wxString replacement)
{
    if (jobRunning())
        return;
    if (!HasSelection()) {
        if (searchString.empty())
            return;
        if (findString(searchString, caseSensitive, 0, true) < 0) {
            // Nothing behind the caret: the first match from the start is
            // shown, nothing is replaced.
            SetCaretPosition(0);
            findString(searchString, caseSensitive, 0, true);
            return;
        }
    }
    const wxRichTextRange selected = GetSelectionRange();
    const long start = selected.GetStart();
    // Removal and insertion form one undo step.
    BeginBatchUndo("replace");
    Remove(start, selected.GetEnd());
    SetInsertionPoint(start);
    WriteText(replacement);
    EndBatchUndo();
    // The next search starts behind the replacement, which may itself hold
    // the search text.
    SetCaretPosition(start + static_cast<long>(replacement.length()));
    // When no match follows, the search wraps to the start. With nothing found there either, the
    // selection is cleared.
    if (findString(searchString, caseSensitive, 0, true) < 0) {
        SetCaretPosition(0);
        findString(searchString, caseSensitive, 0, true);
    }
}
