// Stand-ins of the editor's synchro mode, painting, files, autosave, search
// and worker jobs: the simplest form that keeps callers working. Each one
// goes when its full form is written in TextPanelSync.cpp,
// TextPanelFiles.cpp or TextPanelSearch.cpp.
#include "editor/TextPanel.h"

#include <wx/filename.h>

// ---- Synchronisation and painting ----

void TextPanel::setCurTime(long ms)
{
    curTime = ms;
}

void TextPanel::setSynchro(bool on)
{
    synchro = on;
}

void TextPanel::setMaxTime(long ms)
{
    maxTime = ms;
    setSynchro(synchro);
}

void TextPanel::PaintBackground(wxDC& dc)
{
    wxRichTextCtrl::PaintBackground(dc);
}

void TextPanel::OnPaint(wxPaintEvent& event)
{
    wxRichTextCtrl::OnPaint(event);
}

void TextPanel::OnSize(wxSizeEvent& event)
{
    event.Skip();
}

// ---- Files and autosave ----

bool TextPanel::load(wxString path)
{
    if (path.empty() || !readFile(path))
        return false;
    filePath = path;
    return true;
}

bool TextPanel::save(bool askName)
{
    if (filePath.empty() || askName)
        return false;
    return save(filePath);
}

bool TextPanel::save(wxString path)
{
    if (path.empty())
        return true;
    if (!writeFile(path, true))
        return false;
    filePath = path;
    DiscardEdits();
    return true;
}

void TextPanel::newText()
{
    GetBuffer().ResetAndClearCommands();
    restoreBasicStyle();
    filePath.clear();
    speakerToggle = 0;
    Refresh(false);
}

void TextPanel::quit()
{
    setSynchro(false);
}

void TextPanel::autosave() {}

void TextPanel::mediaFileChange(wxString mediaPath)
{
    mediaFileName = mediaPath.AfterLast(wxFileName::GetPathSeparator());
}

bool TextPanel::extSupported(wxString extension)
{
    return wxRichTextBuffer::GetExtWildcard(false, false).Contains("*." + extension);
}

void TextPanel::OnAutosave(wxTimerEvent&)
{
    autosave();
}

void TextPanel::RTFDlgHide(wxCommandEvent&) {}

void TextPanel::OnClose(wxCloseEvent& event)
{
    event.Skip();
}

// ---- Search and worker jobs ----

long TextPanel::findString(wxString, bool, int, bool)
{
    return -1;
}

void TextPanel::highlightString(bool on)
{
    highlight = on;
    Refresh(false);
}

void TextPanel::replaceCurrentSearchString(wxString) {}

void TextPanel::replaceAllSearchStrings(wxString) {}

void TextPanel::convertTimeStamps(wxString, int) {}

wxThread::ExitCode TextPanel::Entry()
{
    return 0;
}

void TextPanel::OnThreadUpdate(wxCommandEvent&) {}
