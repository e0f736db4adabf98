// Reads a long transcript without holding the window: a worker thread reads
// the file and builds its paragraphs in a buffer of their own (the control
// is never touched off the GUI thread), then the GUI thread lays them out at
// the editor's width in shares of a few tens of milliseconds, and only then
// does the laid-out text replace the editor's. Meanwhile the editor shows the
// busy animation with the share done, and the load can be cancelled at any
// moment, which leaves the open transcript as it was. A file that would need
// more memory than the machine can give is refused before it is read.
#pragma once

#include <wx/richtext/richtextbuffer.h>
#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class LayoutDC;
class TextMeasures;
class wxRichTextCtrl;
class wxTimer;

class TranscriptLoader : public wxThreadHelper {
public:
    // ReadCutShort: read, but the file ended before its groups were closed.
    enum class Outcome { Read, ReadCutShort, Unreadable, TooLarge, Cancelled };
    using Done = std::function<void(Outcome outcome, const wxString& detail)>;

    // What the loader needs from the editor.
    class Host {
    public:
        virtual ~Host() = default;
        // The text read and laid out (at the given width) replaces the
        // editor's.
        virtual void takeLoadedText(wxRichTextBuffer& loaded, int laidOutWidth) = 0;
        // A long text is about to be laid out: the editor takes the width
        // it will have with such a text (its scroll bar shown).
        virtual void makeRoomForLongText() = 0;
        // The load began or ended: the editor shows the busy animation and
        // takes no input meanwhile.
        virtual void loadBegins() = 0;
        virtual void loadEnds() = 0;
    };

    TranscriptLoader(wxRichTextCtrl& control, TextMeasures* measures, Host& host);
    // A load still running is cancelled.
    ~TranscriptLoader() override;

    // Files from this size on load in the background; smaller ones take
    // less than a tenth of a second and are read at once.
    static constexpr uint64_t backgroundBytes = 1 << 20;

    // Reads the file with the handler (the program's RTF or text handler)
    // into a buffer of the basic style; done is called on the GUI thread
    // once the text has replaced the editor's or the load has ended
    // otherwise. Nothing while a load runs.
    void start(const wxString& path, wxRichTextFileHandler* handler, const wxRichTextAttr& basicStyle,
               Done done);
    // Stops a running load at once: done is called with Cancelled.
    void cancel();
    bool running() const { return loading; }
    // The share of the load done, 0 to 100.
    int percent() const { return done; }

protected:
    wxThread::ExitCode Entry() override;

private:
    // Worker side: the file into memory, its memory need, its paragraphs.
    bool readBytes(std::string& bytes);
    bool parse(const std::string& bytes);
    bool stopped() const { return cancelled; }
    // What the process has taken since the load began.
    uint64_t grownSinceStart() const;

    // GUI side.
    void parsed();
    void layOutShare();
    // The paragraphs laid out so far go back to be laid out again.
    void layOutAgain();
    void end(Outcome outcome, const wxString& detail);
    void joinWorker();

    wxRichTextCtrl& control;
    TextMeasures* measures;
    Host& host;
    bool loading = false;
    bool threadStarted = false;
    std::atomic<bool> cancelled{false};
    std::atomic<int> done{0};
    long serial = 0;

    // The load's own state: what the worker reads and builds, and what it
    // reports once it has ended (read by the GUI thread only after that).
    wxString path;
    wxRichTextFileHandler* handler = nullptr;
    bool rtf = false;
    bool cutShort = false;
    std::unique_ptr<wxRichTextBuffer> read;
    Outcome workerOutcome = Outcome::Read;
    wxString workerDetail;
    uint64_t memoryBudget = 0;
    // The process's resident memory when the load began: what the load
    // takes is measured from it.
    uint64_t residentAtStart = 0;
    Done whenDone;

    // Layout in shares: paragraphs go from read into laidOut, each share
    // laid out after the ones before.
    std::unique_ptr<wxRichTextBuffer> laidOut;
    size_t paragraphs = 0;
    size_t moved = 0;
    size_t share = 50;
    int widest = 0, height = 0, bottom = 0, laidWidth = 0;
    wxTimer* shareTimer = nullptr;
    std::unique_ptr<LayoutDC> layoutDC;
};
