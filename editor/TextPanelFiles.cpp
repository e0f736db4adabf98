// The editor's files: loading, saving, a new text, quitting and the
// autosave copies go through the transcript document; the editor empties
// its buffer and takes a loaded text up when the document asks.
#include "editor/TextPanel.h"

#include "controls/MirelAutoToolTip.h"

// ---- Through the document ----

bool TextPanel::load(wxString path)
{
    return document->load(path);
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

void TextPanel::OnAutosave(wxTimerEvent&)
{
    autosave();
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

void TextPanel::clearText()
{
    SetCaretPosition(-1);
    GetBuffer().ResetAndClearCommands();
    restoreBasicStyle();
    DiscardEdits();
    speakerToggle = 0;
    LayoutContent();
    Refresh(false);
}

void TextPanel::textLoaded()
{
    speakerToggle = 0;
    SetCaretPosition(0);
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
