#include "editor/EditorJobRunner.h"

#include "app/Ids.h"
#include "app/MessageNames.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"

#include <wx/log.h>
#include <wx/timer.h>

#include <chrono>
#include <limits>
#include <memory>

namespace {

// What one share of the edits may take before the editor returns to the
// event loop, layout included.
constexpr double stepBudgetMs = 20.0;

// Runs the next share of a job once the event loop has taken its input.
class JobStepTimer : public wxTimer {
public:
    explicit JobStepTimer(EditorJobRunner* runner, void (EditorJobRunner::*step)()) : runner(runner), step(step) {}
    void Notify() override { (runner->*step)(); }

private:
    EditorJobRunner* runner;
    void (EditorJobRunner::*step)();
};

}  // namespace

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
// the runner's timer completes.
class EditorJobCommand : public wxCommand {
public:
    EditorJobCommand(EditorJobRunner* runner, int code, std::vector<JobChange> changes)
        : wxCommand(true, code == EditorJob::ConvertStamps ? "convert time stamps" : "replace all"),
          runner(runner), code(code), changes(std::move(changes))
    {
    }
    bool Do() override { return runner->runCommand(this, true); }
    bool Undo() override { return runner->runCommand(this, false); }

    EditorJobRunner* runner;
    int code;
    std::vector<JobChange> changes;
};

EditorJobRunner::EditorJobRunner(wxRichTextCtrl& control, Host& host) : control(control), host(host)
{
    control.Bind(MIREL_EVT_MESSAGE, &EditorJobRunner::OnThreadUpdate, this, ID_EDITOR_WORKER);
}

EditorJobRunner::~EditorJobRunner()
{
    abandon();
    control.Unbind(MIREL_EVT_MESSAGE, &EditorJobRunner::OnThreadUpdate, this, ID_EDITOR_WORKER);
}

void EditorJobRunner::release()
{
    done = -1;
    code = none;
}

void EditorJobRunner::start(EditorJob::Snapshot job)
{
    if (code != none)
        return;
    stampFont = textToFont(setting(keys::TIMESTAMP_FONT));
    stampColour = textToColour(setting(keys::TIMESTAMP_COLOUR));
    control.SelectNone();
    job.text = host.jobText();
    snapshot = job;
    edits.clear();
    ++serial;
    beginBusy(job.code);

    wxThread* worker = nullptr;
    if (CreateThread(wxTHREAD_JOINABLE) != wxTHREAD_NO_ERROR || !(worker = GetThread())) {
        wxLogError("Could not create the worker thread!");
    } else {
        worker->SetPriority(wxPRIORITY_MIN);
        if (worker->Run() == wxTHREAD_NO_ERROR) {
            threadStarted = true;
            return;
        }
        wxLogError("Could not run the worker thread!");
    }
    // Without a worker the job is computed here; the editor never stays busy.
    edits = EditorJob::compute(snapshot);
    postMessage(&control, ID_EDITOR_WORKER, msg::kThaw, serial);
}

void EditorJobRunner::beginBusy(int jobCode)
{
    host.jobBegins();
    code = jobCode;
    done = 0;
    caret = control.GetCaretPosition();
    hadFocus = wxWindow::FindFocus() == &control;
    control.Enable(false);
    control.Refresh(false);
}

wxThread::ExitCode EditorJobRunner::Entry()
{
    const int jobCode = code;
    const long jobSerial = serial;
    wxLogMessage("TEXTPANEL => THREAD ENTRY %d - START", jobCode);
    std::vector<TextEdit> computed = EditorJob::compute(snapshot, [this, jobSerial](int percent) {
        done = percent;
        postMessage(&control, ID_EDITOR_WORKER, msg::kRefresh, jobSerial);
    });
    edits = std::move(computed);
    postMessage(&control, ID_EDITOR_WORKER, msg::kThaw, jobSerial);
    wxLogMessage("TEXTPANEL => THREAD ENTRY %d - END", jobCode);
    return 0;
}

void EditorJobRunner::joinWorker()
{
    if (threadStarted && GetThread())
        GetThread()->Wait();
    threadStarted = false;
}

void EditorJobRunner::OnThreadUpdate(wxCommandEvent& event)
{
    if (event.GetExtraLong() != serial || !workerRunning())
        return;
    if (event.GetString() == msg::kRefresh)
        control.Refresh(false);
    else if (event.GetString() == msg::kThaw && !run)
        submit();
}

void EditorJobRunner::submit()
{
    joinWorker();
    std::vector<JobChange> changes;
    changes.reserve(edits.size());
    for (const TextEdit& edit : edits)
        changes.push_back({edit, snapshot.text.Mid(static_cast<size_t>(edit.position), static_cast<size_t>(edit.length)),
                           wxRichTextAttr(), nullptr, false, 0});
    edits.clear();
    if (changes.empty()) {
        end();
        return;
    }
    // Submitting does the command, which starts applying it.
    control.GetCommandProcessor()->Submit(new EditorJobCommand(this, code, std::move(changes)));
}

bool EditorJobRunner::runCommand(EditorJobCommand* command, bool forwards)
{
    if (run)
        return false;
    // Undo and redo reach the command with the editor idle.
    if (code == none)
        beginBusy(command->code);
    run = command;
    forward = forwards;
    next = command->changes.size();
    long shift = 0;
    for (JobChange& change : command->changes) {
        change.shift = shift;
        shift += static_cast<long>(change.edit.text.length()) - change.edit.length;
    }
    defaultStyle = control.GetDefaultStyleEx();
    // Every run measures its own shares: a slow moment of an earlier run
    // does not make this one crawl.
    chunk = EditorJob::firstShare;
    applyStep();
    return true;
}

void EditorJobRunner::applyStep()
{
    if (!run)
        return;
    const auto start = std::chrono::steady_clock::now();
    const size_t total = run->changes.size();
    wxRichTextBuffer& buffer = control.GetBuffer();
    // Frozen, the buffer lays out only once, for the lines of this share.
    control.Freeze();
    buffer.BeginSuppressUndo();
    // The stretch of text the share rewrote, in the positions after it.
    long regionStart = -1, regionEnd = -1;
    for (size_t n = 0; n < chunk && next > 0; ++n) {
        JobChange& change = run->changes[--next];
        const long written = static_cast<long>(change.edit.text.length());
        const long at = forward ? change.edit.position : change.edit.position + change.shift;
        const long after = forward ? written : change.edit.length;
        if (regionEnd < 0)
            regionEnd = at + after;
        else
            regionEnd += after - (forward ? change.edit.length : written);
        regionStart = at;
        if (forward)
            applyChange(change);
        else
            revertChange(change);
    }
    // Text changed inside runs: ranges and layout are brought up to date once.
    buffer.UpdateRanges();
    if (regionStart >= 0)
        buffer.Invalidate(wxRichTextRange(regionStart, std::max(regionStart, regionEnd)));
    buffer.EndSuppressUndo();
    control.Thaw();
    if (next == 0) {
        end();
        return;
    }
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    chunk = EditorJob::nextShare(chunk, took, stepBudgetMs);
    done = static_cast<int>(100.0 * static_cast<double>(total - next) / static_cast<double>(total));
    control.Refresh(false);
    // A queued call would run before the event loop looks at input again.
    if (!stepTimer)
        stepTimer = new JobStepTimer(this, &EditorJobRunner::applyStep);
    stepTimer->StartOnce(1);
}

bool EditorJobRunner::replaceInRun(long position, long length, const wxString& text)
{
    if (length <= 0 || text.empty() || text.Contains('\n'))
        return false;
    auto* leaf = dynamic_cast<wxRichTextPlainText*>(control.GetBuffer().GetLeafObjectAtPosition(position));
    if (!leaf)
        return false;
    const wxRichTextRange range = leaf->GetRange();
    if (position < range.GetStart() || position + length - 1 > range.GetEnd())
        return false;
    wxString runText = leaf->GetText();
    runText.replace(static_cast<size_t>(position - range.GetStart()), static_cast<size_t>(length), text);
    leaf->SetText(runText);
    return true;
}

void EditorJobRunner::applyChange(JobChange& change)
{
    const TextEdit& edit = change.edit;
    const long written = static_cast<long>(edit.text.length());
    wxRichTextBuffer& buffer = control.GetBuffer();
    // Inside one run the new text simply takes the run's style; a stamp in a
    // font of its own needs a run of its own.
    const bool ownStampStyle = edit.stamp && stampFont.IsOk();
    change.inPlace = !ownStampStyle && replaceInRun(edit.position, edit.length, edit.text);
    if (!change.inPlace) {
        if (!change.replaced) {
            // The new text takes the style of the text it replaces; a
            // converted stamp takes the stamp font and colour.
            control.GetStyle(edit.length > 0 ? edit.position : std::max(edit.position - 1, 0L), change.style);
            change.style.SetFlags(change.style.GetFlags() & wxTEXT_ATTR_CHARACTER);
            if (ownStampStyle) {
                change.style.SetFont(stampFont);
                change.style.SetTextColour(stampColour);
            }
            change.replaced = std::make_unique<wxRichTextParagraphLayoutBox>();
            if (edit.length > 0)
                buffer.CopyFragment(wxRichTextRange(edit.position, edit.position + edit.length - 1), *change.replaced);
        }
        if (edit.length > 0)
            buffer.DeleteRangeWithUndo(wxRichTextRange(edit.position, edit.position + edit.length - 1), &control);
        if (written > 0) {
            control.SetDefaultStyle(change.style);
            buffer.InsertTextWithUndo(edit.position, edit.text, &control, 0);
        }
    }
    moveCaret(edit.position + edit.length, written - edit.length);
}

void EditorJobRunner::revertChange(JobChange& change)
{
    const TextEdit& edit = change.edit;
    const long at = edit.position + change.shift;
    const long written = static_cast<long>(edit.text.length());
    wxRichTextBuffer& buffer = control.GetBuffer();
    if (!(change.inPlace && replaceInRun(at, written, change.oldText))) {
        if (written > 0)
            buffer.DeleteRangeWithUndo(wxRichTextRange(at, at + written - 1), &control);
        if (change.replaced && !change.inPlace) {
            if (edit.length > 0)
                buffer.InsertParagraphsWithUndo(at, *change.replaced, &control, 0);
        } else if (!change.oldText.empty()) {
            wxRichTextAttr style;
            control.GetStyle(std::max(at - 1, 0L), style);
            style.SetFlags(style.GetFlags() & wxTEXT_ATTR_CHARACTER);
            control.SetDefaultStyle(style);
            buffer.InsertTextWithUndo(at, change.oldText, &control, 0);
        }
    }
    moveCaret(at + written, edit.length - written);
}

void EditorJobRunner::moveCaret(long changedEnd, long delta)
{
    // The caret keeps its place in the text.
    if (caret >= changedEnd - 1)
        caret += delta;
}

void EditorJobRunner::end()
{
    const bool converted = code == EditorJob::ConvertStamps;
    if (run) {
        control.SetDefaultStyle(defaultStyle);
        control.GetBuffer().Modify(true);
        host.jobEdited();
    }
    run = nullptr;
    edits.clear();
    done = -1;
    code = none;
    wxLogMessage("ENABLE");
    control.Enable(true);
    if (hadFocus)
        control.SetFocus();
    control.SetCaretPosition(std::clamp(caret, -1L, control.GetLastPosition()));
    control.ShowPosition(std::max(control.GetCaretPosition(), 0L));
    host.jobEnds();
    control.Refresh(false);
    wxLogMessage(converted ? "TEXTPANEL => CONVERT TIMESTAMPS - DONE" : "TEXTPANEL => REPLACE STRINGS - DONE");
}

void EditorJobRunner::finish()
{
    if (!workerRunning())
        return;
    if (!run)
        submit();
    // The rest in one share.
    chunk = std::numeric_limits<size_t>::max();
    applyStep();
    chunk = EditorJob::firstShare;
}

void EditorJobRunner::abandon()
{
    delete stepTimer;
    stepTimer = nullptr;
    joinWorker();
    run = nullptr;
    edits.clear();
}
