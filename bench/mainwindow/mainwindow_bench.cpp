// Times the program's start-up to a window a transcriber can work in: the
// main window shown, the recording loaded with its length, its waveform
// drawn from the cache file, and a transcript opened in the editor and
// painted; then the close, up to the preference files written.
//
// The start is the moment in MIREL_BENCH_T0_NS (nanoseconds of the real-time
// clock, taken by the script just before it starts this process), so the
// process start and the toolkit's set-up count. The transcript is opened the
// way the recent list opens it, right after the start-up.
// Usage: mainwindow_bench [-p host:port] <media file> <transcript>   (prints
// key=value lines)
#include "app/main.h"
#include "editor/TextPanel.h"
#include "playback/MediaDlg.h"
#include "playback/MediaSlider.h"
#include "playback/Waveform.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

long long startNs = 0;

double msSinceStart(long long ns)
{
    return double(ns - startNs) / 1e6;
}

class BenchApp : public MirelApp {
public:
    bool OnInit() override
    {
        const char* start = getenv("MIREL_BENCH_T0_NS");
        startNs = start ? atoll(start) : nowNs();
        if (argc < 3) {
            fprintf(stderr, "usage: mainwindow_bench <media file> <transcript>\n");
            return false;
        }
        // The program's start-up takes the options and the media file; the
        // transcript, last, is opened after it.
        transcript = argv[argc - 1];
        argc -= 1;
        printf("toolkit_ready_ms=%.1f\n", msSinceStart(nowNs()));
        if (!MirelApp::OnInit())
            return false;
        printf("window_shown_ms=%.1f\n", msSinceStart(nowNs()));
        frame->getEditor()->load(transcript);
        printf("transcript_opened_ms=%.1f\n", msSinceStart(nowNs()));
        poll.Bind(wxEVT_TIMER, &BenchApp::onPoll, this);
        poll.Start(2);
        return true;
    }

    int OnExit() override
    {
        const int result = MirelApp::OnExit();
        const long long written = nowNs();
        printf("close_to_prefs_written_ms=%.1f\n", double(written - closeNs) / 1e6);
        printf("close_start_ns=%lld\n", closeNs);
        fflush(stdout);
        return result;
    }

private:
    bool usable() const
    {
        MainFrame* window = frame.get();
        return window && window->IsShownOnScreen() && window->getPlayer()->getMaxTime() > 0 &&
               window->getTimeBar()->getMaxTime() > 0 && window->getWaveform()->getLoadState() == 100 &&
               window->getEditor()->GetLastPosition() > 10000;
    }

    void onPoll(wxTimerEvent&)
    {
        if (!usable()) {
            if (msSinceStart(nowNs()) < 30000)
                return;
            MainFrame* window = frame.get();
            fprintf(stderr, "not usable after 30 s: length %d, waveform %d, transcript %ld\n",
                    window ? window->getPlayer()->getMaxTime() : -1,
                    window ? window->getWaveform()->getLoadState() : -1,
                    window ? long(window->getEditor()->GetLastPosition()) : -1L);
            exit(1);
        }
        poll.Stop();
        // Everything that waits to be painted is painted now.
        frame->Update();
        printf("usable_ms=%.1f\n", msSinceStart(nowNs()));
        fflush(stdout);
        CallAfter([this] {
            closeNs = nowNs();
            frame->Close();
        });
    }

    wxString transcript;
    wxTimer poll;
    long long closeNs = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new BenchApp);
    return wxEntry(argc, argv);
}
