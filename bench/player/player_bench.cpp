// Benchmark of the player (not a test), under an X display:
//  - load: from MediaDlg::loadMedia until "New Audio Loaded" has arrived with
//    the file's true length, for a long MP3, several runs;
//  - tick: the GUI thread's cost of one 40 ms position broadcast (reading the
//    position, queueing and delivering "Time changed" to a listener that takes
//    it for display) while the MP3 plays.
// Usage: player_bench <file.mp3> <true length in ms> [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/mediactrl.h>
#include <wx/panel.h>

#include "app/Ids.h"
#include "app/LanguageTexts.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "playback/MediaDlg.h"
#include "playback/MediaStatusTimer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The playing control's position, read as the player reads it.
class ControlPosition : public PositionSource {
public:
    // Borrows the control, which must outlive this object.
    explicit ControlPosition(wxMediaCtrl* control) : control(control) {}
    bool hasMedia() const override { return true; }
    bool isPlaying() const override { return true; }
    long readPosition() override
    {
        // A failed Tell() gives -1, which becomes 0. A valid position is cut to 32 bits: 61500
        // stays 61500.
        const wxFileOffset tell = control->Tell();
        return tell > 0 ? static_cast<int32_t>(tell & 0xffffffff) : 0;
    }

private:
    wxMediaCtrl* control;
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Handles what is waiting now and returns without blocking for more. With no active loop the
// dispatching is skipped and only the queued wx events are delivered.
void pump()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop && loop->Pending())
        loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
}

// Keeps events moving until the condition holds, and returns false on a timeout. The condition is
// tested first, so one that already holds costs no pumping. Given a condition that is never true,
// it serves as a pause that still handles events.
template <typename Condition>
bool pumpUntil(Condition condition, double timeoutMs)
{
    const auto start = Clock::now();
    while (!condition()) {
        if (msSince(start) > timeoutMs)
            return false;
        // true means a Yield() within another one returns quietly instead of asserting.
        wxTheApp->Yield(true);
        pump();
    }
    return true;
}

// Takes a copy, so the caller's order survives the sort. The vector must not be empty; an even
// count gives the upper middle value, for 500 values the one at index 250.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Stands in for the window that receives the player's messages. loadedLength is -1 until the load
// message arrives, and run() waits on that.
class Listener : public wxPanel {
public:
    explicit Listener(wxWindow* parent) : wxPanel(parent)
    {
        Bind(MIREL_EVT_MESSAGE, [this](wxCommandEvent& e) {
            if (e.GetId() == ID_PLAYER_STATE && e.GetString() == "New Audio Loaded")
                loadedLength = player ? player->getMaxTime() : -1;
            if (e.GetId() == ID_PLAYER_TIME) {
                ++ticks;
                // A position equal to the player's current time skips the update, so such a tick
                // costs only the delivery.
                if (player && e.GetExtraLong() != player->getCurTime())
                    player->updateTime(e.GetExtraLong());
            }
        });
    }
    // Set after construction, because MediaDlg needs the listener first; the handler tests it for
    // null until then.
    MediaDlg* player = nullptr;
    long loadedLength = -1;
    long ticks = 0;
};

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        // SetActiveTarget() returns the previous target, which the caller must delete. Logging to
        // stderr keeps a log message from opening a dialog during a run.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        return true;
    }
    // Replaces the main loop, so events move only when run() pumps them. The result becomes the
    // exit status.
    int OnRun() override { return run(); }

    int run()
    {
        if (argc < 3) {
            std::fprintf(stderr, "usage: player_bench <file.mp3> <length ms> [runs]\n");
            return 2;
        }
        const wxString path = argv[1];
        const long trueLength = std::atol(argv[2]);
        const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

        PreferenceManager settings("");
        PreferenceManager texts("");
        settings.Add("PLAYER_SEEK", "2000");
        settings.Add("VIDEO_ON_TOP", "0");
        applyInterfaceTexts(texts, "en");
        // These globals point at locals of run() and are valid only until it returns, so the
        // player is made and used within that span.
        mainPrefs = &settings;
        languagePrefs = &texts;
        images = new ImageDB;

        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
        auto* listener = new Listener(frame);
        frame->Show();
        auto* player = new MediaDlg(listener);
        listener->player = player;
        pump();

        std::vector<double> loads;
        for (int i = 0; i < runs; ++i) {
            // Reset before each load, or the length from the previous run would end the wait at
            // once.
            listener->loadedLength = -1;
            const auto start = Clock::now();
            if (!player->loadMedia(path)) {
                std::fprintf(stderr, "cannot load: %s\n", player->getLoadError().utf8_str().data());
                return 1;
            }
            if (!pumpUntil([&] { return listener->loadedLength >= 0; }, 5000)) {
                std::fprintf(stderr, "no \"New Audio Loaded\"\n");
                return 1;
            }
            // Taken before the length check and the pause below, so neither counts towards the
            // load time.
            loads.push_back(msSince(start));
            // Up to 100 ms of difference passes: for a true length of 3600000, 3599950 is accepted
            // and 3599800 ends the benchmark.
            if (std::labs(listener->loadedLength - trueLength) > 100) {
                std::fprintf(stderr, "length %ld at the load, true length %ld\n", listener->loadedLength,
                             trueLength);
                return 1;
            }
            pumpUntil([] { return false; }, 300);
        }

        // One broadcast after another on the playing control, each timed on
        // its own: the reading, the queueing and the listener's handling.
        ControlPosition control(player->getMediaCtrl());
        MediaStatusTimer broadcaster;
        broadcaster.setPlayer(&control);
        broadcaster.AddStatusListener(listener);
        // Measuring starts once the position has passed 500 ms, or after 3 s at the latest, since
        // the result is not checked.
        pumpUntil([&] { return player->getMediaCtrl()->Tell() > 500; }, 3000);
        std::vector<double> ticks;
        for (int i = 0; i < 500; ++i) {
            const auto start = Clock::now();
            broadcaster.Notify();
            // Delivers the queued message inside the timed span; left to the next pump, its
            // handling would go unmeasured.
            listener->GetEventHandler()->ProcessPendingEvents();
            ticks.push_back(msSince(start));
            // A 4 ms pause outside the timing lets the position move on between ticks.
            pumpUntil([] { return false; }, 4);
        }

        std::printf("load of %s (%ld ms): best %.1f ms, median %.1f ms over %d runs (target < 300 ms)\n",
                    path.utf8_str().data(), trueLength, *std::min_element(loads.begin(), loads.end()),
                    median(loads), runs);
        std::vector<double> sorted = ticks;
        std::sort(sorted.begin(), sorted.end());
        const auto over = std::count_if(ticks.begin(), ticks.end(), [](double t) { return t >= 1.0; });
        // The product is formed before the integer division: 500 * 99 / 100 is index 495, which
        // leaves four larger values above it.
        std::printf("one broadcast tick on the GUI thread: median %.3f ms, 99th percentile %.3f ms,"
                    " max %.3f ms, %ld of %zu ticks at 1 ms or more (target < 1 ms)\n",
                    median(ticks), sorted[sorted.size() * 99 / 100], sorted.back(), static_cast<long>(over),
                    ticks.size());
        std::fflush(stdout);
        frame->Destroy();
        // Runs the work still pending while settings and texts, which the globals point at, exist.
        pump();
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Must come before wxEntry(), which starts GTK, and GTK picks its display backend then. The 1
    // overrides a value already set.
    setenv("GDK_BACKEND", "x11", 1);
    // wxEntry() uses this instance instead of creating one, and wxWidgets deletes it at the end.
    wxApp::SetInstance(new BenchApp);
    return wxEntry(argc, argv);
}
