// The editor's mouse: a click (on a stamp, a speaker's paragraph), the
// format bar over a selection, the context menu and the wheel's zoom.
#include "editor/TextPanel.h"

#include "app/Ids.h"
#include "app/Message.h"
#include "app/MessageNames.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "editor/TextCtrlPanel.h"
#include "editor/TranscriptRules.h"

// Turns mouse events on the text into messages, style display and a pop-up bar. A press hides the
// format bar; the release reports a clicked stamp to the parent, shows the caret's style and may
// bring the bar back over a selection. The bar is always given window coordinates, whether the
// point comes from the caret or from the screen.
void TextPanel::OnLeftDown(wxMouseEvent& event)
{
    hideFormatBar();
    event.Skip();
}

void TextPanel::OnLeftUp(wxMouseEvent& event)
{
    // A drag that selected text and ended on a stamp is no click on it.
    if (!HasSelection())
        postClickedStamp(event.GetPosition());
    wxRichTextAttr style;
    if (styleAtCaret(style))
        showOnFormatBar(style);
    wxRichTextCtrl::OnLeftUp(event);
    // A style set for typing belongs to one caret position, so it lapses if the base class's
    // handling of the release leaves the caret elsewhere.
    if (GetCaretPosition() != typingStylePos)
        typingStyleSet = false;
    if (mainPrefs && settingIsOn(keys::AUTOTEXTCTRL) && HasSelection())
        showFormatBarOverSelection();
    speakerFromParagraph();
}

bool TextPanel::isBelowText(const wxPoint& point) const
{
    // The click is converted to unscaled buffer coordinates, the ones the layout uses, so
    // scrolling and zoom do not disturb the comparison.
    const wxPoint logical = GetUnscaledPoint(GetLogicalPoint(point));
    const wxRichTextParagraph* last = dynamic_cast<wxRichTextParagraph*>(GetBuffer().GetChildren().IsEmpty() ? nullptr : GetBuffer().GetChildren().GetLast()->GetData());
    if (!last)
        return true;
    const wxRichTextLineVector& lines = last->GetLines();
    // A last paragraph without laid-out lines is judged by its cached size instead.
    if (lines.empty())
        return logical.y >= last->GetPosition().y + last->GetCachedSize().y;
    const wxRichTextLine* line = lines.back();
    return logical.y >= line->GetAbsolutePosition().y + line->GetSize().y;
}

void TextPanel::postClickedStamp(const wxPoint& point)
{
    if (isBelowText(point))
        return;
    long hit = 0;
    if (HitTest(point, &hit) == wxTE_HT_UNKNOWN)
        return;
    const long time = clickedStampTime(hit, setting(keys::TIMESTAMP_FORMAT), settingIsOn(keys::OFFSET),
                                       settingNumber(keys::OFFSET_TIME),
                                       [this](long from, long to) { return GetRange(from, to); });
    // Zero is a valid time, so only a negative result means there is nothing to post.
    if (time < 0 || !GetParent())
        return;
    postMessage(GetParent()->GetEventHandler(), ID_TIMESTAMP_CLICK, msg::kTimestampClicked, time);
}

void TextPanel::showFormatBarOverSelection()
{
    wxRect caret;
    if (!GetCaretPositionForIndex(GetCaretPosition(), caret))
        return;
    const wxPoint point = GetPhysicalPoint(wxPoint(caret.x, caret.y + caret.height));
    long from = 0, to = 0;
    GetSelection(&from, &to);
    // The caret position is the index of the character before the caret. With characters 5 to 8
    // selected, a caret at 4 stands at the selection's start, as after a backward drag, and the
    // last argument is true; at 8 it is false.
    getFormatBar()->ShowOn(point, caret.height, from - 1 == GetCaretPosition());
}

void TextPanel::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint point = event.GetPosition();
    if (point == wxDefaultPosition) {
        // From the keyboard: at the caret.
        wxRect caret;
        if (!GetCaretPositionForIndex(GetCaretPosition(), caret))
            return;
        point = GetPhysicalPoint(wxPoint(caret.x, caret.y + caret.height));
    } else {
        point = ScreenToClient(point);
    }
    getFormatBar()->ShowOn(point, 0, false);
}

void TextPanel::OnWheel(wxMouseEvent& event)
{
    // Without Ctrl the event is passed on, so the control scrolls as usual.
    if (!event.ControlDown()) {
        event.Skip();
        return;
    }
    const int rotation = event.GetWheelRotation();
    if (rotation > 0)
        increaseZoom(zoomStep);
    else if (rotation < 0)
        decreaseZoom();
}
