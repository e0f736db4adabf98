// Times the opening of a long transcript in the real program, as a
// transcriber opens it from the recent-files popup, and what the process
// holds afterwards; and the same text in a bare frame with one rich-text
// control that loads it through the toolkit's own XML handler (the
// reference). Run it through run-bench.sh, which starts a virtual display.
//
//   loading_bench write <turns> <file.rtf>       the transcript (and file.xml)
//   loading_bench program <file.rtf> <turns>     the program opens it
//   loading_bench reference <file.xml> <turns>   the bare control loads it
//
// Each run prints key=value lines: open_ms (from the popup's event, or the
// load call, to the text painted on the screen), animation (whether the
// editor showed its busy animation meanwhile), rss_before_mb, rss_mb (once
// the window has been idle for a second) and peak_mb.
#include "app/Ids.h"
#include "app/Ids.h"
#include "app/main.h"
#include "editor/FileHandlers.h"
#include "editor/TextPanel.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <gdk/gdk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A field of /proc/self/status in megabytes (VmRSS, VmHWM).
double statusMegabytes(const char* field)
{
    double kilobytes = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, field, length) == 0 && line[length] == ':')
                kilobytes = std::atof(line + length + 1);
        std::fclose(status);
    }
    return kilobytes / 1024;
}

size_t paragraphCount(wxRichTextBuffer& buffer)
{
    return buffer.GetChildCount();
}

// The transcript: speaker turns of a bold label, 56 words and a time stamp
// each (about 370 bytes of RTF a turn), written by the program's own
// writer, and the same document through the toolkit's XML handler.
int writeTranscript(int turns, const wxString& path)
{
    const char* words[] = {"und", "so", "es", "ja", "wir", "die", "das", "ist", "nicht", "dann", "aber", "mal",
                           "was", "the", "and", "yes", "well", "but", "also", "hm", "über", "gesagt", "März"};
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
        for (int w = 0; w < 56; ++w)
            text << " " << wxString::FromUTF8(words[next++ % (sizeof words / sizeof *words)]);
        const long ms = turn * 5760L;
        text << wxString::Format(" #%02ld:%02ld:%02ld-%ld# ", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                                 ms / 100 % 10);
        auto* paragraph = new wxRichTextParagraph(&document);
        document.AppendChild(paragraph);
        paragraph->AppendChild(new wxRichTextPlainText(turn % 2 ? "Person 2:" : "Person 1:", paragraph, &bold));
        paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &plain));
    }
    document.UpdateRanges();
    wxString error;
    wxString xml = path.BeforeLast('.') + ".xml";
    if (!saveBufferToFile(document, path, &error) || !saveBufferToFile(document, xml, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", static_cast<const char*>(path.utf8_str()),
                     static_cast<const char*>(error.utf8_str()));
        return 1;
    }
    return 0;
}

// Polls until done() holds, then paints what is pending, waits until the X
// server has drawn it and hands over; gives up after two minutes.
class Waiter : public wxTimer {
public:
    Waiter(std::function<bool()> done, std::function<void()> then, std::function<void()> meanwhile)
        : done(std::move(done)), then(std::move(then)), meanwhile(std::move(meanwhile))
    {
    }
    void Notify() override
    {
        if (!done()) {
            meanwhile();
            if (msSince(started) > 120000) {
                std::fprintf(stderr, "the text was not shown within two minutes\n");
                std::exit(1);
            }
            return;
        }
        Stop();
        then();
    }
    void begin()
    {
        started = Clock::now();
        Start(2);
    }

private:
    std::function<bool()> done;
    std::function<void()> then, meanwhile;
    Clock::time_point started;
};

void paintNow(wxWindow* window)
{
    window->Update();
    gdk_display_sync(gdk_display_get_default());
}

// Lets the window be idle for a while, then prints the memory and ends.
void reportMemoryAndQuit(double rssBefore, wxWindow* window)
{
    auto* idle = new wxTimer();
    idle->Bind(wxEVT_TIMER, [rssBefore, window, idle](wxTimerEvent&) {
        std::printf("rss_before_mb=%.1f\nrss_mb=%.1f\npeak_mb=%.1f\n", rssBefore, statusMegabytes("VmRSS"),
                    statusMegabytes("VmHWM"));
        std::fflush(stdout);
        delete idle;
        std::_Exit(0);  // the figures are out; closing is not measured
        wxUnusedVar(window);
    });
    idle->StartOnce(1000);
}

// The program as it starts, with the transcript opened from the recent-files
// popup once the window stands.
class ProgramBench : public MirelApp {
public:
    bool OnInit() override
    {
        if (argc < 4)
            return false;
        path = argv[2];
        turns = std::atoi(argv[3]);
        argc = 1;
        if (!MirelApp::OnInit())
            return false;
        frame->SetSize(wxSize(1000, 700));
        CallAfter([this] { CallAfter([this] { open(); }); });
        return true;
    }

private:
    void open()
    {
        MainFrame* window = frame.get();
        TextPanel* editor = window->getEditor();
        paintNow(window);
        rssBefore = statusMegabytes("VmRSS");
        start = Clock::now();
        wxCommandEvent pick(wxEVT_BUTTON, ID_POPUP_TRANSCRIPT);
        pick.SetString(path);
        wxPostEvent(window, pick);
        waiter = new Waiter(
            [this, editor] {
                return editor->getJobCode() == 0 && !wxIsBusy() &&
                       paragraphCount(editor->GetBuffer()) == static_cast<size_t>(turns);
            },
            [this, window] {
                paintNow(window);
                std::printf("open_ms=%.1f\nanimation=%s\n", msSince(start), animationSeen ? "yes" : "no");
                reportMemoryAndQuit(rssBefore, window);
            },
            [this, editor] { animationSeen = animationSeen || editor->getJobCode() != 0; });
        waiter->begin();
    }

    wxString path;
    int turns = 0;
    double rssBefore = 0;
    bool animationSeen = false;
    Clock::time_point start;
    Waiter* waiter = nullptr;
};

// A bare frame with one rich-text control at the program's zoom of 150 %.
class ReferenceBench : public wxApp {
public:
    bool OnInit() override
    {
        if (argc < 4)
            return false;
        const wxString path = argv[2];
        turns = std::atoi(argv[3]);
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler("XML", "xml", wxRICHTEXT_TYPE_XML));
        auto* frame = new wxFrame(nullptr, wxID_ANY, "reference", wxPoint(0, 0), wxSize(1000, 700));
        control = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxBORDER_NONE | wxWANTS_CHARS);
        control->SetFontScale(1.5);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(control, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        CallAfter([this, frame, path] {
            paintNow(frame);
            const double rssBefore = statusMegabytes("VmRSS");
            const auto start = Clock::now();
            control->LoadFile(path, wxRICHTEXT_TYPE_XML);
            paintNow(frame);
            if (paragraphCount(control->GetBuffer()) != static_cast<size_t>(turns)) {
                std::fprintf(stderr, "the reference read %zu paragraphs\n", paragraphCount(control->GetBuffer()));
                std::exit(1);
            }
            std::printf("open_ms=%.1f\nanimation=no\n", msSince(start));
            reportMemoryAndQuit(rssBefore, frame);
        });
        return true;
    }

private:
    wxRichTextCtrl* control = nullptr;
    int turns = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("GDK_BACKEND", "x11", 1);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 4) {
        wxInitializer toolkit;
        installFileHandlers();
        return writeTranscript(std::atoi(argv[2]), wxString::FromUTF8(argv[3]));
    }
    if (mode == "program" && argc == 4) {
        wxApp::SetInstance(new ProgramBench);
    } else if (mode == "reference" && argc == 4) {
        wxApp::SetInstance(new ReferenceBench);
    } else {
        std::fprintf(stderr, "usage: loading_bench write|program|reference ...\n");
        return 2;
    }
    return wxEntry(argc, argv);
}
