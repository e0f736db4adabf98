// What the editor paints under the text: the margin band with the
// paragraph numbers, the synchro band and the search matches; while a
// worker job owns the buffer only the busy animation. A new size lays
// the text out for the new width.
#include "editor/TextPanel.h"

#include "app/LoadingTimer.h"
#include "app/PreferenceManager.h"
#include "editor/ParagraphLookup.h"
#include "editor/TextSearch.h"

#include <wx/dcclient.h>

#include <algorithm>

namespace {

// The grey band at the left edge that holds the paragraph numbers.
const int marginBandWidth = 40;
const wxColour marginColour(237, 237, 237);
const wxColour numberColour(147, 147, 147);
const wxColour bandColour(226, 236, 249);
const wxColour matchTop(250, 227, 0);
const wxColour matchMiddle(250, 211, 0);
const wxColour matchBottom(250, 194, 0);

void fill(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour));
    dc.DrawRectangle(rect);
}

}  // namespace

void TextPanel::OnPaint(wxPaintEvent& event)
{
    if (jobs.percent() >= 0 || jobs.busy()) {
        // GTK 3 draws every window through a buffer of its own. A load shows
        // how far it is.
        wxPaintDC dc(this);
        const bool loading = isLoading();
        loader->draw(dc, loading ? transcriptLoader->percent() : jobs.percent(), wxRect(wxPoint(0, 0), GetSize()),
                     loading ? text("LOADING_TRANSCRIPT") : wxString());
        return;
    }
    // The toolkit would lay a changed text out with the paint context, which
    // asks the X server for every paragraph.
    if (GetBuffer().IsDirty() && !IsFrozen())
        LayoutContent();
    // What comes into view after a change of width is laid out for it first.
    if (!IsFrozen())
        layoutAroundView();
    wxRichTextCtrl::OnPaint(event);
    if (resizeRepaints > 0) {
        --resizeRepaints;
        ScrollIntoView(GetCaretPosition(), WXK_RIGHT);
        SetDefaultStyleToCursorStyle();
        if (!IsFrozen())
            layoutAroundView();
    }
}

void TextPanel::OnSize(wxSizeEvent& event)
{
    resizeRepaints = 2;
    // Not the toolkit's own handling: it lays a long text out from its start
    // down to the view at once and all of it again a moment later.
#if wxRICHTEXT_BUFFERED_PAINTING
    RecreateBuffer();
#endif
    const int width = GetUnscaledSize(GetClientSize()).x;
    if (IsFrozen()) {
        // Laid out whole once thawed.
        if (width != layoutWidth)
            GetBuffer().Invalidate(wxRICHTEXT_ALL);
    } else if (width != layoutWidth) {
        widthChanged(width);
    } else {
        // Another height alone changes no line.
        SetupScrollbars();
    }
    wxUnusedVar(event);
}

void TextPanel::PaintBackground(wxDC& dc)
{
    wxRichTextCtrl::PaintBackground(dc);
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(-2, -2));
    const int visibleHeight = GetClientSize().y + 4;
    fill(dc, wxRect(origin.x, origin.y, marginBandWidth, visibleHeight), marginColour);
    paintParagraphNumbers(dc, origin.y, origin.y + visibleHeight);

    if (synchroFollower.showsBand()) {
        wxRect caret;
        if (GetCaretPositionForIndex(synchroFollower.bandPosition(), caret))
            fill(dc, wxRect(41, caret.y, GetClientSize().x - 42, caret.height), bandColour);
        dc.SetPen(*wxBLACK_PEN);
    }
    if (highlight && !searchString.empty())
        paintMatches(dc, origin.y + visibleHeight);
}

void TextPanel::paintParagraphNumbers(wxDC& dc, int top, int bottom)
{
    const std::vector<MarginNumber> numbers = numbersInView(top, bottom);
    // The font is looked up only for numbers to draw: the first lookup of a
    // size costs a search through the system's fonts, and an empty
    // transcript, as at the start, has none.
    if (numbers.empty())
        return;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    dc.SetTextForeground(numberColour);
    const int charHeight = dc.GetCharHeight();
    for (const MarginNumber& shown : numbers) {
        const int lineHeight = shown.lineHeight ? shown.lineHeight : charHeight;
        dc.DrawText(wxString::Format("%d", shown.number), 4, shown.lineTop + (lineHeight - charHeight) / 2);
    }
}

bool TextPanel::numberMarkHolds() const
{
    return numberMark.node && numberMark.edits == edits &&
           numberMark.paragraphs == GetBuffer().GetChildren().GetCount() &&
           numberMark.length == GetBuffer().GetOwnRange().GetEnd();
}

TextPanel::Numbering TextPanel::numberingAtCaret()
{
    Numbering numbering;
    numbering.paragraphs = GetBuffer().GetChildren().GetCount();
    if (const wxRichTextParagraph* paragraph = paragraphAt(GetBuffer(), GetCaretPosition(), true)) {
        const wxRichTextRange range = paragraph->GetRange();
        numbering.caretParagraph = range.GetStart();
        numbering.caretParagraphNumbered = range.GetEnd() > range.GetStart();
        numbering.top = GetPhysicalPoint(paragraph->GetPosition()).y;
    }
    return numbering;
}

void TextPanel::renumberAfterEdit(const Numbering& before)
{
    const Numbering after = numberingAtCaret();
    if (!before.renumbers(after))
        return;
    const int top = std::max(0, std::min(before.top, after.top));
    const int height = GetClientSize().y - top;
    if (height > 0)
        RefreshRect(wxRect(0, top, marginBandWidth, height), false);
}

std::vector<TextPanel::MarginNumber> TextPanel::numbersInView(int top, int bottom)
{
    std::vector<MarginNumber> shown;
    const wxRichTextObjectList& children = GetBuffer().GetChildren();
    auto node = children.GetFirst();
    int number = 0;
    // Counted on from the mark while nothing before it can be in view.
    if (numberMarkHolds()) {
        const auto previous = numberMark.node->GetPrevious();
        if (!previous || previous->GetData()->GetPosition().y + 10 < top) {
            node = numberMark.node;
            number = numberMark.before;
        }
    }
    bool marked = false;
    for (; node; node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph)
            continue;
        const int y = paragraph->GetPosition().y;
        if (!marked && y + 10 >= top) {
            numberMark = {node, number, edits, children.GetCount(), GetBuffer().GetOwnRange().GetEnd()};
            marked = true;
        }
        const wxRichTextRange range = paragraph->GetRange();
        // Empty paragraphs get no number.
        if (range.GetEnd() <= range.GetStart())
            continue;
        ++number;
        if (y > bottom)
            break;
        if (y + 10 < top)
            continue;
        // The first line's place, straight from the layout: asking for the
        // caret's place would open a window context for every number.
        const wxRichTextLineVector& lines = paragraph->GetLines();
        if (lines.empty())
            continue;
        const wxRichTextLine* first = lines.front();
        shown.push_back({number, first->GetAbsolutePosition().y, first->GetSize().y});
    }
    return shown;
}

void TextPanel::paintMatches(wxDC& dc, int bottom)
{
    const long first = std::max(GetFirstVisiblePosition(), 0L);
    // The text from the first visible position to the end of the window.
    long last = GetLastPosition();
    long hit = 0;
    if (HitTest(wxPoint(GetClientSize().x - 1, GetClientSize().y - 1), &hit) != wxTE_HT_UNKNOWN)
        last = std::min(last, hit + static_cast<long>(searchString.length()) + 1);
    const TextSearch matches(bufferText(first, last), searchString, caseSensitive);
    const long length = matches.length();
    const int windowWidth = GetSize().x;
    for (long at = matches.next(0); at >= 0; at = matches.next(at + 1)) {
        const long m = first + at;
        wxRect r1, r2, r3;
        if (!GetCaretPositionForIndex(m - 1, r1) || !GetCaretPositionForIndex(m, r2) ||
            !GetCaretPositionForIndex(m + length - 1, r3))
            continue;
        if (r1.y > bottom)
            break;
        dc.SetPen(*wxTRANSPARENT_PEN);
        if (r2.y != r3.y) {
            // Over several lines: to the window's edge, full lines, then the rest.
            wxRichTextLine* line = GetBuffer().GetLineAtPosition(m - 1);
            const int left = line ? line->GetAbsolutePosition().x : r1.x;
            dc.GradientFillLinear(wxRect(r1.x, r1.y, windowWidth - r1.x, r1.height), matchTop, matchMiddle, wxDOWN);
            if (r1.y + r1.height + 1 < r3.y)
                fill(dc, wxRect(left, r1.y + r1.height, windowWidth - left, r3.y - r1.y - r1.height), matchMiddle);
            dc.GradientFillLinear(wxRect(left, r3.y, r3.x - left, r3.height), matchMiddle, matchBottom, wxDOWN);
        } else if (r1.y == r2.y) {
            dc.GradientFillLinear(wxRect(r1.x, r1.y, r3.x - r1.x, r3.height), matchTop, matchBottom, wxDOWN);
        } else {
            // The match begins its line.
            wxRichTextLine* line = GetBuffer().GetLineAtPosition(m);
            const int left = line ? line->GetAbsolutePosition().x : r2.x;
            dc.GradientFillLinear(wxRect(left, r2.y, r3.x - left, r3.height), matchTop, matchBottom, wxDOWN);
        }
    }
    dc.SetPen(*wxBLACK_PEN);
}
