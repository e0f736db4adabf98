// Times the editor on a two-hour transcript (1,000 paragraphs of two
// speakers, 20,000 words, 1,000 time stamps) at the default zoom of 150 %,
// in a real window: the time-stamp key until the stamp is painted, and one
// typed character at the end of the text until it is painted. Run it under
// a display (run-bench.sh starts a virtual one).
#include "app/SettingKeys.h"
#include "app/Defaults.h"
#include "app/Ids.h"
#include "app/LanguageTexts.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "editor/EditorBackpanel.h"
#include "editor/FileHandlers.h"
#include "editor/RTFHandler.h"
#include "editor/TextPanel.h"

#include <wx/app.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <gdk/gdk.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures {
    double median;
    double p95;
    double worst;
    double cpuMedian;  // of this thread alone: without the X server's share and waits
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Times the work rounds times, running between before each round untimed.
Figures measure(int rounds, const std::function<void()>& work, const std::function<void()>& between)
{
    std::vector<double> times, cpu;
    for (int i = 0; i < rounds; ++i) {
        between();
        const double cpuStart = threadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    return {times[times.size() / 2], times[times.size() * 95 / 100], times.back(), cpu[cpu.size() / 2]};
}

// Lets the toolkit finish what is queued (layout on idle, paints).
// Lets the window finish what it does when idle, as it does between a
// transcriber's keys: after a resize the control lays the whole text out
// only once it has been idle for a moment, and until then every edit lays
// out all the text behind it.
void settle()
{
    const wxLongLong until = wxGetLocalTimeMillis() + 600;
    while (wxGetLocalTimeMillis() < until) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
}

// Paints what is pending now and waits until the X server has drawn it.
void paintNow(wxWindow* window)
{
    window->Update();
    gdk_display_sync(gdk_display_get_default());
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Runs the event loop for a while and returns its longest turn: a key
// pressed meanwhile waits at most that long.
double longestTurn(int ms)
{
    double longest = 0;
    const auto start = std::chrono::steady_clock::now();
    while (msSince(start) < ms) {
        const auto turn = std::chrono::steady_clock::now();
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        longest = std::max(longest, msSince(turn));
        wxMilliSleep(5);
    }
    return longest;
}

// A transcript of the given number of speaker turns as an RTF file written
// by the program's writer: each turn a bold label, about 25 words and a
// time stamp (about 250 bytes of RTF).
wxString writeLongTranscript(int turns, const wxString& path)
{
    const char* words[] = {"und", "dann", "haben", "wir", "gesagt", "dass", "es", "so", "nicht",
                           "weitergeht", "über", "Grüße", "the", "interview", "was", "recorded", "in", "März"};
    wxRichTextBuffer document;
    wxRichTextAttr plain, bold;
    plain.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
    plain.SetTextColour(*wxBLACK);
    bold = plain;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    document.SetBasicStyle(plain);
    document.DeleteChildren();
    unsigned next = 0;
    for (int turn = 0; turn < turns; ++turn) {
        wxString text;
        for (int w = 0; w < 25; ++w)
            text << " " << wxString::FromUTF8(words[next++ % (sizeof words / sizeof *words)]);
        const long ms = turn * 720L;
        text << wxString::Format(" #%02ld:%02ld:%02ld-%ld#", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms / 100 % 10);
        auto* paragraph = new wxRichTextParagraph(&document);
        document.AppendChild(paragraph);
        paragraph->AppendChild(new wxRichTextPlainText(turn % 2 ? "Person 2:" : "Person 1:", paragraph, &bold));
        paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &plain));
    }
    document.UpdateRanges();
    wxString error;
    if (!saveBufferToFile(document, path, &error))
        std::fprintf(stderr, "cannot write %s: %s\n", static_cast<const char*>(path.utf8_str()),
                     static_cast<const char*>(error.utf8_str()));
    return path;
}

// An RTF reader in front of the program's own that notes whether the busy
// cursor is on while it reads.
struct BusyNotingReader : wxRichTextRTFHandler {
    bool busySeen = false;
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override
    {
        busySeen = busySeen || wxIsBusy();
        return wxRichTextRTFHandler::DoLoadFile(buffer, stream);
    }
};

struct LongFigures {
    double load;         // load until painted, the busy cursor on
    bool busyWhileLoading;
    double settled;      // the longest turn of the event loop in the 3 s after
    double widthChange;  // a wider editor: until painted
    double widthSettled; // and the longest turn in the 3 s after
    double key;          // a typed key in the middle until painted
};

// Loads the transcript into the editor, then widens and narrows the window
// and types a key in the middle of the text.
LongFigures timeLongTranscript(wxFrame* frame, TextPanel* editor, const wxString& path)
{
    LongFigures figures{};
    editor->DiscardEdits();
    auto* reader = new BusyNotingReader();
    wxRichTextBuffer::InsertHandler(reader);
    auto start = std::chrono::steady_clock::now();
    editor->load(path);
    paintNow(editor);
    figures.load = msSince(start);
    figures.busyWhileLoading = reader->busySeen;
    wxRichTextBuffer::RemoveHandler("RTF");  // the reader, first in the list
    figures.settled = longestTurn(3000);

    const wxSize size = frame->GetSize();
    start = std::chrono::steady_clock::now();
    frame->SetSize(wxSize(size.x + 300, size.y));
    paintNow(editor);
    figures.widthChange = msSince(start);
    figures.widthSettled = longestTurn(3000);
    frame->SetSize(size);
    paintNow(editor);
    longestTurn(3000);

    editor->SetInsertionPoint(editor->GetLastPosition() / 2);
    editor->ShowPosition(editor->GetLastPosition() / 2);
    longestTurn(1000);
    start = std::chrono::steady_clock::now();
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'x';
    key.m_uniChar = 'x';
    key.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(key);
    paintNow(editor);
    figures.key = msSince(start);
    longestTurn(1000);
    editor->DiscardEdits();
    return figures;
}

// The machine's load average over the last minute, printed beside the figures.
double loadAverage()
{
    double load = 0;
    if (FILE* loadFile = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(loadFile, "%lf", &load) != 1)
            load = 0;
        std::fclose(loadFile);
    }
    return load;
}

void printRow(const char* what, const Figures& f)
{
    std::printf("%-34s %8.2f %8.2f %8.2f %10.2f ms\n", what, f.median, f.p95, f.worst, f.cpuMedian);
}

// The time-stamp key and typing on a two-hour transcript written into the
// editor; true when their 95th percentiles stay under 16 ms.
bool timeTypingOnTwoHours(wxFrame* frame, TextPanel* editor)
{
    // The transcript, written through the editor's own operations: twenty
    // words, then Enter, which ends the paragraph with a stamp and starts
    // the next with the other speaker's label.
    const char* words[] = {"und", "dann", "haben", "wir", "gesagt", "dass", "es", "so", "nicht",
                           "weitergeht", "über", "Grüße", "the", "interview", "was", "recorded", "in", "März"};
    const auto buildStart = std::chrono::steady_clock::now();
    editor->Freeze();
    unsigned next = 0;
    for (int p = 0; p < 1000; ++p) {
        wxString body;
        for (int w = 0; w < 20; ++w)
            body << (w ? " " : "") << wxString::FromUTF8(words[next++ % (sizeof words / sizeof *words)]);
        editor->WriteText(body);
        editor->setCurTime(p * 7200);
        editor->addText("%enter%", wxNullFont, wxNullColour, false);
    }
    editor->Thaw();
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - buildStart).count();
    const long words20k = editor->GetLastPosition();
    settle();

    // A stamp after every few words and a new paragraph after every third
    // stamp, as while transcribing: first at the end of the transcript,
    // then in its middle. Only the stamps are timed.
    long time = 7200000;
    int stamps = 0;
    auto typeAhead = [&] {
        editor->WriteText("und dann haben wir gesagt");
        if (++stamps % 3 == 0)
            editor->addText("%enter%", wxNullFont, wxNullColour, false);
        paintNow(editor);
    };
    auto stampKey = [&] {
        editor->setCurTime(time += 1300);
        editor->addTimeStamp(-1, true);
        paintNow(editor);
    };
    editor->SetInsertionPointEnd();
    editor->ShowPosition(editor->GetLastPosition());
    settle();
    const Figures stampAtEnd = measure(60, stampKey, typeAhead);
    editor->SetInsertionPoint(words20k / 2);
    editor->ShowPosition(words20k / 2);
    settle();
    const Figures stampInMiddle = measure(60, stampKey, typeAhead);

    // Typing at the end, a new paragraph after every 120 characters; only
    // the characters are timed.
    editor->SetInsertionPointEnd();
    editor->ShowPosition(editor->GetLastPosition());
    settle();
    int typed = 0;
    const Figures typing = measure(300, [&] {
        const int code = ++typed % 7 == 0 ? ' ' : 'a' + typed % 26;
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        key.m_uniChar = code;
        key.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(key);
        paintNow(editor);
    }, [&] {
        if (typed % 120 == 0)
            editor->addText("%enter%", wxNullFont, wxNullColour, false);
    });

    const double load = loadAverage();
    std::printf("transcript: 1000 speaker turns (%d paragraphs), %ld characters, built in %.1f s; "
                "zoom %.0f %%; window %d x %d; load average %.1f\n",
                editor->GetNumberOfLines(), words20k, buildMs / 1000, editor->getZoom() * 100,
                frame->GetSize().x, frame->GetSize().y, load);
    std::printf("%-34s %8s %8s %8s %10s\n", "until painted", "median", "95%", "worst", "CPU median");
    printRow("time-stamp key, end of text", stampAtEnd);
    printRow("time-stamp key, middle of text", stampInMiddle);
    printRow("typed key, end of text", typing);
    return stampAtEnd.p95 < 16 && typing.p95 < 16;
}

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        // The editor's diagnostics are not part of the figures.
        wxLog::EnableLogging(false);
        installFileHandlers();
        return true;
    }
    int OnRun() override;
};

int BenchApp::OnRun()
{
    PreferenceManager settings{wxString()}, keys{wxString()}, texts{wxString()};
    settings.Add("PREFERENCE_PATH", wxFileName::GetTempDir());
    addSettingDefaults(settings, wxFileName::GetTempDir());
    addKeyBindingDefaults(keys);
    applyInterfaceTexts(texts, "en");
    mainPrefs = &settings;
    hotKeyPrefs = &keys;
    languagePrefs = &texts;
    images = new ImageDB();
    settings.ChangePref(keys::SPEAKERCHANGE.key, "1");
    settings.ChangePref(keys::TIMESTAMP_FONT.key, "Arial:12:0:0:0");

    auto* frame = new wxFrame(nullptr, ID_MAIN_FRAME, "Mirel", wxPoint(0, 0), wxSize(1000, 700));
    auto* area = new EditorBackpanel(frame);
    auto* editor = new TextPanel(area);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(editor, 1, wxEXPAND | wxALL, 37);
    area->SetSizer(sizer);
    frame->Show();
    settle();
    editor->doZoom(1.5);

    const bool longOnly = argc > 1 && wxString(argv[1]) == "--long";
    const bool typingOk = longOnly || timeTypingOnTwoHours(frame, editor);

    // Long transcripts: eight hours (2 MB) and a generated 10 MB one.
    bool longOk = true;
    std::printf("\n%-22s %9s %5s %12s %12s %12s %8s\n", "long transcript", "load", "busy", "longest turn",
                "wider", "longest turn", "key");
    for (const auto& [turns, name] : {std::pair<int, const char*>{8000, "8 hours"}, {40064, "10 MB"}}) {
        const wxString path = wxFileName::GetTempDir() + wxString::Format("/mirel-bench-%d.rtf", turns);
        writeLongTranscript(turns, path);
        const LongFigures f = timeLongTranscript(frame, editor, path);
        const double megabytes = wxFileName::GetSize(path).ToDouble() / 1e6;
        wxRemoveFile(path);
        char what[64];
        std::snprintf(what, sizeof what, "%s, %.1f MB", name, megabytes);
        std::printf("%-22s %7.0f ms %5s %9.0f ms %9.0f ms %9.0f ms %5.0f ms   load average %.1f\n", what, f.load,
                    f.busyWhileLoading ? "yes" : "no", f.settled, f.widthChange, f.widthSettled, f.key,
                    loadAverage());
        longOk = longOk && f.busyWhileLoading && f.key < 1000;
        if (turns == 8000)
            longOk = longOk && f.load < 2000 && std::max(f.widthChange, f.widthSettled) < 500;
    }
    frame->Destroy();
    settle();
    return typingOk && longOk ? 0 : 1;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    setenv("GDK_BACKEND", "x11", 1);
    return wxEntry(argc, argv);
}
