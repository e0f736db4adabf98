#include "editor/TextPanel.h"

#include "app/Ids.h"
#include "app/MessageNames.h"
#include "app/LoadingTimer.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "controls/MirelAutoToolTip.h"
#include "editor/FileHandlers.h"
#include "editor/InsertionPiece.h"
#include "editor/LayoutDC.h"
#include "editor/ParagraphLookup.h"
#include "editor/RTFHandler.h"
#include "editor/TextCtrlPanel.h"
#include "editor/TranscriptRules.h"
#include "editor/TypedText.h"
#include "editor/rtfDlg.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <functional>

namespace {

// Above, below and right of the text, in pixels.
const int kTextMargin = 10;

}  // namespace

TextPanel::TextPanel(wxPanel* parent)
{
    // Made here, not by the base's constructor, so that the control's own
    // making asks this class for the theme's attributes (kept once).
    Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS);
    // The paper is the program's own, as its panels are: the transcript's
    // colours are chosen for white, whatever the desktop's theme.
    SetBackgroundColour(*wxWHITE);
    SetFocus();
    // Without a font of its own the window looks the theme's font up in a
    // GTK style at every drawing context made on it, several per key. Kept
    // as its own (the buffer's style stays as it is); its children keep
    // their own defaults.
    wxControl::SetFont(GetFont());
    m_inheritFont = false;
    loader = new Loader(this);
    toolTip = new MirelAutoToolTip(this);
    Bind(wxEVT_PAINT, &TextPanel::OnPaint, this);
    Bind(wxEVT_CHAR, &TextPanel::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &TextPanel::OnKey, this);
    Bind(wxEVT_KEY_UP, &TextPanel::OnKeyUp, this);
    Bind(wxEVT_LEFT_UP, &TextPanel::OnLeftUp, this);
    Bind(wxEVT_LEFT_DOWN, &TextPanel::OnLeftDown, this);
    // The main window's autosave timer goes straight to the document.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { document->autosave(); }, ID_AUTOSAVE_TIMER);
    Bind(wxEVT_CLOSE_WINDOW, &TextPanel::OnClose, this);
    Bind(wxEVT_MOUSEWHEEL, &TextPanel::OnWheel, this);
    Bind(wxEVT_SIZE, &TextPanel::OnSize, this);
    // The delayed layout runs at idle time, also where idle events go only
    // to the windows that ask for them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    Bind(wxEVT_IDLE, &TextPanel::OnIdle, this);
    keyPause.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxWakeUpIdle(); });
    Bind(wxEVT_CONTEXT_MENU, &TextPanel::OnContextMenu, this);

    // Every edit the control makes (typing, undo and redo included) reports
    // itself; the autosave renders the text only after one.
    for (const wxEventTypeTag<wxRichTextEvent>& edit :
         {wxEVT_RICHTEXT_CONTENT_INSERTED, wxEVT_RICHTEXT_CONTENT_DELETED, wxEVT_RICHTEXT_STYLE_CHANGED,
          wxEVT_RICHTEXT_PROPERTIES_CHANGED, wxEVT_RICHTEXT_BUFFER_RESET}) {
        Bind(edit, [this](wxRichTextEvent& event) {
            forgetNumberMark();
            if (document)
                document->edited();
            event.Skip();
        });
    }
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        dpi = wxDefaultSize;
        measures.clear();
        event.Skip();
    });
    Bind(MIREL_EVT_MESSAGE, &TextPanel::onFontChange, this, ID_FORMAT_BAR);
    for (int id : {ID_COPY, ID_CUT, ID_PASTE})
        Bind(wxEVT_BUTTON, &TextPanel::OnTextCommand, this, id);

    restoreBasicStyle();
    typingStyle = basicCharacterStyle();
    typingStyleSet = true;
    typingStylePos = GetCaretPosition();
    showOnFormatBar(typingStyle);

    transcriptLoader = std::make_unique<TranscriptLoader>(*this, &measures, static_cast<TranscriptLoader::Host&>(*this));
    document = std::make_unique<TranscriptDocument>(*this, static_cast<TranscriptDocument::Editor&>(*this), jobs);
}

TextPanel::~TextPanel()
{
    transcriptLoader.reset();
    dropLoadInputGuard();
    jobs.abandon();
    delete formatBar;
    formatBar = nullptr;
    document.reset();
    delete loader;
}

TextCtrlPanel* TextPanel::getFormatBar()
{
    // Made when first needed: its many controls would delay the first paint.
    if (!formatBar) {
        formatBar = new TextCtrlPanel(this, ID_FORMAT_BAR, wxNullColour, false);
        formatBar->Hide();
        formatBar->setFont(formatBarStyle.GetFont(), formatBarStyle.GetTextColour(), 0);
    }
    return formatBar;
}

wxVisualAttributes TextPanel::GetDefaultAttributes() const
{
    if (!themeAttributes)
        themeAttributes = wxRichTextCtrl::GetDefaultAttributes();
    return *themeAttributes;
}

void TextPanel::showOnFormatBar(const wxRichTextAttr& style)
{
    formatBarStyle = style;
    if (formatBar)
        formatBar->setFont(style.GetFont(), style.GetTextColour(), 0);
}

void TextPanel::hideFormatBar()
{
    if (formatBar && formatBar->IsShown())
        formatBar->Hide();
}

wxRichTextAttr TextPanel::basicCharacterStyle() const
{
    wxRichTextAttr style;
    wxFont font = textToFont(setting(keys::TEXTPANEL_BASIC_FONT));
    if (!font.IsOk())
        font = textToFont("Arial:12:0:0:0");
    style.SetFont(font);
    style.SetTextColour(textToColour(setting(keys::TEXTPANEL_BASIC_COLOUR)));
    return style;
}

void TextPanel::restoreBasicStyle()
{
    SetBasicStyle(basicStyleForText());
    GetBuffer().Invalidate(wxRICHTEXT_ALL);
}

wxRichTextAttr TextPanel::basicStyleForText()
{
    const wxRichTextAttr character = basicCharacterStyle();
    wxRichTextAttr style = GetBuffer().GetBasicStyle();
    style.Apply(character);
    // The left margin holds the margin band with the paragraph numbers.
    wxTextAttrDimensions& margins = style.GetTextBoxAttr().GetMargins();
    margins.GetLeft().SetValue(50, wxTEXT_ATTR_UNITS_PIXELS);
    margins.GetRight().SetValue(kTextMargin, wxTEXT_ATTR_UNITS_PIXELS);
    margins.GetTop().SetValue(kTextMargin, wxTEXT_ATTR_UNITS_PIXELS);
    margins.GetBottom().SetValue(kTextMargin, wxTEXT_ATTR_UNITS_PIXELS);
    return style;
}

int TextPanel::heightForLines(int lines)
{
    // The layout gives a line of one font the font's character height.
    wxClientDC dc(this);
    dc.SetFont(GetBuffer().GetFontTable().FindFont(GetBasicStyle()));
    return GetSize().y - GetClientSize().y + kTextMargin + lines * dc.GetCharHeight();
}

int TextPanel::leastHeight()
{
    // A scroll bar squeezed below the toolkit's least height reports a
    // critical on every layout.
    int scrollBarLeast = 0;
    if (GtkRange* bar = m_scrollBar[ScrollDir_Vert])
        gtk_widget_get_preferred_height(GTK_WIDGET(bar), &scrollBarLeast, nullptr);
    return std::max(heightForLines(1), scrollBarLeast);
}

// ---- Insertion ----

int TextPanel::addTimeStamp(long ms, bool spaces)
{
    if (isSynchro() || jobRunning())
        return 0;
    if (ms < 0)
        ms = getCurTime();
    const wxString stamp = stampText(ms, setting(keys::TIMESTAMP_FORMAT), settingIsOn(keys::OFFSET),
                                     settingNumber(keys::OFFSET_TIME));
    addText(stamp, textToFont(setting(keys::TIMESTAMP_FONT)),
            textToColour(setting(keys::TIMESTAMP_COLOUR)), spaces);
    return static_cast<int>(stamp.length());
}

void TextPanel::addTimeArea(long startMs, long endMs)
{
    if (isSynchro() || jobRunning() || startMs < 0 || endMs < 0)
        return;
    const wxString pattern = setting(keys::TIMESTAMP_FORMAT);
    const bool offsetOn = settingIsOn(keys::OFFSET);
    const long offset = settingNumber(keys::OFFSET_TIME);
    const wxFont font = textToFont(setting(keys::TIMESTAMP_FONT));
    const wxColour colour = textToColour(setting(keys::TIMESTAMP_COLOUR));
    const wxRichTextAttr typing = GetDefaultStyleEx();
    BeginBatchUndo("time area");
    addText(stampText(startMs, pattern, offsetOn, offset), font, colour, false);
    const long between = GetCaretPosition();
    addText(stampText(endMs, pattern, offsetOn, offset), font, colour, false);
    EndBatchUndo();
    SetCaretPosition(between, false);
    // Typed between the stamps: the caret's style from before them.
    SetDefaultStyle(typing);
}

void TextPanel::addText(wxString text, wxFont font, wxColour colour, bool spaces)
{
    if (jobRunning())
        return;
    if (text.empty()) {
        ShowPosition(GetCaretPosition());
        return;
    }
    dropSelection();
    std::vector<StyledText> runs;
    if (autoTextRuns(text, font, colour, spaces, runs)) {
        // Stamps, labels and most auto-texts: one edit, laid out once. The
        // caret's paragraph it notes serves the lookups up to the paint.
        NearbyParagraph nearby(GetBuffer(), GetCaretPosition() + 1);
        writeStyledText(runs, nearby);
        showCaret();
        paintEditNow();
        return;
    }
    const AutoTextPlan plan =
        planAutoText(text, stampText(getCurTime(), setting(keys::TIMESTAMP_FORMAT), false, 0));
    const bool ownStyle = font.IsOk();
    // One undo step takes the whole insertion back.
    BeginBatchUndo("insert");
    if (spaces)
        WriteText(" ");
    if (ownStyle) {
        BeginFont(font);
        BeginTextColour(colour.IsOk() ? colour : *wxBLACK);
    }
    for (const AutoTextPiece& piece : plan.pieces) {
        switch (piece.kind) {
        case AutoTextPiece::Text: WriteText(piece.text); break;
        case AutoTextPiece::Paragraph: Newline(); break;
        case AutoTextPiece::LineBreak: LineBreak(); break;
        case AutoTextPiece::Enter: enterSequence(false, false); break;
        }
    }
    if (ownStyle) {
        EndStyle();
        EndStyle();
    }
    if (spaces)
        WriteText(" ");
    if (plan.trailingBlanks > 0)
        WriteText(wxString(' ', plan.trailingBlanks));
    EndBatchUndo();
    showCaret();
}

bool TextPanel::autoTextRuns(const wxString& text, const wxFont& font, const wxColour& colour, bool spaces,
                             std::vector<StyledText>& runs)
{
    const AutoTextPlan plan =
        planAutoText(text, stampText(getCurTime(), setting(keys::TIMESTAMP_FORMAT), false, 0));
    const bool textOnly = std::all_of(plan.pieces.begin(), plan.pieces.end(), [](const AutoTextPiece& p) {
        return p.kind == AutoTextPiece::Text;
    });
    if (!textOnly)
        return false;
    wxString body;
    for (const AutoTextPiece& piece : plan.pieces)
        body += piece.text;
    wxRichTextAttr caret = GetDefaultStyleEx();
    caret.GetTextBoxAttr().Reset();
    wxRichTextAttr own = caret;
    if (font.IsOk()) {
        own.SetFont(font);
        own.SetTextColour(colour.IsOk() ? colour : *wxBLACK);
    }
    if (spaces)
        runs.push_back({" ", caret});
    runs.push_back({body, own});
    wxString after = spaces ? " " : "";
    after += wxString(' ', plan.trailingBlanks);
    runs.push_back({after, caret});
    return true;
}

std::vector<TextPanel::StyledText> TextPanel::stampRuns(bool spaces)
{
    std::vector<StyledText> runs;
    if (isSynchro())
        return runs;
    const wxString stamp = stampText(getCurTime(), setting(keys::TIMESTAMP_FORMAT), settingIsOn(keys::OFFSET),
                                     settingNumber(keys::OFFSET_TIME));
    autoTextRuns(stamp, textToFont(setting(keys::TIMESTAMP_FONT)), textToColour(setting(keys::TIMESTAMP_COLOUR)),
                 spaces, runs);
    return runs;
}

void TextPanel::writeStyledText(const std::vector<StyledText>& runs, NearbyParagraph& nearby)
{
    InsertionPiece piece{wxRichTextAttr(), wxRichTextAttr()};
    for (const StyledText& run : runs)
        piece.addText(run.text, run.style);
    writePiece(piece, nearby);
}

void TextPanel::writePiece(InsertionPiece& piece, NearbyParagraph& nearby)
{
    const long length = piece.length();
    if (length == 0)
        return;
    const wxRichTextParagraphLayoutBox& fragment = piece.fragment();
    const long at = GetCaretPosition() + 1;
    // What is typed next keeps the caret's style, not that of an inserted
    // stamp, label or auto-text.
    const wxRichTextAttr typing = GetDefaultStyleEx();
    editInPlace([&] {
        if (writeInPlace(fragment, length, typing, nearby))
            return;
        // Frozen, the toolkit leaves out its notes for a repaint after the
        // insertion (searches of the paragraph list from its start); the
        // editor repaints the edited lines itself.
        Freeze();
        GetFocusObject()->InsertParagraphsWithUndo(&GetBuffer(), at, fragment, this, 0);
        SetCaretPosition(at + length - 1);
        SetDefaultStyle(typing);
        Thaw();
        PositionCaret();
    });
}

bool TextPanel::writeInPlace(const wxRichTextParagraphLayoutBox& fragment, long length, const wxRichTextAttr& typing,
                             NearbyParagraph& nearby)
{
    if (IsFrozen())
        return false;
    const long at = GetCaretPosition() + 1;
    const bool markHeld = numberMarkHolds();
    const long markStart = markHeld ? numberMark.node->GetData()->GetRange().GetStart() : -1;
    const wxRichTextObjectList::compatibility_iterator written = insertFragmentInPlace(*this, fragment);
    if (!written)
        return false;
    SetCaretPosition(at + length - 1);
    // The caret stands in the fragment's last paragraph.
    auto caretNode = written;
    while (caretNode->GetNext() && !caretNode->GetData()->GetRange().Contains(at + length))
        caretNode = caretNode->GetNext();
    nearby.note(caretNode);
    // From here on as the toolkit goes on after its insertion: the edit's
    // events, layout and caret. The edit's repaint is editInPlace's.
    wxTextEntryBase::SendTextUpdatedEvent(this);
    wxRichTextEvent inserted(wxEVT_RICHTEXT_CONTENT_INSERTED, GetId());
    inserted.SetEventObject(this);
    inserted.SetRange(wxRichTextRange(at, at + fragment.GetOwnRange().GetEnd() - 1));
    inserted.SetPosition(at);
    inserted.SetContainer(&GetBuffer());
    GetBuffer().SendEvent(inserted);
    // Paragraphs added at or after the one the margin's numbering counts
    // on from change no number before it.
    if (markHeld && written->GetData()->GetRange().GetStart() >= markStart) {
        numberMark.edits = edits;
        numberMark.paragraphs = GetBuffer().GetChildren().GetCount();
        numberMark.length = GetBuffer().GetOwnRange().GetEnd();
    }
    SetDefaultStyle(typing);
    LayoutContent();
    PositionCaret();
    return true;
}

wxRect TextPanel::caretParagraphArea()
{
    wxRichTextParagraph* paragraph = paragraphAt(GetBuffer(), std::max(0L, GetCaretPosition()), true);
    if (!paragraph)
        return wxRect();
    const wxRect area = paragraph->GetRect();
    return wxRect(GetPhysicalPoint(area.GetPosition()), area.GetSize());
}

bool TextPanel::caretLineArea(wxRect& area) const
{
    // The line's own rectangle: the caret's x would cost a measure of the text.
    wxRichTextLine* line = visibleLineForCaret(*this, GetCaretPosition());
    if (!line)
        return false;
    area = wxRect(GetPhysicalPoint(line->GetAbsolutePosition()), line->GetSize());
    return true;
}

int TextPanel::caretLineTop() const
{
    wxRect line;
    return caretLineArea(line) ? line.y : 0;
}

int TextPanel::caretLineHeight() const
{
    wxRect line;
    return caretLineArea(line) ? line.height : 0;
}

void TextPanel::editInPlace(const std::function<void()>& edit)
{
    // Within another such edit, the outer one repaints.
    if (IsFrozen() || narrowRefresh) {
        edit();
        return;
    }
    keyCame();
    const wxRect before = caretParagraphArea();
    const int lineBefore = caretLineTop();
    const Numbering numberingBefore = numberingAtCaret();
    // Marked for layout before the edit: the toolkit then leaves out its
    // own notes for a narrow repaint (lookups from the start of the text),
    // as the editor repaints the edited lines itself.
    if (GetCaretPosition() >= 0)
        GetBuffer().DoInvalidate(wxRichTextRange(GetCaretPosition(), GetCaretPosition()));
    narrowRefresh = true;
    wholeRefresh = false;
    edit();
    narrowRefresh = false;
    if (wholeRefresh || before.IsEmpty()) {
        Refresh(false);
        return;
    }
    const wxRect after = caretParagraphArea();
    const wxSize client = GetClientSize();
    // From the caret's line down: the lines above it stand as they were,
    // unless the paragraph itself moved.
    const bool moved = after.y != before.y || after.height != before.height;
    int top = std::min(lineBefore, caretLineTop());
    if (after.y != before.y)
        top = std::min({top, after.y, before.y});
    // Glyphs reach out of their line's box (descenders into the line below,
    // accents into the line above): a repaint that began or ended at a
    // line's edge would wipe what hangs over it.
    const int overhang = caretLineHeight() / 2;
    top = std::max(0, top - overhang);
    const int bottom = moved ? client.y : std::min(client.y, after.GetBottom() + 1 + overhang);
    if (bottom > top)
        RefreshRect(wxRect(0, top, client.x, bottom - top), false);
    // A character in an empty paragraph numbers every paragraph below anew.
    renumberAfterEdit(numberingBefore);
}

void TextPanel::toolkitEdit(const std::function<void()>& edit)
{
    const long lengthBefore = GetLastPosition();
    const Numbering numberingBefore = numberingAtCaret();
    edit();
    // Keys that only move the caret number nothing anew.
    if (GetLastPosition() != lengthBefore)
        renumberAfterEdit(numberingBefore);
}

void TextPanel::paintEditNow()
{
    if (!IsFrozen() && IsShownOnScreen())
        Update();
    // The key is handled: the pause before the next one counts from here,
    // not from its start, so a slow key is no pause.
    keyCame();
}

void TextPanel::insertOnParaEnd()
{
    if (settingIsOn(keys::TIMESTAMP_ON_PARAEND))
        addTimeStamp(-1, true);
    if (settingIsOn(keys::NEWLINE_ON_PARAEND))
        Newline();
}

void TextPanel::insertOnParaStart()
{
    if (settingIsOn(keys::TIMESTAMP_ON_PARASTART))
        addTimeStamp(-1, true);
}

void TextPanel::insertSpeaker()
{
    if (!settingIsOn(keys::SPEAKERCHANGE))
        return;
    const SpeakerKeys& speaker = speakerKeys(speakerToggle);
    addText(setting(speaker.text), textToFont(setting(speaker.font)),
            textToColour(setting(speaker.colour)), false);
    speakerToggle = nextSpeakerToggle(speakerToggle);
}

bool TextPanel::enterPiece(bool alt, InsertionPiece& piece)
{
    auto add = [&piece](const std::vector<StyledText>& runs) {
        for (const StyledText& run : runs)
            piece.addText(run.text, run.style);
    };
    if (!alt && settingIsOn(keys::TIMESTAMP_ON_PARAEND))
        add(stampRuns(true));
    if (!alt && settingIsOn(keys::NEWLINE_ON_PARAEND))
        piece.addParagraph();
    piece.addParagraph();
    if (alt)
        return true;
    if (settingIsOn(keys::SPEAKERCHANGE)) {
        const SpeakerKeys& speaker = speakerKeys(speakerToggle);
        std::vector<StyledText> label;
        if (!autoTextRuns(setting(speaker.text), textToFont(setting(speaker.font)),
                          textToColour(setting(speaker.colour)), false, label))
            return false;
        add(label);
    }
    if (settingIsOn(keys::TIMESTAMP_ON_PARASTART))
        add(stampRuns(true));
    return true;
}

void TextPanel::enterEditByEdit(bool alt)
{
    editInPlace([&] {
        // Frozen, the edits are laid out (and the caret placed) once at the
        // end, not after each of them.
        Freeze();
        BeginBatchUndo("new paragraph");
        if (!alt)
            insertOnParaEnd();
        Newline();
        if (!alt) {
            insertSpeaker();
            insertOnParaStart();
        }
        EndBatchUndo();
        Thaw();
        PositionCaret();
    });
}

void TextPanel::enterSequence(bool alt, bool fromKey)
{
    if (jobRunning())
        return;
    dropSelection();
    endLabelStyleAtCaret();
    // The caret's paragraph, noted for the lookups up to the paint (the
    // insertion notes the new caret paragraph).
    NearbyParagraph nearby(GetBuffer(), GetCaretPosition() + 1);
    // The paragraphs take the style of the one the caret splits with the
    // typing style over it, as a typed paragraph break gives them.
    const wxRichTextParagraph* split = paragraphAt(GetBuffer(), GetCaretPosition(), true);
    wxRichTextAttr paragraphStyle = split ? split->GetAttributes() : wxRichTextAttr();
    wxRichTextAttr caretStyle = GetDefaultStyleEx();
    caretStyle.GetTextBoxAttr().Reset();
    paragraphStyle.Apply(caretStyle);
    InsertionPiece piece{paragraphStyle, caretStyle};
    if (enterPiece(alt, piece)) {
        // All of it as one insertion: the toolkit walks the text once, and
        // no input can come between its parts.
        BeginBatchUndo("new paragraph");
        writePiece(piece, nearby);
        EndBatchUndo();
        if (!alt && settingIsOn(keys::SPEAKERCHANGE))
            speakerToggle = nextSpeakerToggle(speakerToggle);
    } else {
        enterEditByEdit(alt);
    }
    SetFocus();
    if (fromKey) {
        showCaret();
        paintEditNow();
    }
}

void TextPanel::dropSelection()
{
    // Insertions go in at the caret and keep the selected text; a selection
    // left standing would afterwards cover other characters than the user
    // chose, and the next typed key would replace those.
    if (HasSelection())
        SelectNone();
}

void TextPanel::showCaret()
{
    // A frozen text is laid out when thawed; the caret is shown after.
    if (IsFrozen())
        return;
    wxRect line;
    if (!caretLineArea(line))
        return;
    // A caret below the window (an Enter on the last line) goes straight to
    // the middle, where keepCaretAwayFromBottom would put it next: the
    // toolkit's scroll into view looks the line up from the start of the
    // text, twice.
    if (line.GetBottom() >= GetClientSize().y && line.y >= 0 && scrollLineToMiddle(line))
        return;
    // The toolkit scrolls even when the caret is in view, and every scroll
    // repaints the whole window.
    if (line.y < 0 || line.GetBottom() >= GetClientSize().y)
        ShowPosition(GetCaretPosition() + 1);
    keepCaretAwayFromBottom();
}

void TextPanel::keepCaretAwayFromBottom()
{
    if (IsFrozen())
        return;
    wxRect line;
    if (!caretLineArea(line) || line.height <= 0)
        return;
    const int height = GetClientSize().y;
    if (line.y + 2 * line.height <= height || line.y >= height)
        return;
    scrollLineToMiddle(line);
}

bool TextPanel::scrollLineToMiddle(const wxRect& line)
{
    const int height = GetClientSize().y;
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (line.height <= 0 || height < 4 * line.height || unitY <= 0)
        return false;
    // At the end of the text there is nothing further to scroll to.
    const int lastStart = std::max(0, (GetVirtualSize().y - height) / unitY);
    const int logicalTop = line.y + GetViewStart().y * unitY;
    const int wanted = std::min(lastStart, std::max(0, (logicalTop - height / 2) / unitY));
    if (wanted > GetViewStart().y)
        Scroll(-1, wanted);
    return logicalTop + line.height <= GetViewStart().y * unitY + height;
}

bool TextPanel::LayoutContent(bool onlyVisibleRect)
{
    // Every layout goes through the layout context, which asks the display
    // for its pixels per inch once: the toolkit lays out with a window
    // context, which asks the X server for every paragraph (seconds for a
    // long transcript, on every change of width). The toolkit merges the
    // runs of the whole text before every layout; after an edit only the
    // edited paragraphs can hold runs to merge, and after a change of width
    // none.
    const bool dirty = GetBuffer().IsDirty();
    const bool merge = dirty && !widthOnly;
    widthOnly = false;
    if (!onlyVisibleRect && !dirty)
        return true;
    wxRect space(GetUnscaledSize(GetClientSize()));
    space.width = std::max(space.width, 10);
    space.height = std::max(space.height, 10);
    int flags = wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT;
    if (onlyVisibleRect) {
        // The visible part only (while the window is sized); the toolkit
        // lays out the rest once the window has been idle for a moment.
        flags |= wxRICHTEXT_LAYOUT_SPECIFIED_RECT;
        space.SetPosition(GetUnscaledPoint(GetLogicalPoint(wxPoint(0, 0))));
    }
    // An edit of a few paragraphs: those alone.
    if (merge && !onlyVisibleRect && layoutEditedParagraphs())
        return true;
    // Each ask for the range to lay out walks the paragraphs twice.
    const wxRichTextRange invalidParagraphs = GetBuffer().GetInvalidRange(true);
    const wxRichTextRange laidOut = onlyVisibleRect ? wxRICHTEXT_NONE : invalidParagraphs;
    // What a whole layout or a new width measures comes again at the next
    // width; what an edit measures is gone with the next key.
    measures.keepNewTexts(!merge || laidOut == wxRICHTEXT_ALL);
    LayoutDC dc(this, &measures);
    PrepareDC(dc);
    dc.SetFont(GetFont());
    dc.SetUserScale(GetScale(), GetScale());
    wxRichTextDrawingContext context(&GetBuffer());
    if (merge) {
        wxRichTextRange invalid = invalidParagraphs;
        if (invalid.GetStart() < 0)
            invalid = wxRICHTEXT_ALL;
        GetBuffer().Defragment(context, invalid);
        GetBuffer().UpdateRanges();
    }
    DoLayoutBuffer(GetBuffer(), dc, context, space, space, flags);
    // The buffer's layout leaves nothing to lay out; the buffer's own way to
    // say so walks every run of the text.
    if (GetBuffer().IsDirty())
        GetBuffer().Invalidate(wxRICHTEXT_NONE);
    if (!onlyVisibleRect)
        noteSizeBeyondLast();
    if (!onlyVisibleRect) {
        if (laidOut == wxRICHTEXT_ALL)
            layoutWidth = GetUnscaledSize(GetClientSize()).x;
        if (laidOut != wxRICHTEXT_NONE)
            forgetStale(laidOut);
    }
    dc.SetUserScale(1.0, 1.0);
    if (!IsFrozen() && !onlyVisibleRect)
        SetupScrollbars();
    return true;
}

void TextPanel::PositionCaret(wxRichTextParagraphLayoutBox* container)
{
    if (!container)
        container = GetFocusObject();
    wxCaret* caret = GetCaret();
    wxRichTextParagraph* paragraph = paragraphAt(*container, GetCaretPosition(), true);
    if (!caret || !paragraph || container != &GetBuffer()) {
        wxRichTextCtrl::PositionCaret(container);
        return;
    }
    wxClientDC dc(this);
    PrepareDC(dc);
    dc.SetUserScale(GetScale(), GetScale());
    dc.SetFont(GetFont());
    wxRichTextDrawingContext context(&GetBuffer());
    wxPoint at;
    int height = 0;
    // Left where it stands, the caret would go on blinking at its old place.
    if (!caretPlaceIn(*paragraph, dc, context, at, height)) {
        wxRichTextCtrl::PositionCaret(container);
        return;
    }
    if (height == 0)
        height = dc.GetCharHeight();
    // From here on as the toolkit places it: kept out of the margins.
    wxPoint point = GetPhysicalPoint(GetScaledPoint(at));
    wxSize size = GetScaledSize(wxSize(wxRICHTEXT_DEFAULT_CARET_WIDTH, height));
    if (caret->GetPosition() == point && caret->GetSize() == size)
        return;
    caret->Hide();
    if (caret->GetSize() != size)
        caret->SetSize(size);
    const int top = GetBuffer().GetTopMargin();
    const int bottom = GetClientSize().y - GetBuffer().GetBottomMargin();
    if (point.y + size.y <= top || point.y >= bottom) {
        point = wxPoint(-200, -200);
    } else if (point.y < top && point.y + size.y > top) {
        size.y -= top - point.y;
        if (size.y > 0) {
            point.y = top;
            caret->SetSize(size);
        }
    } else if (point.y < bottom && point.y + size.y > bottom) {
        size.y = bottom - point.y;
        caret->SetSize(size);
    }
    caret->Move(point);
    caret->Show();
}

bool TextPanel::caretPlaceIn(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context,
                             wxPoint& at, int& height)
{
    // The caret stands in the paragraph that holds the character after it.
    // Before its first character, the character before the caret is the
    // previous paragraph's end, which this paragraph's search does not find.
    const long position = GetCaretPosition();
    if (position + 1 == paragraph.GetRange().GetStart()) {
        const wxRichTextLineVector& lines = paragraph.GetLines();
        if (lines.empty())
            return false;
        at = lines.front()->GetAbsolutePosition();
        height = lines.front()->GetSize().y;
        return true;
    }
    return paragraph.FindPosition(dc, context, position, at, &height, GetCaretAtLineStart());
}

bool TextPanel::ScrollIntoView(long position, int keyCode)
{
    const bool pageKey = keyCode == WXK_PAGEUP || keyCode == WXK_PAGEDOWN || keyCode == WXK_NUMPAD_PAGEUP ||
                         keyCode == WXK_NUMPAD_PAGEDOWN;
    wxRichTextLine* line = visibleLineForCaret(*this, position);
    if (!pageKey && line && GetFocusObject() == &GetBuffer()) {
        const wxRect area(GetPhysicalPoint(GetScaledPoint(line->GetAbsolutePosition())),
                          GetScaledSize(line->GetSize()));
        if (area.y >= GetBuffer().GetTopMargin() &&
            area.GetBottom() < GetClientSize().y - GetBuffer().GetBottomMargin()) {
            PositionCaret();
            return false;
        }
        // A line partly in a margin: what the toolkit answered for the same
        // line, view and window the last time it answers again.
        // Its width grows with every key and does not count.
        const ScrollAsked asked{area.y, area.height, GetViewStart().y, GetClientSize(), GetVirtualSize().y, keyCode};
        if (asked == leftInPlace) {
            PositionCaret();
            return false;
        }
        const bool scrolled = wxRichTextCtrl::ScrollIntoView(position, keyCode);
        leftInPlace = !scrolled && GetViewStart().y == asked.viewStart ? asked : ScrollAsked();
        return scrolled;
    }
    return wxRichTextCtrl::ScrollIntoView(position, keyCode);
}

void TextPanel::OnIdle(wxIdleEvent& event)
{
    // The paragraphs still laid out for an earlier width, a share at a
    // time: a key waits at most for one share.
    if (!staleParagraphs.empty() && !IsFrozen() && !jobRunning() && keysPaused() && layoutShare(15))
        event.RequestMore();
    if (!jobRunning())
        typingHistory.bound();
    // The editor lays out a new width itself (see OnSize).
    SetFullLayoutRequired(false);
    wxRichTextCtrl::OnIdle(event);
    // Handled: the toolkit's own entry for the event would run it twice.
    event.Skip(false);
}

wxSize TextPanel::GetDPI() const
{
    if (dpi == wxDefaultSize)
        dpi = wxRichTextCtrl::GetDPI();
    return dpi;
}

void TextPanel::SetupScrollbars(bool atTop, bool fromOnPaint)
{
    wxUnusedVar(fromOnPaint);
    if (IsFrozen())
        return;
    // The text may scroll on by half a window beyond its end, so that the
    // caret can stand in the middle also while the text grows at its end.
    const int unit = 5;
    const int client = GetClientSize().y;
    const int textHeight = static_cast<int>(
        0.5 + GetScale() * (GetBuffer().GetCachedSize().y + GetBuffer().GetTopMargin()));
    const int height = GetBuffer().IsEmpty() || textHeight <= client ? textHeight : textHeight + client / 2;
    const int units = (height + unit - 1) / unit;
    const int lastStart = std::max(0, (units * unit - client + unit - 1) / unit);
    const wxPoint start = GetViewStart();
    const int newStart = atTop ? 0 : std::min(lastStart, start.y);
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY == unit && GetVirtualSize().y == units * unit && newStart == start.y)
        return;
    // A new height alone changes only the scroll bar: the control would
    // repaint the whole window for it.
    scrollbarsOnly = true;
    SetScrollbars(0, unit, 0, units, 0, newStart, true);
    scrollbarsOnly = false;
    if (GetViewStart() != start)
        Refresh(false);
}

void TextPanel::Refresh(bool eraseBackground, const wxRect* rect)
{
    if (scrollbarsOnly)
        return;
    if (narrowRefresh) {
        // The edit's own area follows once it is done; only a repaint of
        // everything (a scroll) stands.
        wholeRefresh = wholeRefresh || !rect;
        return;
    }
    // A selection that reaches beyond the window makes the control ask for
    // an area of negative height; GTK refuses such an area.
    if (rect && (rect->width < 0 || rect->height < 0))
        rect = nullptr;
    wxRichTextCtrl::Refresh(eraseBackground, rect);
}

void TextPanel::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    wxUnusedVar(dx);
    wxUnusedVar(dy);
    Refresh(false, rect);
}

void TextPanel::speakerFromParagraph()
{
    wxRichTextParagraph* paragraph = GetBuffer().GetParagraphAtPosition(GetCaretPosition(), true);
    if (!paragraph)
        return;
    const wxString label1 = setting(keys::SPEAKER01_TEXT);
    const wxString label2 = setting(keys::SPEAKER02_TEXT);
    const long start = paragraph->GetRange().GetStart();
    const long length = speakerHeadLength(label1, label2);
    const wxString head = GetBuffer().GetTextForRange(wxRichTextRange(start, start + length));
    speakerToggle = speakerToggleAfterClick(head, label1, label2, speakerToggle);
}

void TextPanel::paintBackground(wxDC& dc, const wxRect& area)
{
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(area);
    // The buffer draws in unscrolled coordinates.
    const wxPoint origin = dc.GetDeviceOrigin();
    const wxPoint scrolled = CalcUnscrolledPosition(wxPoint(0, 0));
    dc.SetDeviceOrigin(origin.x - scrolled.x, origin.y - scrolled.y);
    wxRect visible(area);
    visible.Offset(scrolled);
    wxRichTextDrawingContext context(&GetBuffer());
    GetBuffer().Draw(dc, context, GetBuffer().GetOwnRange(), GetSelection(), visible, 0, 0);
    dc.SetDeviceOrigin(origin.x, origin.y);
}

// ---- Files ----

bool TextPanel::writeFile(const wxString& path, bool withTimeStamps, wxString* error)
{
    return document->writeFile(path, withTimeStamps, error);
}

bool TextPanel::readFile(const wxString& path)
{
    wxRichTextFileHandler* handler =
        wxRichTextBuffer::FindHandlerFilenameOrType(path, wxRICHTEXT_TYPE_ANY);
    if (!handler || !handler->CanLoad())
        return false;
    wxBusyCursor busy;
    // Read into a buffer of its own first: a file that cannot be read leaves
    // the open transcript as it is.
    wxRichTextBuffer read;
    read.SetBasicStyle(GetBuffer().GetBasicStyle());
    if (!handler->LoadFile(&read, path))
        return false;
    takeLoadedText(read, 0);
    return true;
}
