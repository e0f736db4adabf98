// The editor's keys: the bound keys of the text zoom and the style
// toggles, typed characters and the Enter key.
#include "editor/TextPanel.h"

#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "editor/NearbyParagraph.h"
#include "editor/ParagraphLookup.h"
#include "editor/TranscriptRules.h"
#include "editor/TypedText.h"

#include <optional>

namespace {


bool bound(const char* key, const wxKeyEvent& event)
{
    return isKeyCodeEQString(keyBinding(key), event);
}

bool sameCharacterStyle(const wxRichTextAttr& a, const wxRichTextAttr& b)
{
    return a.GetFontFaceName() == b.GetFontFaceName() && a.GetFontSize() == b.GetFontSize() &&
           a.GetFontWeight() == b.GetFontWeight() && a.GetFontStyle() == b.GetFontStyle() &&
           a.GetFontUnderlined() == b.GetFontUnderlined() && a.GetTextColour() == b.GetTextColour();
}

}  // namespace

// ---- Keys ----

bool TextPanel::endsItsStyle(const wxRichTextObject& run) const
{
    const auto* text = wxDynamicCast(&run, wxRichTextPlainText);
    return text && isLabelOrStamp(text->GetText(), setting(keys::TIMESTAMP_FORMAT), setting(speakerKeys(0).text),
                                  setting(speakerKeys(1).text));
}

void TextPanel::endLabelStyleAtCaret()
{
    // The toolkit gives the caret the style of the character before it: behind
    // a label or stamp read from a file, that of the label or stamp.
    const long pos = GetCaretPosition();
    if (pos < 0 || HasSelection())
        return;
    const auto node = paragraphNodeAt(*GetFocusObject(), pos);
    auto* paragraph = node ? wxDynamicCast(node->GetData(), wxRichTextParagraph) : nullptr;
    if (!paragraph)
        return;
    wxRichTextObjectList::compatibility_iterator run = paragraph->GetChildren().GetFirst();
    while (run && !run->GetData()->GetRange().Contains(pos))
        run = run->GetNext();
    if (!run || run->GetData()->GetRange().GetEnd() != pos || !endsItsStyle(*run->GetData()))
        return;
    const wxRichTextAttr& own = run->GetData()->GetAttributes();
    // A style chosen after it (the bold key, the format bar) stays.
    if (!sameCharacterStyle(GetDefaultStyleEx(), own))
        return;
    // The text's style goes on: that of the words before it in the
    // paragraph, the basic style at the paragraph's start.
    wxRichTextAttr typing = own;
    typing.Apply(basicCharacterStyle());
    for (auto before = run->GetPrevious(); before; before = before->GetPrevious()) {
        const wxRichTextObject& object = *before->GetData();
        const auto* text = wxDynamicCast(&object, wxRichTextPlainText);
        if (!text || endsItsStyle(object) || wxString(text->GetText()).Trim().empty())
            continue;
        typing = object.GetAttributes();
        break;
    }
    typing.GetTextBoxAttr().Reset();
    SetDefaultStyle(typing);
}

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
        endLabelStyleAtCaret();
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
