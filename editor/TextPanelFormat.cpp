// The format bar's messages, the text zoom and the font sizes.
#include "editor/TextPanel.h"

#include "app/Ids.h"
#include "controls/MirelAutoToolTip.h"
#include "editor/TextCtrlPanel.h"
#include "editor/TranscriptRules.h"

#include <wx/log.h>

#include <algorithm>
#include <vector>

namespace {

// Only the character attributes: the typing style goes on single characters.
wxRichTextAttr characterPart(const wxRichTextAttr& style)
{
    wxRichTextAttr part(style);
    // Dropping the flags is enough: paragraph values may stay stored in the copy, but without
    // their flags no SetStyle applies them.
    part.SetFlags(style.GetFlags() & (wxTEXT_ATTR_CHARACTER | wxTEXT_ATTR_TEXT_COLOUR));
    return part;
}

}  // namespace

// ---- Format bar ----

bool TextPanel::styleAtCaret(wxRichTextAttr& style)
{
    style = wxRichTextAttr();
    style.SetFlags(wxTEXT_ATTR_FONT | wxTEXT_ATTR_TEXT_COLOUR);
    // The insertion point is one past the caret position, so caret 4 asks for the character at 5.
    // A style without a face name counts as not found.
    if (GetStyle(GetInsertionPoint(), style) && style.HasFontFaceName())
        return true;
    // At the end of the text the character before the caret counts.
    style = wxRichTextAttr();
    style.SetFlags(wxTEXT_ATTR_FONT | wxTEXT_ATTR_TEXT_COLOUR);
    // A caret at the very start has position -1, with no character before it, so the result is
    // false.
    return GetCaretPosition() >= 0 && GetStyle(GetCaretPosition(), style);
}

void TextPanel::onFontChange(wxCommandEvent& event)
{
    // A style waiting from an earlier message is dropped first; only the branch without a
    // selection sets a new one.
    typingStyleSet = false;
    const wxString change = event.GetString();
    TextCtrlPanel* bar = getFormatBar();
    const wxFont barFont = bar->getFont();
    if (HasSelection()) {
        const wxRichTextRange range = GetSelectionRange();
        wxRichTextAttr common;
        common.SetFlags(wxTEXT_ATTR_FONT | wxTEXT_ATTR_TEXT_COLOUR);
        if (GetStyleForRange(range, common)) {
            wxRichTextAttr style;
            // The message's first word picks the single attribute to set, so a selection of mixed
            // styles keeps its other differences. A message with none of these prefixes counts as
            // a new face name.
            if (change.StartsWith("Bold"))
                style.SetFontWeight(barFont.GetWeight());
            else if (change.StartsWith("Italic"))
                style.SetFontStyle(barFont.GetStyle());
            else if (change.StartsWith("Underline"))
                style.SetFontUnderlined(barFont.GetUnderlined());
            else if (change.StartsWith("Colour"))
                style.SetTextColour(bar->getColour());
            else if (change.StartsWith("Size"))
                style.SetFontSize(barFont.GetPointSize());
            else if (!barFont.GetFaceName().empty())
                style.SetFontFaceName(barFont.GetFaceName());
            // An empty face name leaves no flag set, and the selection stays untouched.
            if (style.GetFlags() != 0)
                SetStyle(range, style);
        }
    } else {
        wxRichTextAttr style;
        if (styleAtCaret(style) && barFont.IsOk()) {
            style.SetFontSize(barFont.GetPointSize());
            style.SetFontWeight(barFont.GetWeight());
            style.SetFontStyle(barFont.GetStyle());
            style.SetFontUnderlined(barFont.GetUnderlined());
            if (!barFont.GetFaceName().empty())
                style.SetFontFaceName(barFont.GetFaceName());
            style.SetTextColour(bar->getColour());
            style.SetTextEffects(bar->getTextEffects());
            style.SetTextEffectFlags(0);
            // Nothing in the text changes yet: OnChar puts this style on the next typed character
            // and then clears the flag.
            typingStyle = characterPart(style);
            typingStyleSet = true;
            typingStylePos = GetCaretPosition();
        }
    }
    if (bar->IsShown())
        bar->Show(true);
    SetFocus();
}

void TextPanel::OnTextCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_COPY: Copy(); break;
    case ID_CUT: Cut(); break;
    case ID_PASTE: Paste(); break;
    default: break;
    }
}

void TextPanel::Paste()
{
    // The class name before Paste is needed: without it the lambda would call this override again,
    // without end.
    toolkitEdit([this] { wxRichTextCtrl::Paste(); });
}

// ---- Zoom and sizes ----

void TextPanel::doZoom(double factor)
{
    // The worker thread owns the buffer during a job, and the layout below would read it
    // meanwhile.
    if (jobRunning())
        return;
    factor = clampZoom(factor);
    wxLogMessage("TEXTPANEL => DO ZOOM %f", factor);
    // A view scale: the buffer keeps its true point sizes and nothing enters
    // the undo history or the modified flag.
    SetFontScale(factor, true);
    // Stored before the listener is called, so that it finds the new factor.
    zoom = factor;
    LayoutContent();
    ShowPosition(GetCaretPosition() + 1);
    if (zoomListener)
        zoomListener();
    wxLogMessage("TEXTPANEL => ZOOM - ENDE");
}

void TextPanel::increaseZoom(double step)
{
    const double next = clampZoom(zoom + step);
    // At a limit the clamped step gives the old factor back: no new layout and no message.
    if (next == zoom || jobRunning())
        return;
    doZoom(next);
    toolTip->ShowMsg(zoomMessage(next));
}

void TextPanel::decreaseZoom()
{
    increaseZoom(-zoomStep);
}

void TextPanel::increaseSize(int n)
{
    if (jobRunning())
        return;
    Freeze();
    wxLogMessage("TEXTPANEL => CHANGE FONTSIZE - START");
    wxRichTextDrawingContext context(&GetBuffer());
    // Merging runs of equal style replaces run objects, so it comes before the ranges are
    // collected.
    GetBuffer().Defragment(context);

    const bool selected = HasSelection();
    // This range includes its last character, like the runs' ranges; GetSelectionRange would end
    // one past it.
    const wxRichTextRange selection = GetSelection().GetRange();
    // The ranges are gathered before any change because SetStyle can split runs, altering the
    // lists walked here.
    std::vector<wxRichTextRange> ranges;
    for (auto node = GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph)
            continue;
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            auto* run = dynamic_cast<wxRichTextPlainText*>(child->GetData());
            if (!run || run->GetText().empty())
                continue;
            wxRichTextRange range = run->GetRange();
            if (selected) {
                // Clipped to the selection: run 10 to 19 with selection 15 to 30 gives 15 to 19.
                // With selection 25 to 30 the start passes the end, and the run is skipped.
                range.SetStart(std::max(range.GetStart(), selection.GetStart()));
                range.SetEnd(std::min(range.GetEnd(), selection.GetEnd()));
                if (range.GetStart() > range.GetEnd())
                    continue;
            }
            ranges.push_back(range);
        }
    }
    GetBuffer().BeginSuppressUndo();
    for (const wxRichTextRange& range : ranges) {
        wxRichTextAttr style;
        style.SetFlags(wxTEXT_ATTR_FONT_SIZE);
        // Each run is read by itself, so sizes 10 and 14 become 11 and 15 with n = 1 instead of
        // one common size.
        if (!GetBuffer().GetStyleForRange(range, style) || !style.HasFontSize())
            continue;
        wxRichTextAttr sized;
        // The limits hold for any n: size 3 with n = -5 becomes 1, size 398 with n = 5 becomes
        // 400.
        sized.SetFontSize(std::clamp(style.GetFontSize() + n, 1, 400));
        GetBuffer().SetStyle(range, sized, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    }
    GetBuffer().EndSuppressUndo();
    if (n != 0 && !ranges.empty()) {
        // With undo suppressed, the change is still reported as an edit, to the buffer and to the
        // document.
        GetBuffer().Modify(true);
        document->edited();
    }
    GetBuffer().Invalidate(wxRICHTEXT_ALL);
    Thaw();
    LayoutContent();
    Refresh(false);
    wxLogMessage("TEXTPANEL => CHANGE FONTSIZE - ENDE");
}

void TextPanel::decreaseSize(int n)
{
    increaseSize(-n);
}
