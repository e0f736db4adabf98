// The layout for a new width. The toolkit lays a long text out at the new
// width from its start down to the view at once, and the whole text again
// once the window has been idle for a moment, which holds up the next key
// for seconds in an eight-hour transcript. Here only what is in view (and
// the caret's paragraph) is laid out at once; the other paragraphs keep
// their old lines, their places shifted, and are laid out in short shares
// while the editor is idle, so a key waits at most for one share. A
// paragraph that comes into view is laid out before it is painted, and an
// edited one is laid out by its edit.
#include "editor/TextPanel.h"

#include "editor/ParagraphLookup.h"
#include "editor/PartialLayout.h"

#include <wx/time.h>

#include <algorithm>
#include <chrono>

namespace {

using Node = wxRichTextObjectList::compatibility_iterator;

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int bottomOf(const wxRichTextObject* paragraph)
{
    return paragraph->GetPosition().y + paragraph->GetCachedSize().y;
}

}  // namespace

void TextPanel::widthChanged(int width)
{
    layoutWidth = width;
    staleParagraphs.clear();
    if (GetBuffer().GetOwnRange().GetEnd() < GetDelayedLayoutThreshold()) {
        // A short text is laid out whole at once.
        widthOnly = true;
        GetBuffer().Invalidate(wxRICHTEXT_ALL);
        LayoutContent();
        return;
    }
    for (Node node = GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext())
        staleParagraphs.insert(node->GetData());
    floatsInText = GetBuffer().GetFloatingObjectCount() > 0;
    layoutAroundView();
    Refresh(false);
}

Node TextPanel::firstNodeInView() const
{
    const int top = GetUnscaledPoint(GetLogicalPoint(wxPoint(0, 0))).y;
    Node node = GetBuffer().GetChildren().GetFirst();
    // From the paragraph the last paint numbered first, near the view's top,
    // not from the start of the text: the paragraphs stand one below the
    // other, also while some still have an earlier width's lines.
    if (numberMarkHolds()) {
        node = numberMark.node;
        while (node->GetPrevious() && bottomOf(node->GetPrevious()->GetData()) > top)
            node = node->GetPrevious();
    }
    while (node && node->GetNext() && bottomOf(node->GetData()) <= top)
        node = node->GetNext();
    return node;
}

void TextPanel::layoutAroundView()
{
    if (staleParagraphs.empty())
        return;
    // The caret's paragraph first: the next key goes there.
    const Node caret = paragraphNodeAt(GetBuffer(), std::max(0L, GetCaretPosition()) + 1);
    if (caret && staleParagraphs.count(caret->GetData()))
        layoutParagraphs(caret, caret);
    // Then the view and one window's height below it (a page further down
    // is painted next), from the view's first paragraph down: the
    // paragraphs above keep their places, so the view shows the same text.
    const Node first = firstNodeInView();
    if (!first)
        return;
    const int height = GetUnscaledSize(GetClientSize()).y;
    const int bottom = first->GetData()->GetPosition().y + 2 * std::max(height, 100);
    Node last = first;
    bool stale = staleParagraphs.count(first->GetData()) > 0;
    while (last->GetNext() && last->GetNext()->GetData()->GetPosition().y < bottom) {
        last = last->GetNext();
        stale = stale || staleParagraphs.count(last->GetData()) > 0;
    }
    if (stale)
        layoutParagraphs(first, last);
}

bool TextPanel::layoutShare(double budgetMs)
{
    if (staleParagraphs.empty())
        return false;
    const auto start = std::chrono::steady_clock::now();
    const Node view = firstNodeInView();
    // The first stale paragraph from the view down, else from the top.
    Node first;
    bool above = false;
    for (Node node = view; node && !first; node = node->GetNext())
        if (staleParagraphs.count(node->GetData()))
            first = node;
    if (!first) {
        above = true;
        for (Node node = GetBuffer().GetChildren().GetFirst(); node && !first; node = node->GetNext())
            if (staleParagraphs.count(node->GetData()))
                first = node;
    }
    if (!first) {
        staleParagraphs.clear();
        return false;
    }
    Node last = first;
    for (int n = 1; n < shareParagraphs && last->GetNext() && !(above && last->GetNext() == view); ++n)
        last = last->GetNext();
    // Above the view, the text in view moves by what the paragraphs laid
    // out grow or shrink: the view follows it, from where it stood. The
    // layout's new scroll range may already have pulled a view at the end
    // of a shorter text up.
    const int viewTop = view ? view->GetData()->GetPosition().y : 0;
    const int viewStart = GetViewStart().y;
    layoutParagraphs(first, last);
    if (above && view) {
        const int moved = view->GetData()->GetPosition().y - viewTop;
        int unitX = 0, unitY = 0;
        GetScrollPixelsPerUnit(&unitX, &unitY);
        if (moved != 0 && unitY > 0) {
            const int units = static_cast<int>(std::lround(moved * GetScale() / unitY));
            if (units != 0)
                Scroll(-1, std::max(0, viewStart + units));
        }
    }
    // Every share also walks the whole paragraph list (the toolkit moves the
    // paragraphs below it): a share never gets so small that this walk is
    // most of it.
    const double took = msSince(start);
    if (took < budgetMs / 2)
        shareParagraphs = std::min(shareParagraphs * 2, 5000);
    else if (took > 2 * budgetMs)
        shareParagraphs = std::max(shareParagraphs / 2, 200);
    if (staleParagraphs.empty())
        SetupScrollbars();
    return !staleParagraphs.empty();
}

void TextPanel::layoutParagraphs(Node first, Node last)
{
    if (GetBuffer().IsDirty() || floatsInText) {
        // An edit still to be laid out, or floating objects that the lines
        // beside them make room for: a layout of the buffer.
        const wxRichTextRange range(first->GetData()->GetRange().GetStart(), last->GetData()->GetRange().GetEnd());
        widthOnly = !GetBuffer().IsDirty();
        GetBuffer().Invalidate(range);
        LayoutContent();
        return;
    }
    // What a new width measures comes again at the next width.
    layOutLocally(first, last, true);
    noteSizeBeyondLast();
    if (!IsFrozen())
        SetupScrollbars();
}

void TextPanel::noteSizeBeyondLast()
{
    const wxSize size = GetBuffer().GetCachedSize();
    if (GetBuffer().GetChildren().IsEmpty() || size.y < 0 || GetBuffer().IsDirty()) {
        sizeBeyondLast = wxDefaultSize;
        return;
    }
    sizeBeyondLast = wxSize(size.x, size.y - bottomOf(GetBuffer().GetChildren().GetLast()->GetData()));
}

void TextPanel::layOutLocally(Node first, Node last, bool keepNewTexts)
{
    wxRect space(GetUnscaledSize(GetClientSize()));
    space.width = std::max(space.width, 10);
    space.height = std::max(space.height, 10);
    measures.keepNewTexts(keepNewTexts);
    LayoutDC dc(this, &measures);
    PrepareDC(dc);
    dc.SetFont(GetFont());
    dc.SetUserScale(GetScale(), GetScale());
    layOutParagraphs(GetBuffer(), first, last, dc, space, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    for (Node node = first;; node = node->GetNext()) {
        staleParagraphs.erase(node->GetData());
        if (node == last)
            break;
    }
}

bool TextPanel::layoutEditedParagraphs()
{
    // A longer edit (a paste, a replacement, an undo of many paragraphs)
    // goes through the buffer's layout, which also lays out any paragraph
    // that has no lines yet.
    const int mostParagraphs = 20;
    const wxRichTextRange invalid = GetBuffer().GetInvalidRange(false);
    if (invalid == wxRICHTEXT_ALL || invalid.GetStart() < 0 || floatsInText || sizeBeyondLast == wxDefaultSize ||
        GetBuffer().GetFloatingObjectCount() > 0)
        return false;
    const Node first = paragraphNodeAt(GetBuffer(), invalid.GetStart());
    Node last = paragraphNodeAt(GetBuffer(), invalid.GetEnd());
    if (!first || !last)
        return false;
    int count = 1;
    for (Node node = first; node != last; node = node->GetNext()) {
        if (!node || ++count > mostParagraphs)
            return false;
    }
    // A paragraph split off by the edit has no lines yet.
    auto linesMissing = [](Node node) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        return paragraph && paragraph->GetLines().empty();
    };
    while (last->GetNext() && linesMissing(last->GetNext())) {
        if (++count > mostParagraphs)
            return false;
        last = last->GetNext();
    }
    wxRichTextDrawingContext context(&GetBuffer());
    for (Node node = first;; node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph)
            return false;
        const wxRichTextRange before = paragraph->GetRange();
        // Merging runs moves no character, so only the paragraph's own
        // ranges change.
        paragraph->Defragment(context);
        long end = before.GetStart();
        paragraph->CalculateRange(before.GetStart(), end);
        if (end != before.GetEnd()) {
            GetBuffer().UpdateRanges();
            return false;
        }
        if (node == last)
            break;
    }
    // What an edit measures is gone with the next key.
    layOutLocally(first, last, false);
    markLaidOut(GetBuffer());
    // The edit took the text's size away: it reaches as far beyond the last
    // paragraph as before.
    const wxRichTextObject* lastOfText = GetBuffer().GetChildren().GetLast()->GetData();
    GetBuffer().SetCachedSize(wxSize(sizeBeyondLast.x, bottomOf(lastOfText) + sizeBeyondLast.y));
    if (!IsFrozen())
        SetupScrollbars();
    return true;
}

bool TextPanel::keysPaused()
{
    const double pauseMs = typingPauseMs;
    const double since = msSince(lastKey);
    if (since >= pauseMs)
        return true;
    if (!keyPause.IsRunning())
        keyPause.StartOnce(static_cast<int>(pauseMs - since) + 1);
    return false;
}

void TextPanel::forgetStale(const wxRichTextRange& laidOut)
{
    if (staleParagraphs.empty())
        return;
    if (laidOut == wxRICHTEXT_ALL) {
        staleParagraphs.clear();
        return;
    }
    for (Node node = GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext()) {
        const wxRichTextRange range = node->GetData()->GetRange();
        if (range.GetStart() > laidOut.GetEnd())
            break;
        if (range.GetEnd() >= laidOut.GetStart())
            staleParagraphs.erase(node->GetData());
    }
}
