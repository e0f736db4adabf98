// The two long edits, replacing every match and converting every time
// stamp to a new pattern, run on the job runner's worker thread. While a
// job owns the buffer the editor takes no input, paints only the busy
// animation, and undo and redo wait.
#include "editor/TextPanel.h"

#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"

#include <wx/log.h>

// ---- Worker jobs ----

void TextPanel::replaceAllSearchStrings(wxString replacement)
{
    wxLogMessage("TEXTPANEL => REPLACE STRINGS - START");
    EditorJob::Snapshot job;
    job.code = EditorJob::ReplaceAll;
    job.search = searchString;
    job.caseSensitive = caseSensitive;
    job.replacement = replacement;
    jobs.start(job);
    wxLogMessage("TEXTPANEL => REPLACE STRINGS - END");
}

void TextPanel::convertTimeStamps(wxString previousPattern)
{
    wxLogMessage("TEXTPANEL => CONVERT TIMESTAMPS - START");
    EditorJob::Snapshot job;
    job.code = EditorJob::ConvertStamps;
    job.previousPattern = previousPattern;
    job.pattern = setting(keys::TIMESTAMP_FORMAT);
    jobs.start(job);
    wxLogMessage("TEXTPANEL => CONVERT TIMESTAMPS - END");
}

wxString TextPanel::jobText()
{
    return bufferText();
}

void TextPanel::jobBegins()
{
    forgetNumberMark();
    synchroBeforeJob = isSynchro();
    setSynchro(false);
}

void TextPanel::jobEnds()
{
    // The worker edited the buffer without the edits' messages.
    forgetNumberMark();
    setSynchro(synchroBeforeJob);
}

void TextPanel::jobEdited()
{
    document->edited();
}

void TextPanel::Undo()
{
    typingHistory.interrupted();
    if (!jobRunning())
        toolkitEdit([this] { wxRichTextCtrl::Undo(); });
}

void TextPanel::Redo()
{
    typingHistory.interrupted();
    if (!jobRunning())
        toolkitEdit([this] { wxRichTextCtrl::Redo(); });
}

bool TextPanel::CanUndo() const
{
    return !jobRunning() && wxRichTextCtrl::CanUndo();
}

bool TextPanel::CanRedo() const
{
    return !jobRunning() && wxRichTextCtrl::CanRedo();
}
