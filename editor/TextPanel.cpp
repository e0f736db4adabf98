#include "editor/TextPanel.h"

#include "app/Ids.h"
#include "app/LoadingTimer.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "app/Util.h"
#include "controls/MirelAutoToolTip.h"
#include "editor/FileHandlers.h"
#include "editor/RTFHandler.h"
#include "editor/TextCtrlPanel.h"
#include "editor/TranscriptRules.h"
#include "editor/rtfDlg.h"

#include <wx/log.h>

wxBEGIN_EVENT_TABLE(TextPanel, wxRichTextCtrl)
    EVT_PAINT(TextPanel::OnPaint)
    EVT_CHAR(TextPanel::OnChar)
    EVT_KEY_DOWN(TextPanel::OnKey)
    EVT_KEY_UP(TextPanel::OnKeyUp)
    EVT_LEFT_UP(TextPanel::OnLeftUp)
    EVT_LEFT_DOWN(TextPanel::OnLeftDown)
    EVT_TIMER(ID_AUTOSAVE_TIMER, TextPanel::OnAutosave)
    EVT_COMMAND(ID_EDITOR_WORKER, MIREL_EVT_MESSAGE, TextPanel::OnThreadUpdate)
    EVT_CLOSE(TextPanel::OnClose)
    EVT_MOUSEWHEEL(TextPanel::OnWheel)
    EVT_SIZE(TextPanel::OnSize)
    EVT_CONTEXT_MENU(TextPanel::OnContextMenu)
wxEND_EVENT_TABLE()

namespace {

wxString setting(const wxString& key)
{
    return mainPrefs ? mainPrefs->GetPref(key) : wxString();
}

bool settingIsOn(const wxString& key)
{
    return settingOn(setting(key));
}

}  // namespace

TextPanel::TextPanel(wxPanel* parent)
    : wxRichTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                     wxBORDER_NONE | wxWANTS_CHARS)
{
    SetFocus();
    loader = new Loader(this);
    toolTip = new MirelAutoToolTip(this);
    rtfHandler = installFileHandlers();

    formatBar = new TextCtrlPanel(this, ID_FORMAT_BAR, wxNullColour, false);
    Bind(MIREL_EVT_MESSAGE, &TextPanel::onFontChange, this, ID_FORMAT_BAR);
    Bind(MIREL_EVT_MESSAGE, &TextPanel::RTFDlgHide, this, ID_RTF_DIALOG);
    for (int id : {ID_COPY, ID_CUT, ID_PASTE})
        Bind(wxEVT_BUTTON, &TextPanel::OnTextCommand, this, id);
    formatBar->Hide();
    wxCommandEvent initial(MIREL_EVT_MESSAGE, ID_FORMAT_BAR);
    onFontChange(initial);

    restoreBasicStyle();
    typingStyle = basicCharacterStyle();
    typingStyleSet = true;
    typingStylePos = GetCaretPosition();
    formatBar->setFont(typingStyle.GetFont(), typingStyle.GetTextColour(), 0);

    rtfQuestion = new rtfDlg(this, languagePrefs ? languagePrefs->GetPref("SAVE_OPT_TITLE")
                                                 : wxString("Save transcript"));
}

TextPanel::~TextPanel()
{
    if (GetThread() && GetThread()->IsRunning())
        GetThread()->Wait();
    delete formatBar;
    formatBar = nullptr;
    delete rtfQuestion;
    rtfQuestion = nullptr;
    removeFileHandlers();
    delete loader;
}

wxRichTextAttr TextPanel::basicCharacterStyle() const
{
    wxRichTextAttr style;
    wxFont font = textToFont(setting("TEXTPANEL_BASIC_FONT"));
    if (!font.IsOk())
        font = textToFont("Arial:12:0:0:0");
    style.SetFont(font);
    style.SetTextColour(textToColour(setting("TEXTPANEL_BASIC_COLOUR")));
    return style;
}

void TextPanel::restoreBasicStyle()
{
    const wxRichTextAttr character = basicCharacterStyle();
    wxRichTextAttr style = GetBuffer().GetBasicStyle();
    style.Apply(character);
    // The left margin holds the margin band with the paragraph numbers.
    wxTextAttrDimensions& margins = style.GetTextBoxAttr().GetMargins();
    margins.GetLeft().SetValue(50, wxTEXT_ATTR_UNITS_PIXELS);
    margins.GetRight().SetValue(10, wxTEXT_ATTR_UNITS_PIXELS);
    margins.GetTop().SetValue(10, wxTEXT_ATTR_UNITS_PIXELS);
    margins.GetBottom().SetValue(10, wxTEXT_ATTR_UNITS_PIXELS);
    SetBasicStyle(style);
    GetBuffer().Invalidate(wxRICHTEXT_ALL);
}

// ---- Insertion ----

int TextPanel::addTimeStamp(long ms, bool spaces)
{
    if (synchro || jobRunning())
        return 0;
    if (ms < 0)
        ms = curTime;
    const wxString stamp = stampText(ms, setting("TIMESTAMP_FORMAT"), settingIsOn("OFFSET"),
                                     settingNumber(setting("OFFSET_TIME")));
    addText(stamp, textToFont(setting("TIMESTAMP_FONT")),
            textToColour(setting("TIMESTAMP_COLOUR")), spaces);
    return static_cast<int>(stamp.length());
}

void TextPanel::addTimeArea(long startMs, long endMs)
{
    if (synchro || jobRunning() || startMs < 0 || endMs < 0)
        return;
    const wxString pattern = setting("TIMESTAMP_FORMAT");
    const bool offsetOn = settingIsOn("OFFSET");
    const long offset = settingNumber(setting("OFFSET_TIME"));
    const wxFont font = textToFont(setting("TIMESTAMP_FONT"));
    const wxColour colour = textToColour(setting("TIMESTAMP_COLOUR"));
    BeginBatchUndo("time area");
    addText(stampText(startMs, pattern, offsetOn, offset), font, colour, false);
    const long between = GetCaretPosition();
    addText(stampText(endMs, pattern, offsetOn, offset), font, colour, false);
    EndBatchUndo();
    SetCaretPosition(between, false);
    SetDefaultStyleToCursorStyle();
}

void TextPanel::addText(wxString text, wxFont font, wxColour colour, bool spaces)
{
    if (jobRunning())
        return;
    if (text.empty()) {
        ShowPosition(GetCaretPosition());
        return;
    }
    const AutoTextPlan plan =
        planAutoText(text, stampText(curTime, setting("TIMESTAMP_FORMAT"), false, 0));
    // One undo step takes the whole insertion back.
    BeginBatchUndo("insert");
    if (spaces)
        WriteText(" ");
    const bool ownStyle = font.IsOk();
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
    ShowPosition(GetCaretPosition());
}

void TextPanel::insertOnParaEnd()
{
    if (settingIsOn("TIMESTAMP_ON_PARAEND"))
        addTimeStamp(-1, true);
    if (settingIsOn("NEWLINE_ON_PARAEND"))
        Newline();
}

void TextPanel::insertOnParaStart()
{
    if (settingIsOn("TIMESTAMP_ON_PARASTART"))
        addTimeStamp(-1, true);
}

void TextPanel::insertSpeaker()
{
    if (!settingIsOn("SPEAKERCHANGE"))
        return;
    const wxString prefix = speakerKeyPrefix(speakerToggle);
    addText(setting(prefix + "_TEXT"), textToFont(setting(prefix + "_FONT")),
            textToColour(setting(prefix + "_COLOUR")), false);
    speakerToggle = nextSpeakerToggle(speakerToggle);
}

void TextPanel::enterSequence(bool alt, bool fromKey)
{
    if (jobRunning())
        return;
    // The editor takes no input while the sequence writes.
    Enable(false);
    BeginBatchUndo("new paragraph");
    if (!alt)
        insertOnParaEnd();
    Newline();
    if (!alt) {
        insertSpeaker();
        insertOnParaStart();
    }
    EndBatchUndo();
    Enable(true);
    SetFocus();
    if (fromKey)
        ShowPosition(GetCaretPosition() + 1);
}

// ---- Clicks ----

bool TextPanel::isBelowText(const wxPoint& point) const
{
    const wxPoint logical = GetUnscaledPoint(GetLogicalPoint(point));
    const wxRichTextParagraph* last = wxDynamicCast(
        GetBuffer().GetChildren().IsEmpty() ? nullptr : GetBuffer().GetChildren().GetLast()->GetData(),
        wxRichTextParagraph);
    if (!last)
        return true;
    const wxRichTextLineVector& lines = last->GetLines();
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
    const wxString pattern = setting("TIMESTAMP_FORMAT");
    const TextWindow window = stampWindowAround(hit, static_cast<int>(pattern.length()));
    if (window.to <= window.from)
        return;
    const long time = clickedStampTime(GetRange(window.from, window.to), pattern,
                                       settingIsOn("OFFSET"), settingNumber(setting("OFFSET_TIME")));
    if (time < 0 || !GetParent())
        return;
    postMessage(GetParent()->GetEventHandler(), ID_TIMESTAMP_CLICK, "Timestamp clicked", time);
}

void TextPanel::speakerFromParagraph()
{
    wxRichTextParagraph* paragraph = GetBuffer().GetParagraphAtPosition(GetCaretPosition(), true);
    if (!paragraph)
        return;
    const wxString label1 = setting("SPEAKER01_TEXT");
    const wxString label2 = setting("SPEAKER02_TEXT");
    const long start = paragraph->GetRange().GetStart();
    const long length = speakerHeadLength(label1, label2);
    const wxString head = GetBuffer().GetTextForRange(wxRichTextRange(start, start + length));
    speakerToggle = speakerToggleAfterClick(head, label1, label2, speakerToggle);
}

// ---- Files ----

bool TextPanel::writeFile(const wxString& path, bool withTimeStamps, wxString* error)
{
    if (rtfHandler)
        rtfHandler->withTimeStamps = withTimeStamps;
    return saveBufferToFile(GetBuffer(), path, error);
}

bool TextPanel::readFile(const wxString& path)
{
    wxRichTextFileHandler* handler =
        wxRichTextBuffer::FindHandlerFilenameOrType(path, wxRICHTEXT_TYPE_ANY);
    if (!handler || !handler->CanLoad())
        return false;
    // Read into a buffer of its own first: a file that cannot be read leaves
    // the open transcript as it is.
    wxRichTextBuffer read;
    read.SetBasicStyle(GetBuffer().GetBasicStyle());
    if (!handler->LoadFile(&read, path))
        return false;
    SelectNone();
    GetBuffer().ResetAndClearCommands();
    GetBuffer().Copy(read);
    GetBuffer().SetRichTextCtrl(this);
    GetBuffer().SetFontScale(zoom);
    restoreBasicStyle();
    GetBuffer().UpdateRanges();
    GetBuffer().Invalidate(wxRICHTEXT_ALL);
    DiscardEdits();
    SetInsertionPoint(0);
    LayoutContent();
    Refresh(false);
    return true;
}
