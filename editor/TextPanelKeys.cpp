// The editor's keys: the bound keys of the text zoom and the style
// toggles, typed characters and the Enter key.
#include "editor/TextPanel.h"

#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "editor/NearbyParagraph.h"
#include "editor/TranscriptRules.h"
#include "editor/TypedText.h"

#include <optional>

namespace {


bool bound(const char* key, const wxKeyEvent& event)
{
    return isKeyCodeEQString(keyBinding(key), event);
}

}  // namespace

// ---- Keys ----

void TextPanel::OnKey(wxKeyEvent& event)
{
    keyCame();
    if (bound(keys::FONTBIGGER_KEY.key, event)) {
        if (HasSelection())
            increaseSize(1);
        else
            increaseZoom(zoomStep);
        return;
    }
    if (bound(keys::FONTSMALLER_KEY.key, event)) {
        if (HasSelection())
            increaseSize(-1);
        else
            increaseZoom(-zoomStep);
        return;
    }
    // Without a selection the toggles set the style of the next characters;
    // a waiting typing style must not undo that.
    if (bound(keys::BOLD_KEY.key, event)) {
        typingStyleSet = false;
        ApplyBoldToSelection();
        return;
    }
    if (bound(keys::ITALIC_KEY.key, event)) {
        typingStyleSet = false;
        ApplyItalicToSelection();
        return;
    }
    if (bound(keys::UNDERLINE_KEY.key, event)) {
        typingStyleSet = false;
        ApplyUnderlineToSelection();
        return;
    }
    const int code = event.GetKeyCode();
    if ((code == WXK_RETURN || code == WXK_NUMPAD_ENTER) && !event.ShiftDown()) {
        enterSequence(event.AltDown(), true);
        return;
    }
    event.Skip();
}

void TextPanel::OnChar(wxKeyEvent& event)
{
    const long lengthBefore = GetLastPosition();
    const wxChar typed = event.GetUnicodeKey();
    const bool plainCharacter = typed >= 32 && typed != 127 && event.GetKeyCode() < WXK_START &&
                                !event.ControlDown() && !event.AltDown() && !HasSelection();
    // No paragraph leaves the text while a character goes in (up to the
    // typing style's change): the key's lookups start at its paragraph.
    std::optional<NearbyParagraph> nearby;
    if (plainCharacter) {
        const wxCommand* newestStep = typingHistory.newest();
        nearby.emplace(GetBuffer(), GetCaretPosition() + 1);
        editInPlace([&] {
            if (!typeInPlace(event))
                wxRichTextCtrl::OnChar(event);
        });
        typingHistory.typed(newestStep);
    } else {
        typingHistory.interrupted();
        toolkitEdit([&] { wxRichTextCtrl::OnChar(event); });
    }
    // Keys that moved the caret or deleted wrote no character.
    if (GetLastPosition() != lengthBefore + 1)
        return;
    keepCaretAwayFromBottom();
    nearby.reset();
    if (typingStyleSet) {
        const long written = GetCaretPosition();
        typingHistory.interrupted();
        SetStyle(written, written + 1, typingStyle);
        SetDefaultStyleToCursorStyle();
        typingStyleSet = false;
    }
    paintEditNow();
}

bool TextPanel::typeInPlace(const wxKeyEvent& event)
{
    // The toolkit's typing refuses a read-only text and lays a frozen one
    // out when thawed.
    if (!IsEditable() || IsFrozen())
        return false;
    const bool markHeld = numberMarkHolds();
    const wxRichTextParagraph* paragraph = insertTypedText(*this, wxString(event.GetUnicodeKey()));
    if (!paragraph)
        return false;
    const long typedAt = GetCaretPosition();
    // From here on as the toolkit goes on after its insertion: layout, caret,
    // the edit's events, the typed character's style for the next one, and
    // the caret kept in view. The edit's repaint is editInPlace's.
    LayoutContent();
    PositionCaret();
    wxTextEntryBase::SendTextUpdatedEvent(this);
    wxRichTextEvent inserted(wxEVT_RICHTEXT_CONTENT_INSERTED, GetId());
    inserted.SetEventObject(this);
    inserted.SetRange(wxRichTextRange(typedAt, typedAt));
    inserted.SetPosition(typedAt);
    inserted.SetContainer(&GetBuffer());
    GetBuffer().SendEvent(inserted);
    // A character in a paragraph that had text before numbers no paragraph
    // anew: the margin's numbers count on from the mark, not from the start
    // of the text at every key.
    if (markHeld && paragraph->GetRange().GetLength() > 2) {
        numberMark.edits = edits;
        numberMark.length = GetBuffer().GetOwnRange().GetEnd();
    }
    wxRichTextAttr style;
    if (styleBeforeCaret(*this, style))
        SetDefaultStyle(style);
    else
        SetDefaultStyleToCursorStyle();
    ScrollIntoView(GetCaretPosition(), WXK_RIGHT);
    wxRichTextEvent character(wxEVT_RICHTEXT_CHARACTER, GetId());
    character.SetEventObject(this);
    character.SetFlags(event.ShiftDown() ? wxRICHTEXT_SHIFT_DOWN : 0);
    character.SetCharacter(event.GetUnicodeKey());
    character.SetPosition(GetCaretPosition());
    character.SetContainer(GetFocusObject());
    GetEventHandler()->ProcessEvent(character);
    return true;
}

void TextPanel::OnKeyUp(wxKeyEvent& event)
{
    event.Skip();
}
