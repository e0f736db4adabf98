// Times the editor on a transcriber's path, in the real program (the main
// window, its key filter and its event loop) under a virtual display: keys
// go through the X server (XTest) and each is timed from the press until
// the editor has painted the change and the X server has drawn it.
//
// On a long transcript opened in a 1000 x 700 window: the open; 100 typed
// keys, 20 time stamps (F8) and 10 Enters at the end and in the middle of
// the text; a window 300 pixels wider and a key at once; narrower again and
// a key at once; the settings bar opened, a key, closed, a key; PageDown
// across the text; then the memory that 10,000 keys typed in a long
// paragraph keep. Every key figure is paired with the same step in a
// reference window measured in the same run: a bare frame of the same size
// with one wxRichTextCtrl holding a short text (100 speaker turns).
//
// Usage: MIREL_BENCH_TURNS=N [MIREL_BENCH_MEMORY_ONLY=1] editor_bench [program options]
// (run-bench.sh runs it)
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/main.h"
#include "controls/HidingBar.h"
#include "editor/FileHandlers.h"
#include "editor/TextPanel.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/uiaction.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double loadAverage()
{
    double load = 0;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0;
        std::fclose(file);
    }
    return load;
}

// Runs the program's event loop (its GLib main context, as the main loop
// does) until the condition holds or the time is up; true when it held.
bool runLoopUntil(const std::function<bool()>& done, double ms)
{
    const auto start = Clock::now();
    while (!done()) {
        if (msSince(start) > ms)
            return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(200);
    }
    return true;
}

void runLoopFor(double ms)
{
    runLoopUntil([] { return false; }, ms);
}

// Notes a paint of the window at which the awaited change is there. The
// handler runs before the window's own, so the paint is over once the loop
// has dispatched it.
class PaintWatch {
public:
    explicit PaintWatch(wxWindow* window)
    {
        window->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            if (awaited && awaited())
                painted = true;
            event.Skip();
        });
    }

    // Until a paint shows the change (or the time is up): ms, or -1.
    double waitFor(const std::function<bool()>& change, Clock::time_point start, double timeoutMs = 30000)
    {
        painted = false;
        awaited = change;
        const bool done = runLoopUntil([this] { return painted; }, timeoutMs);
        awaited = nullptr;
        gdk_display_sync(gdk_display_get_default());
        return done ? msSince(start) : -1;
    }

private:
    std::function<bool()> awaited;
    bool painted = false;
};

struct Figures {
    double median = -1, p95 = -1, worst = -1;
    double cpu = -1;  // the GUI thread's own CPU time per key, median
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures figuresOf(std::vector<double> times, const std::vector<double>& cpu = {})
{
    Figures f;
    if (times.empty())
        return f;
    std::sort(times.begin(), times.end());
    f.median = times[times.size() / 2];
    f.p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    f.worst = times.back();
    f.cpu = medianOf(cpu);
    return f;
}

// The reference's rich-text control. After an Enter on the last line in
// view the toolkit's control asks to repaint an area of negative height
// below the window, which GTK refuses with a pixman error on standard error
// and repaints nothing for. The program's editor drops such an area
// (TextPanel::Refresh); so does the reference, which repaints as before.
class ReferenceText : public wxRichTextCtrl {
public:
    using wxRichTextCtrl::wxRichTextCtrl;
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        if (rect && (rect->width < 0 || rect->height < 0))
            return;
        wxRichTextCtrl::Refresh(eraseBackground, rect);
    }
};

// One of the two windows under test: the program's editor or the reference.
struct Subject {
    wxFrame* frame;
    wxRichTextCtrl* text;
    PaintWatch* watch;
};

void focus(const Subject& s)
{
    s.frame->Raise();
    wxUIActionSimulator sim;
    // Without a window manager the keys go to the window under the pointer.
    sim.MouseMove(s.text->ClientToScreen(wxPoint(s.text->GetClientSize().x - 30, 20)));
    s.text->SetFocus();
    runLoopFor(150);
}

// Presses and releases a key through the X server (XTest) and returns at
// once. wxUIActionSimulator::Char sleeps about 20 ms around its events here
// while the event loop cannot run, which would be counted in every key.
void pressKey(int key)
{
    KeySym symbol = NoSymbol;
    if (key >= 'a' && key <= 'z')
        symbol = XK_a + (key - 'a');
    else if (key == ' ')
        symbol = XK_space;
    else if (key == WXK_F8)
        symbol = XK_F8;
    else if (key == WXK_RETURN)
        symbol = XK_Return;
    else if (key == WXK_PAGEDOWN)
        symbol = XK_Next;
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0) {
        wxUIActionSimulator().Char(key);
        return;
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// One key through the X server, until the change it makes is painted.
double pressUntilPainted(const Subject& s, int key, const std::function<bool()>& changed)
{
    const auto start = Clock::now();
    pressKey(key);
    return s.watch->waitFor(changed, start);
}

double keyUntilPainted(const Subject& s, int key)
{
    const long before = s.text->GetLastPosition();
    return pressUntilPainted(s, key, [&] { return s.text->GetLastPosition() != before; });
}

// The pause after a key is painted before the next is pressed: 3 ms by
// default, right after the paint; MIREL_BENCH_KEY_GAP_MS sets another (a
// typist at 10 keys a second leaves about 100 ms between keys).
double keyGapMs()
{
    static const double gap = [] {
        const char* text = getenv("MIREL_BENCH_KEY_GAP_MS");
        return text ? std::atof(text) : 3.0;
    }();
    return gap;
}

// Keys one after the other, each as soon as the one before is painted, as
// from a fast typist.
Figures keys(const Subject& s, int count, const std::function<int(int)>& keyAt)
{
    std::vector<double> times, cpu;
    for (int i = 0; i < count; ++i) {
        const double cpuStart = threadCpuMs();
        const double ms = keyUntilPainted(s, keyAt(i));
        if (ms >= 0) {
            times.push_back(ms);
            cpu.push_back(threadCpuMs() - cpuStart);
        }
        runLoopFor(keyGapMs());
    }
    return figuresOf(times, cpu);
}

int letterKey(int i)
{
    return i % 6 == 5 ? ' ' : 'a' + i % 26;
}

void putCaret(const Subject& s, long pos)
{
    s.text->SetInsertionPoint(pos);
    s.text->ShowPosition(pos);
    runLoopFor(300);
}

// A transcript as the program's writer saves it: speaker turns of a bold
// label, about 56 words and a time stamp.
wxString writeTranscript(int turns, const wxString& path)
{
    const char* words[] = {"und", "dann", "haben", "wir", "gesagt", "dass", "es", "so", "nicht",
                           "weitergeht", "über", "Grüße", "the", "interview", "was", "recorded", "in", "März"};
    wxRichTextBuffer document;
    wxRichTextAttr plain;
    plain.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
    plain.SetTextColour(*wxBLACK);
    wxRichTextAttr bold = plain;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    document.SetBasicStyle(plain);
    document.DeleteChildren();
    unsigned next = 0;
    for (int turn = 0; turn < turns; ++turn) {
        wxString body;
        for (int w = 0; w < 56; ++w)
            body << " " << wxString::FromUTF8(words[next++ % (sizeof words / sizeof *words)]);
        const long ms = turn * 5760L;
        body << wxString::Format(" #%02ld:%02ld:%02ld-%ld#", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                                 ms / 100 % 10);
        auto* paragraph = new wxRichTextParagraph(&document);
        document.AppendChild(paragraph);
        paragraph->AppendChild(new wxRichTextPlainText(turn % 2 ? "Person 2:" : "Person 1:", paragraph, &bold));
        paragraph->AppendChild(new wxRichTextPlainText(body, paragraph, &plain));
    }
    document.UpdateRanges();
    wxString error;
    if (!saveBufferToFile(document, path, &error))
        std::fprintf(stderr, "cannot write %s: %s\n", static_cast<const char*>(path.utf8_str()),
                     static_cast<const char*>(error.utf8_str()));
    return path;
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void printHeader(const char* title)
{
    std::printf("\n%s (load average %.1f)\n", title, loadAverage());
    std::printf("%-40s %29s   %s\n", "step, until painted (ms)", "editor median / p95 / worst",
                "reference median / p95   GUI thread CPU per key, median: editor / reference");
}

void printRow(const char* what, const Figures& editor, const Figures* reference)
{
    std::printf("%-40s %9.1f %9.1f %9.1f", what, editor.median, editor.p95, editor.worst);
    if (reference)
        std::printf("   %9.1f %9.1f", reference->median, reference->p95);
    else
        std::printf("   %19s", "");
    if (editor.cpu >= 0)
        std::printf("   CPU %5.1f", editor.cpu);
    if (reference && reference->cpu >= 0)
        std::printf(" / %5.1f", reference->cpu);
    std::printf("\n");
    std::fflush(stdout);
}

void printOne(const char* what, double editor, double reference)
{
    std::printf("%-40s %9.1f %19s", what, editor, "");
    if (reference >= 0)
        std::printf("   %9.1f", reference);
    std::printf("\n");
    std::fflush(stdout);
}

class Bench {
public:
    Bench(MainFrame* main, int turns, bool memoryOnly) : main(main), turns(turns), memoryOnly(memoryOnly) {}

    int run();

private:
    void makeReference(const wxString& shortPath);
    void typingRows(const wxString& where, long editorPos, long referencePos);
    // A change of the window, then a key at once: from the change until the
    // key is painted.
    double keyAfter(const Subject& s, const std::function<void()>& change);
    void widthRows();
    void pageDownRow();
    void memoryRow();

    MainFrame* main;
    int turns;
    bool memoryOnly;
    Subject editor{}, reference{};
};

void Bench::makeReference(const wxString& shortPath)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "reference", wxPoint(1320, 0), wxSize(1000, 700));
    auto* text = new ReferenceText(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxBORDER_NONE | wxWANTS_CHARS);
    frame->Show();
    runLoopUntil([&] { return frame->IsShownOnScreen(); }, 5000);
    text->LoadFile(shortPath);
    reference = {frame, text, new PaintWatch(text)};
    runLoopFor(500);
}

double Bench::keyAfter(const Subject& s, const std::function<void()>& change)
{
    // The key is pressed right after the change was asked for; what the
    // change holds up in the event loop, the key waits for.
    const long before = s.text->GetLastPosition();
    const auto start = Clock::now();
    change();
    pressKey('x');
    const double ms = s.watch->waitFor([&] { return s.text->GetLastPosition() != before; }, start);
    runLoopFor(50);
    return ms;
}

void Bench::typingRows(const wxString& where, long editorPos, long referencePos)
{
    // Fewer keys in the 10 MB text, where each takes long.
    const bool huge = turns > 10000;
    const int typedCount = huge ? 20 : 100, stampCount = huge ? 5 : 20, enterCount = huge ? 3 : 10;
    putCaret(editor, editorPos);
    putCaret(reference, referencePos);
    focus(reference);
    const Figures refKeys = keys(reference, typedCount, letterKey);
    const Figures refEnter = keys(reference, enterCount, [](int) { return WXK_RETURN; });
    focus(editor);
    const Figures typed = keys(editor, typedCount, letterKey);
    const Figures stamps = keys(editor, stampCount, [](int) { return WXK_F8; });
    const Figures enters = keys(editor, enterCount, [](int) { return WXK_RETURN; });
    printRow(wxString::Format("%d typed keys, %s", typedCount, where).utf8_str(), typed, &refKeys);
    printRow(wxString::Format("%d time stamps (F8), %s", stampCount, where).utf8_str(), stamps, nullptr);
    printRow(wxString::Format("%d Enters, %s", enterCount, where).utf8_str(), enters, &refEnter);
}

void Bench::widthRows()
{
    putCaret(editor, editor.text->GetLastPosition() / 2);
    focus(editor);
    focus(reference);
    auto widen = [](const Subject& s, int by) {
        return [&s, by] { s.frame->SetSize(s.frame->GetSize() + wxSize(by, 0)); };
    };
    const double refWider = keyAfter(reference, widen(reference, 300));
    runLoopFor(1000);
    const double refNarrower = keyAfter(reference, widen(reference, -300));
    runLoopFor(1000);
    focus(editor);
    const double wider = keyAfter(editor, widen(editor, 300));
    runLoopFor(1000);
    const double narrower = keyAfter(editor, widen(editor, -300));
    runLoopFor(1000);
    HidingBar* bar = main->getBar(EdgeBar::Left);
    const int width = editor.text->GetSize().x;
    const double barOpen = keyAfter(editor, [&] { bar->Show(true); bar->Refresh(); });
    const int openWidth = editor.text->GetSize().x;
    runLoopFor(1000);
    const double barClosed = keyAfter(editor, [&] { bar->Hide(); bar->Refresh(); });
    runLoopFor(1000);
    printOne("300 px wider, first key", wider, refWider);
    printOne("300 px narrower, first key", narrower, refNarrower);
    char what[64];
    std::snprintf(what, sizeof what, "settings bar opened (%+d px), first key", openWidth - width);
    printOne(what, barOpen, -1);
    printOne("settings bar closed, first key", barClosed, -1);
}

void Bench::pageDownRow()
{
    auto pages = [](const Subject& s, int most) {
        putCaret(s, 0);
        s.text->Scroll(0, 0);
        runLoopFor(300);
        focus(s);
        std::vector<double> times;
        for (int i = 0; i < most; ++i) {
            const wxPoint before = s.text->GetViewStart();
            const double ms =
                pressUntilPainted(s, WXK_PAGEDOWN, [&] { return s.text->GetViewStart() != before; });
            if (ms < 0)
                break;  // the end of the text
            times.push_back(ms);
            runLoopFor(3);
        }
        return figuresOf(times);
    };
    const int count = turns > 10000 ? 40 : 150;
    const Figures ref = pages(reference, count);
    const Figures down = pages(editor, count);
    printRow(wxString::Format("PageDown from the top (%d pages)", count).utf8_str(), down, &ref);
}

void Bench::memoryRow()
{
    TextPanel* panel = main->getEditor();
    // A long paragraph in a new text: 2,000 words written at once.
    focus(editor);
    wxString words;
    for (int w = 0; w < 2000; ++w)
        words << "word" << (w % 10) << ' ';
    panel->WriteText(words);
    runLoopFor(1000);
    malloc_trim(0);
    const size_t before = heapInUse();
    const long textBefore = panel->GetLastPosition();
    const auto start = Clock::now();
    for (int i = 0; i < 10000; ++i) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = letterKey(i);
        key.m_uniChar = letterKey(i);
        key.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(key);
        if (i % 20 == 0)
            runLoopFor(1);
    }
    runLoopFor(2000);
    const double seconds = msSince(start) / 1000;
    malloc_trim(0);
    const long typed = panel->GetLastPosition() - textBefore;
    const double perKey = (double(heapInUse()) - double(before)) / std::max(1L, typed);
    std::printf("%-40s %9.0f bytes per typed key (%ld keys in %.1f s; the text itself takes %zu bytes per "
                "character)\n",
                "memory while typing, long paragraph", perKey, typed, seconds, sizeof(wxChar));
    std::fflush(stdout);
}

int Bench::run()
{
    wxLog::EnableLogging(false);
    mainPrefs->ChangePref(keys::SPEAKERCHANGE.key, "1");
    main->SetSize(wxRect(0, 0, 1000, 700));
    runLoopFor(1000);
    const wxString dir = wxFileName::GetTempDir();
    const wxString longPath = writeTranscript(turns, dir + wxString::Format("/mirel-editor-bench-%d.rtf", turns));
    const wxString shortPath = writeTranscript(100, dir + "/mirel-editor-bench-100.rtf");
    makeReference(shortPath);

    TextPanel* panel = main->getEditor();
    editor = {main, panel, new PaintWatch(panel)};
    std::printf("transcript: %d speaker turns, %.1f MB of RTF; window %d x %d, zoom %.0f %%\n", turns,
                wxFileName::GetSize(longPath).ToDouble() / 1e6, main->GetSize().x, main->GetSize().y,
                panel->getZoom() * 100);
    if (memoryOnly) {
        memoryRow();
        wxRemoveFile(longPath);
        wxRemoveFile(shortPath);
        reference.frame->Destroy();
        return 0;
    }
    printHeader("editor");
    auto start = Clock::now();
    panel->load(longPath);
    // A long file loads in the background: the paint that counts is the
    // first one with the text.
    const double open = editor.watch->waitFor([panel] { return !panel->isLoading(); }, start, 120000);
    auto refStart = Clock::now();
    reference.text->LoadFile(longPath);
    const double refOpen = reference.watch->waitFor([] { return true; }, refStart);
    printOne("open (load call to painted)", open, refOpen);
    reference.text->LoadFile(shortPath);
    runLoopFor(2000);

    if (getenv("MIREL_BENCH_WIDTH_ONLY")) {
        for (int i = 0; i < 2; ++i)
            widthRows();
        panel->DiscardEdits();
        reference.frame->Destroy();
        return 0;
    }
    typingRows("end", panel->GetLastPosition(), reference.text->GetLastPosition());
    if (getenv("MIREL_BENCH_QUICK")) {
        panel->DiscardEdits();
        reference.frame->Destroy();
        return 0;
    }
    typingRows("middle", panel->GetLastPosition() / 2, reference.text->GetLastPosition() / 2);
    widthRows();
    typingRows("end after the changes", panel->GetLastPosition(), reference.text->GetLastPosition());
    pageDownRow();
    panel->DiscardEdits();
    wxRemoveFile(longPath);
    wxRemoveFile(shortPath);
    reference.frame->Destroy();
    return 0;
}

class BenchApp : public MirelApp {
public:
    bool OnInit() override
    {
        // The program's own start-up reads the command line.
        const char* turnsText = getenv("MIREL_BENCH_TURNS");
        const int turns = turnsText ? atoi(turnsText) : 5000;
        const bool memoryOnly = getenv("MIREL_BENCH_MEMORY_ONLY") != nullptr;
        if (!MirelApp::OnInit())
            return false;
        CallAfter([this, turns, memoryOnly] {
            Bench bench(frame.get(), turns, memoryOnly);
            result = bench.run();
            frame->getEditor()->DiscardEdits();
            frame->Close(true);
        });
        return true;
    }

    int OnExit() override
    {
        MirelApp::OnExit();
        return result;
    }

private:
    int result = 1;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new BenchApp);
    return wxEntry(argc, argv);
}
