// The editor's long edits on a worker thread: replacing every match and
// converting every time stamp to a new pattern.
//
// A long edit runs in three steps. The GUI thread copies the text and the
// settings, the worker thread computes the list of edits from the copy
// (it never touches the control: GTK must only be called from the GUI
// thread), and the GUI thread applies the edits from the end of the text
// backwards, a share at a time so that input keeps flowing. The edits form
// one undo step of their own, which undoes and redoes in shares too. While
// a job owns the buffer the control takes no input.
//
// The runner also keeps the code of whatever owns the buffer besides the
// user: its own worker jobs and the editor's file jobs (save, autosave).
#pragma once

#include "editor/EditorJob.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/thread.h>

#include <atomic>
#include <vector>

class EditorJobCommand;
class wxTimer;
struct JobChange;

class EditorJobRunner : public wxThreadHelper {
public:
    // What the runner needs from the editor besides its control.
    class Host {
    public:
        virtual ~Host() = default;
        // The buffer's text with the buffer's positions.
        virtual wxString jobText() = 0;
        // Around a job: the editor leaves and later takes back what would
        // follow the buffer meanwhile (synchro mode).
        virtual void jobBegins() = 0;
        virtual void jobEnds() = 0;
        // A job's edits changed the text.
        virtual void jobEdited() = 0;
    };

    // Nothing but the user owns the buffer.
    static constexpr int none = 0;

    // The worker's messages (ID_EDITOR_WORKER) go to the control.
    EditorJobRunner(wxRichTextCtrl& control, Host& host);
    ~EditorJobRunner() override;

    // Starts a worker job on a copy of the text; nothing while a job runs.
    void start(EditorJob::Snapshot job);
    // Starts applying a job's changes (forward) or taking them back; false
    // while another run goes on.
    bool runCommand(EditorJobCommand* command, bool forward);
    // Waits for a running worker and applies its edits at once.
    void finish();
    // The editor goes: the worker is waited for and its edits dropped.
    void abandon();

    // A file job holds the buffer under its code until it is released.
    void hold(int fileJob) { code = fileJob; }
    void release();

    int jobCode() const { return code; }
    // The share done of a running job, -1 without one.
    int percent() const { return done; }
    bool busy() const { return code != none; }
    bool workerRunning() const { return code == EditorJob::ConvertStamps || code == EditorJob::ReplaceAll; }

protected:
    // The worker thread's body.
    wxThread::ExitCode Entry() override;

private:
    void OnThreadUpdate(wxCommandEvent& event);
    // The control takes no input and shows the busy animation.
    void beginBusy(int jobCode);
    void joinWorker();
    // The computed edits become the job's undo step, which is done at once.
    void submit();
    // Applies (or takes back) the next share of the changes, then yields.
    void applyStep();
    void applyChange(JobChange& change);
    // Replaces text that lies inside one text run, in the run's style;
    // false (and nothing changed) when it does not.
    bool replaceInRun(long position, long length, const wxString& text);
    void revertChange(JobChange& change);
    void moveCaret(long changedEnd, long delta);
    void end();

    wxRichTextCtrl& control;
    Host& host;
    std::atomic<int> code{none};
    std::atomic<int> done{-1};

    // The running job: what the worker reads, what it computed (read by the
    // GUI thread only after the worker has ended) and the undo step being
    // applied or taken back (owned by the command processor).
    EditorJob::Snapshot snapshot;
    std::vector<TextEdit> edits;
    EditorJobCommand* run = nullptr;
    bool forward = true;
    size_t next = 0;
    size_t chunk = EditorJob::firstShare;
    long serial = 0;
    long caret = -1;
    bool threadStarted = false;
    bool hadFocus = false;
    wxRichTextAttr defaultStyle;
    wxFont stampFont;
    wxColour stampColour;
    wxTimer* stepTimer = nullptr;
};
