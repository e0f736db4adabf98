// The editor's files: loading, saving, a new text, quitting and the
// autosave copies go through the transcript document; the editor empties
// its buffer and takes a loaded text up when the document asks.
#include "editor/TextPanel.h"

#include "app/LoadingTimer.h"
#include "app/PreferenceManager.h"
#include "app/Util.h"
#include "controls/MirelAutoToolTip.h"
#include "editor/RTFHandler.h"
#include "editor/TextCtrlPanel.h"
#include "editor/TranscriptMemory.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>

#include <malloc.h>

// ---- Through the document ----

bool TextPanel::load(wxString path, std::function<void()> whenRead)
{
    return document->load(path, std::move(whenRead));
}

bool TextPanel::save(wxString path)
{
    return document->save(path);
}

bool TextPanel::save(bool askName)
{
    return document->save(askName);
}

void TextPanel::newText()
{
    document->startNewText(false);
}

bool TextPanel::quit()
{
    const bool wasSynchro = isSynchro();
    setSynchro(false);
    if (document->startNewText(true))
        return true;
    setSynchro(wasSynchro);
    return false;
}

void TextPanel::autosave()
{
    document->autosave();
}

void TextPanel::mediaFileChange(wxString mediaPath)
{
    document->mediaFileChange(mediaPath);
}

bool TextPanel::extSupported(wxString extension)
{
    return TranscriptDocument::extSupported(extension);
}

// ---- What the document asks of the editor ----

void TextPanel::readFile(const wxString& path, TranscriptLoader::Done done)
{
    using Outcome = TranscriptLoader::Outcome;
    wxRichTextFileHandler* handler = wxRichTextBuffer::FindHandlerFilenameOrType(path, wxRICHTEXT_TYPE_ANY);
    if (!handler || !handler->CanLoad()) {
        done(Outcome::Unreadable, "no transcript type for this name");
        return;
    }
    // Even the least a file of this size needs is more than there is.
    const wxULongLong size = wxFileName::GetSize(path);
    const uint64_t budget = TranscriptMemory::budgetNow();
    const uint64_t least = TranscriptMemory::leastNeed(size == wxInvalidSize ? 0 : size.GetValue());
    if (least > budget) {
        done(Outcome::TooLarge, TranscriptMemory::tooLargeDetail(least, budget));
        return;
    }
    // The toolkit's XML reader is not for another thread; it reads here.
    const bool background = handler->GetName() != "XML" && size != wxInvalidSize &&
                            size.GetValue() >= TranscriptLoader::backgroundBytes;
    if (background) {
        transcriptLoader->start(path, handler, basicStyleForText(), std::move(done));
        return;
    }
    if (readFile(path)) {
        auto* rtfHandler = dynamic_cast<wxRichTextRTFHandler*>(handler);
        done(rtfHandler && rtfHandler->readEndedEarly ? Outcome::ReadCutShort : Outcome::Read, wxString());
    }
    else
        done(Outcome::Unreadable, "the file is no " + handler->GetName() + " document or is damaged");
}

void TextPanel::cancelLoad()
{
    transcriptLoader->cancel();
}

void TextPanel::makeRoomForLongText()
{
    // The editor shows the busy animation meanwhile; the old text's scroll
    // bar comes back when the load ends otherwise.
    const int client = std::max(GetClientSize().y, 10);
    SetScrollbars(0, 5, 0, client, 0, 0, true);
}

void TextPanel::takeLoadedText(wxRichTextBuffer& loaded, int laidOutWidth)
{
    // Laid out at the width the window has: the text stands as it is.
    const bool laidOut = laidOutWidth > 0 && laidOutWidth == GetUnscaledSize(GetClientSize()).x;
    forgetNumberMark();
    SelectNone();
    wxRichTextBuffer& buffer = GetBuffer();
    // The old text and its undo history go; the paragraphs move over as
    // they are, laid out or not (a copy would hold the text twice).
    buffer.ResetAndClearCommands();
    buffer.DeleteChildren();
    if (laidOut) {
        // The reset marks the whole text for a layout, which would lay the
        // laid-out text out once more: the empty buffer's layout clears it.
        wxRichTextDrawingContext context(&buffer);
        LayoutDC dc(this);
        const wxRect space(GetUnscaledSize(GetClientSize()));
        buffer.Layout(dc, context, space, space, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    }
    wxRichTextObjectList& paragraphs = loaded.GetChildren();
    while (!paragraphs.IsEmpty()) {
        wxRichTextObject* paragraph = paragraphs.GetFirst()->GetData();
        paragraphs.Erase(paragraphs.GetFirst());
        buffer.AppendChild(paragraph);
    }
    buffer.SetRichTextCtrl(this);
    buffer.SetFontScale(zoom);
    buffer.SetBasicStyle(basicStyleForText());
    buffer.UpdateRanges();
    if (laidOut) {
        buffer.SetPosition(loaded.GetPosition());
        buffer.SetCachedSize(loaded.GetCachedSize());
        buffer.SetMinSize(loaded.GetMinSize());
        buffer.SetMaxSize(loaded.GetMaxSize());
    } else {
        buffer.Invalidate(wxRICHTEXT_ALL);
    }
    DiscardEdits();
    SetInsertionPoint(0);
    if (laidOut) {
        // No layout is left to do for a change of width that came before,
        // and the next change of width is one from this width.
        resizeRepaints = 0;
        layoutWidth = laidOutWidth;
        staleParagraphs.clear();
        SetupScrollbars(true);
    } else {
        LayoutContent();
    }
    Refresh(false);
    // What the old text and the reading took goes back to the system.
    malloc_trim(0);
}

// Takes the editor's keys and clicks while a load runs: Escape cancels it.
class TextPanel::LoadInputGuard : public wxEvtHandler {
public:
    explicit LoadInputGuard(TextPanel& editor) : editor(editor)
    {
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_ESCAPE)
                this->editor.cancelLoad();
        });
        for (const auto& type : {wxEVT_CHAR, wxEVT_KEY_UP})
            Bind(type, [](wxKeyEvent&) {});
        for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                                 wxEVT_MIDDLE_DOWN, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
            Bind(type, [](wxMouseEvent&) {});
        Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    }

private:
    TextPanel& editor;
};

void TextPanel::dropLoadInputGuard()
{
    if (!loadInputGuard)
        return;
    RemoveEventHandler(loadInputGuard);
    delete loadInputGuard;
    loadInputGuard = nullptr;
}

void TextPanel::loadBegins()
{
    jobs.hold(JOB_LOAD);
    SelectNone();
    hideFormatBar();
    loadInputGuard = new LoadInputGuard(*this);
    PushEventHandler(loadInputGuard);
    auto* button = new wxButton(this, wxID_CANCEL, text("LOAD_CANCEL"));
    const wxSize area = GetClientSize(), size = button->GetBestSize();
    button->SetSize((area.x - size.x) / 2, area.y / 2 + 50, size.x, size.y);
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { cancelLoad(); });
    loadCancelButton = button;
    loader->Start(80);
    Refresh(false);
}

void TextPanel::loadEnds()
{
    loader->Stop();
    SetupScrollbars();
    // The guard's key or the button's click may be what ends the load:
    // they go once their event is through.
    if (loadInputGuard) {
        RemoveEventHandler(loadInputGuard);
        wxTheApp->ScheduleForDestruction(loadInputGuard);
        loadInputGuard = nullptr;
    }
    if (loadCancelButton) {
        loadCancelButton->Hide();
        wxTheApp->ScheduleForDestruction(loadCancelButton);
        loadCancelButton = nullptr;
    }
    jobs.release();
    Refresh(false);
}

void TextPanel::clearText()
{
    forgetNumberMark();
    SetCaretPosition(-1);
    GetBuffer().ResetAndClearCommands();
    restoreBasicStyle();
    // A new text starts in the basic style, not in the last one typed.
    SetDefaultStyle(basicCharacterStyle());
    DiscardEdits();
    speakerToggle = 0;
    LayoutContent();
    Refresh(false);
}

void TextPanel::textLoaded()
{
    speakerToggle = 0;
    // Before the first character: the toolkit's caret position 0 stands
    // after it, where the first typed key would land.
    SetCaretPosition(-1);
    setSynchro(isSynchro());
}

void TextPanel::showNote(const wxString& note)
{
    toolTip->ShowMsg(note);
}

void TextPanel::OnClose(wxCloseEvent& event)
{
    jobs.finish();
    Destroy();
    event.Skip();
}
