// Search, highlighting and replacing, and the two long edits: replacing
// every match and converting every time stamp to a new pattern.
//
// A long edit runs in three steps. The GUI thread copies the text and the
// settings, the worker thread computes the list of edits from the copy
// (it never touches the control: GTK must only be called from the GUI
// thread), and the GUI thread applies the edits from the end of the text
// backwards, a share at a time so that input keeps flowing. The edits form
// one undo step of their own, which undoes and redoes in shares too. While
// a job owns the buffer the editor takes no input and paints only the busy
// animation.
#include "editor/TextPanel.h"

#include "app/Ids.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "app/Util.h"
#include "editor/TextSearch.h"

#include <wx/log.h>
#include <wx/timer.h>

#include <chrono>
#include <limits>
#include <memory>

namespace {

// What one share of the edits may take before the editor returns to the
// event loop, layout included.
constexpr double stepBudgetMs = 20.0;

const wxUniChar objectCharacter = 0xFFFC;

// Runs the next share of a job once the event loop has taken its input.
class JobStepTimer : public wxTimer {
public:
    explicit JobStepTimer(TextPanel* editor, void (TextPanel::*step)()) : editor(editor), step(step) {}
    void Notify() override { (editor->*step)(); }

private:
    TextPanel* editor;
    void (TextPanel::*step)();
};

}  // namespace

wxString TextPanel::bufferText(long from, long to)
{
    wxString text;
    long paragraphStart = 0;
    bool first = true;
    for (auto node = GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph)
            continue;
        const wxRichTextRange range = paragraph->GetRange();
        if (to >= 0 && range.GetStart() >= to)
            break;
        if (range.GetEnd() < from)
            continue;
        if (first) {
            paragraphStart = range.GetStart();
            first = false;
        } else {
            text += '\n';
        }
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            wxRichTextObject* object = child->GetData();
            if (auto* run = dynamic_cast<wxRichTextPlainText*>(object))
                text += run->GetText();
            else
                text += wxString(objectCharacter, static_cast<size_t>(std::max(object->GetRange().GetLength(), 0L)));
        }
    }
    const long start = std::max(from - paragraphStart, 0L);
    if (start == 0 && to < 0)
        return text;
    return text.Mid(static_cast<size_t>(start), to < 0 ? wxString::npos : static_cast<size_t>(std::max(to - from, 0L)));
}

// ---- Search ----

long TextPanel::findString(wxString text, bool caseSense, int direction, bool select)
{
    searchString = text;
    caseSensitive = caseSense;
    long start = std::max(GetCaretPosition(), 0L);
    if (HasSelection())
        start = GetSelectionRange().GetStart();
    const long found = TextSearch(bufferText(), text, caseSense).find(start, direction);
    if (select) {
        if (found >= 0) {
            SetSelection(found, found + static_cast<long>(text.length()));
            ShowPosition(found);
        } else {
            SelectNone();
        }
    }
    Refresh(false);
    return found;
}

void TextPanel::highlightString(bool on)
{
    highlight = on;
    Refresh(false);
}

void TextPanel::replaceCurrentSearchString(wxString replacement)
{
    if (jobRunning())
        return;
    if (!HasSelection()) {
        if (searchString.empty())
            return;
        if (findString(searchString, caseSensitive, 0, true) < 0) {
            // Nothing behind the caret: the first match from the start is
            // shown, nothing is replaced.
            SetCaretPosition(0);
            findString(searchString, caseSensitive, 0, true);
            return;
        }
    }
    const wxRichTextRange selected = GetSelectionRange();
    const long start = selected.GetStart();
    BeginBatchUndo("replace");
    Remove(start, selected.GetEnd());
    SetInsertionPoint(start);
    WriteText(replacement);
    EndBatchUndo();
    // The next search starts behind the replacement, which may itself hold
    // the search text.
    SetCaretPosition(start + static_cast<long>(replacement.length()));
    if (findString(searchString, caseSensitive, 0, true) < 0) {
        SetCaretPosition(0);
        findString(searchString, caseSensitive, 0, true);
    }
}

// ---- Worker jobs ----

void TextPanel::replaceAllSearchStrings(wxString replacement)
{
    wxLogMessage("TEXTPANEL => REPLACE STRINGS - START");
    EditorJob::Snapshot job;
    job.code = EditorJob::ReplaceAll;
    job.search = searchString;
    job.caseSensitive = caseSensitive;
    job.replacement = replacement;
    startJob(job);
    wxLogMessage("TEXTPANEL => REPLACE STRINGS - END");
}

void TextPanel::convertTimeStamps(wxString previousPattern, int)
{
    wxLogMessage("TEXTPANEL => CONVERT TIMESTAMPS - START");
    EditorJob::Snapshot job;
    job.code = EditorJob::ConvertStamps;
    job.previousPattern = previousPattern;
    job.pattern = setting("TIMESTAMP_FORMAT");
    startJob(job);
    wxLogMessage("TEXTPANEL => CONVERT TIMESTAMPS - END");
}

// One change of a job: what it replaced (with its styles, for undoing) and
// what it wrote.
struct JobChange {
    TextEdit edit;
    wxString oldText;      // the text it replaced
    wxRichTextAttr style;  // of the new text, taken when first applied
    std::unique_ptr<wxRichTextParagraphLayoutBox> replaced;  // with its styles
    bool inPlace = false;  // applied inside one text run
    long shift = 0;  // while applied: how far the changes before it moved it
};

// The job's undo step. Doing and undoing it start a run of shares that
// the editor's timer completes.
class EditorJobCommand : public wxCommand {
public:
    EditorJobCommand(TextPanel* editor, int code, std::vector<JobChange> changes)
        : wxCommand(true, code == EditorJob::ConvertStamps ? "convert time stamps" : "replace all"),
          editor(editor), code(code), changes(std::move(changes))
    {
    }
    bool Do() override { return editor->runJobCommand(this, true); }
    bool Undo() override { return editor->runJobCommand(this, false); }

    TextPanel* editor;
    int code;
    std::vector<JobChange> changes;
};

void TextPanel::startJob(EditorJob::Snapshot job)
{
    if (jobCode != JOB_NONE)
        return;
    jobText = job.code == EditorJob::ConvertStamps ? job.previousPattern : job.replacement;
    jobStampFont = textToFont(setting("TIMESTAMP_FONT"));
    jobStampColour = textToColour(setting("TIMESTAMP_COLOUR"));
    SelectNone();
    job.text = bufferText();
    jobSnapshot = job;
    jobEdits.clear();
    ++jobSerial;
    beginBusy(job.code);

    wxThread* worker = nullptr;
    if (CreateThread(wxTHREAD_JOINABLE) != wxTHREAD_NO_ERROR || !(worker = GetThread())) {
        wxLogError("Could not create the worker thread!");
    } else {
        worker->SetPriority(wxPRIORITY_MIN);
        if (worker->Run() == wxTHREAD_NO_ERROR) {
            jobThreadStarted = true;
            return;
        }
        wxLogError("Could not run the worker thread!");
    }
    // Without a worker the job is computed here; the editor never stays busy.
    jobEdits = EditorJob::compute(jobSnapshot);
    postMessage(this, ID_EDITOR_WORKER, "THAW", jobSerial);
}

void TextPanel::beginBusy(int code)
{
    synchroBeforeJob = synchro;
    setSynchro(false);
    jobCode = code;
    jobPercent = 0;
    jobCaret = GetCaretPosition();
    jobHadFocus = FindFocus() == this;
    Enable(false);
    Refresh(false);
}

wxThread::ExitCode TextPanel::Entry()
{
    const int code = jobCode;
    const long serial = jobSerial;
    wxLogMessage("TEXTPANEL => THREAD ENTRY %d - START", code);
    std::vector<TextEdit> edits = EditorJob::compute(jobSnapshot, [this, serial](int percent) {
        jobPercent = percent;
        postMessage(this, ID_EDITOR_WORKER, "REFRESH", serial);
    });
    jobEdits = std::move(edits);
    postMessage(this, ID_EDITOR_WORKER, "THAW", serial);
    wxLogMessage("TEXTPANEL => THREAD ENTRY %d - END", code);
    return 0;
}

void TextPanel::joinWorker()
{
    if (jobThreadStarted && GetThread())
        GetThread()->Wait();
    jobThreadStarted = false;
}

void TextPanel::OnThreadUpdate(wxCommandEvent& event)
{
    if (event.GetExtraLong() != jobSerial || !workerJobRunning())
        return;
    if (event.GetString() == "REFRESH")
        Refresh(false);
    else if (event.GetString() == "THAW" && !jobRun)
        submitJob();
}

void TextPanel::submitJob()
{
    joinWorker();
    std::vector<JobChange> changes;
    changes.reserve(jobEdits.size());
    for (const TextEdit& edit : jobEdits)
        changes.push_back({edit, jobSnapshot.text.Mid(static_cast<size_t>(edit.position), static_cast<size_t>(edit.length)),
                           wxRichTextAttr(), nullptr, false, 0});
    jobEdits.clear();
    if (changes.empty()) {
        endJob();
        return;
    }
    // Submitting does the command, which starts applying it.
    GetCommandProcessor()->Submit(new EditorJobCommand(this, jobCode, std::move(changes)));
}

bool TextPanel::runJobCommand(EditorJobCommand* command, bool forward)
{
    if (jobRun)
        return false;
    // Undo and redo reach the command with the editor idle.
    if (jobCode == JOB_NONE)
        beginBusy(command->code);
    jobRun = command;
    jobForward = forward;
    jobNext = command->changes.size();
    long shift = 0;
    for (JobChange& change : command->changes) {
        change.shift = shift;
        shift += static_cast<long>(change.edit.text.length()) - change.edit.length;
    }
    jobDefaultStyle = GetDefaultStyleEx();
    // Every run measures its own shares: a slow moment of an earlier run
    // does not make this one crawl.
    jobChunk = EditorJob::firstShare;
    applyJobStep();
    return true;
}

void TextPanel::applyJobStep()
{
    if (!jobRun)
        return;
    const auto start = std::chrono::steady_clock::now();
    const size_t total = jobRun->changes.size();
    // Frozen, the buffer lays out only once, for the lines of this share.
    Freeze();
    GetBuffer().BeginSuppressUndo();
    // The stretch of text the share rewrote, in the positions after it.
    long regionStart = -1, regionEnd = -1;
    for (size_t n = 0; n < jobChunk && jobNext > 0; ++n) {
        JobChange& change = jobRun->changes[--jobNext];
        const long written = static_cast<long>(change.edit.text.length());
        const long at = jobForward ? change.edit.position : change.edit.position + change.shift;
        const long after = jobForward ? written : change.edit.length;
        if (regionEnd < 0)
            regionEnd = at + after;
        else
            regionEnd += after - (jobForward ? change.edit.length : written);
        regionStart = at;
        if (jobForward)
            applyChange(change);
        else
            revertChange(change);
    }
    // Text changed inside runs: ranges and layout are brought up to date once.
    GetBuffer().UpdateRanges();
    if (regionStart >= 0)
        GetBuffer().Invalidate(wxRichTextRange(regionStart, std::max(regionStart, regionEnd)));
    GetBuffer().EndSuppressUndo();
    Thaw();
    if (jobNext == 0) {
        endJob();
        return;
    }
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    jobChunk = EditorJob::nextShare(jobChunk, took, stepBudgetMs);
    jobPercent = static_cast<int>(100.0 * static_cast<double>(total - jobNext) / static_cast<double>(total));
    Refresh(false);
    // A queued call would run before the event loop looks at input again.
    if (!jobStepTimer)
        jobStepTimer = new JobStepTimer(this, &TextPanel::applyJobStep);
    jobStepTimer->StartOnce(1);
}

bool TextPanel::replaceInRun(long position, long length, const wxString& text)
{
    if (length <= 0 || text.empty() || text.Contains('\n'))
        return false;
    auto* run = dynamic_cast<wxRichTextPlainText*>(GetBuffer().GetLeafObjectAtPosition(position));
    if (!run)
        return false;
    const wxRichTextRange range = run->GetRange();
    if (position < range.GetStart() || position + length - 1 > range.GetEnd())
        return false;
    wxString runText = run->GetText();
    runText.replace(static_cast<size_t>(position - range.GetStart()), static_cast<size_t>(length), text);
    run->SetText(runText);
    return true;
}

void TextPanel::applyChange(JobChange& change)
{
    const TextEdit& edit = change.edit;
    const long written = static_cast<long>(edit.text.length());
    // Inside one run the new text simply takes the run's style; a stamp in a
    // font of its own needs a run of its own.
    const bool ownStampStyle = edit.stamp && jobStampFont.IsOk();
    change.inPlace = !ownStampStyle && replaceInRun(edit.position, edit.length, edit.text);
    if (!change.inPlace) {
        if (!change.replaced) {
            // The new text takes the style of the text it replaces; a
            // converted stamp takes the stamp font and colour.
            GetStyle(edit.length > 0 ? edit.position : std::max(edit.position - 1, 0L), change.style);
            change.style.SetFlags(change.style.GetFlags() & wxTEXT_ATTR_CHARACTER);
            if (ownStampStyle) {
                change.style.SetFont(jobStampFont);
                change.style.SetTextColour(jobStampColour);
            }
            change.replaced = std::make_unique<wxRichTextParagraphLayoutBox>();
            if (edit.length > 0)
                GetBuffer().CopyFragment(wxRichTextRange(edit.position, edit.position + edit.length - 1),
                                         *change.replaced);
        }
        if (edit.length > 0)
            GetBuffer().DeleteRangeWithUndo(wxRichTextRange(edit.position, edit.position + edit.length - 1), this);
        if (written > 0) {
            SetDefaultStyle(change.style);
            GetBuffer().InsertTextWithUndo(edit.position, edit.text, this, 0);
        }
    }
    moveJobCaret(edit.position + edit.length, written - edit.length);
}

void TextPanel::revertChange(JobChange& change)
{
    const TextEdit& edit = change.edit;
    const long at = edit.position + change.shift;
    const long written = static_cast<long>(edit.text.length());
    if (!(change.inPlace && replaceInRun(at, written, change.oldText))) {
        if (written > 0)
            GetBuffer().DeleteRangeWithUndo(wxRichTextRange(at, at + written - 1), this);
        if (change.replaced && !change.inPlace) {
            if (edit.length > 0)
                GetBuffer().InsertParagraphsWithUndo(at, *change.replaced, this, 0);
        } else if (!change.oldText.empty()) {
            wxRichTextAttr style;
            GetStyle(std::max(at - 1, 0L), style);
            style.SetFlags(style.GetFlags() & wxTEXT_ATTR_CHARACTER);
            SetDefaultStyle(style);
            GetBuffer().InsertTextWithUndo(at, change.oldText, this, 0);
        }
    }
    moveJobCaret(at + written, edit.length - written);
}

void TextPanel::moveJobCaret(long changedEnd, long delta)
{
    // The caret keeps its place in the text.
    if (jobCaret >= changedEnd - 1)
        jobCaret += delta;
}

void TextPanel::endJob()
{
    const bool converted = jobCode == JOB_CONVERT_STAMPS;
    if (jobRun) {
        SetDefaultStyle(jobDefaultStyle);
        GetBuffer().Modify(true);
        autosaveCopies.edited();
    }
    jobRun = nullptr;
    jobEdits.clear();
    jobPercent = -1;
    jobCode = JOB_NONE;
    wxLogMessage("ENABLE");
    Enable(true);
    if (jobHadFocus)
        SetFocus();
    SetCaretPosition(std::clamp(jobCaret, -1L, GetLastPosition()));
    ShowPosition(std::max(GetCaretPosition(), 0L));
    setSynchro(synchroBeforeJob);
    Refresh(false);
    wxLogMessage(converted ? "TEXTPANEL => CONVERT TIMESTAMPS - DONE" : "TEXTPANEL => REPLACE STRINGS - DONE");
}

void TextPanel::finishJob()
{
    if (!workerJobRunning())
        return;
    if (!jobRun)
        submitJob();
    // The rest in one share.
    jobChunk = std::numeric_limits<size_t>::max();
    applyJobStep();
    jobChunk = EditorJob::firstShare;
}

void TextPanel::abandonJob()
{
    delete jobStepTimer;
    jobStepTimer = nullptr;
    joinWorker();
    jobRun = nullptr;
    jobEdits.clear();
}

void TextPanel::Undo()
{
    if (!jobRunning())
        wxRichTextCtrl::Undo();
}

void TextPanel::Redo()
{
    if (!jobRunning())
        wxRichTextCtrl::Redo();
}

bool TextPanel::CanUndo() const
{
    return !jobRunning() && wxRichTextCtrl::CanUndo();
}

bool TextPanel::CanRedo() const
{
    return !jobRunning() && wxRichTextCtrl::CanRedo();
}
