// Opens one recording after another in the whole program, as a transcriber
// does with Ctrl+O: video and sound files in turn, each switch made from
// another state of the previous file (playing, paused, stopped at its end,
// still loading, its waveform still decoding). Prints one line per switch,
// so that a run that ends early shows how far it came and in which state.
//
// Usage: switch_stress <switches> <seed> <media file>...   (prints
// "switch N ..." lines and, at the end, "survived N" and how many of
// GStreamer's players are still alive: 1, the last file's, unless old ones
// leak)
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/main.h"
#include "playback/MediaDlg.h"
#include "playback/Waveform.h"
#include "playback/WaveformCache.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The state the previous file is left in when the next one is opened.
enum class Before { playing, paused, atTheEnd, loading, decoding, count };

// GStreamer's players alive in this process: each runs a thread of that name.
int playerThreads()
{
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name == "GstPlay";
    }
    return count;
}

const char* nameOf(Before before)
{
    switch (before) {
    case Before::playing: return "playing";
    case Before::paused: return "paused";
    case Before::atTheEnd: return "at-the-end";
    case Before::loading: return "loading";
    case Before::decoding: return "decoding";
    default: return "?";
    }
}

class StressApp : public MirelApp {
public:
    bool OnInit() override
    {
        if (argc < 4) {
            fprintf(stderr, "usage: switch_stress <switches> <seed> <media file>...\n");
            return false;
        }
        switches = atoi(argv[1].utf8_str());
        random.seed(static_cast<unsigned>(atoi(argv[2].utf8_str())));
        for (int i = 3; i < argc; ++i)
            files.push_back(argv[i]);
        argc = 1;
        if (!MirelApp::OnInit())
            return false;
        step.Bind(wxEVT_TIMER, &StressApp::onStep, this);
        step.StartOnce(500);
        return true;
    }

private:
    MediaDlg* player() const { return frame->getPlayer(); }

    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }

    // Opens the next file: a sound file after a video and the other way
    // round more often than not.
    void switchFile()
    {
        ++done;
        const wxString& path = files[static_cast<size_t>(done + pick(2)) % files.size()];
        before = static_cast<Before>(pick(static_cast<int>(Before::count)));
        // A waveform that is decoded rather than read from its cache.
        if (before == Before::decoding || pick(3) == 0)
            wxRemoveFile(waveformCachePath(setting(keys::CACHE_PATH), path));
        // Transcribers slow the playback down: every load sets the stored
        // speed, which GStreamer does by a seek of its own.
        const int rate = pick(3) == 0 ? 100 : 50 + 5 * pick(11);
        changeSetting(keys::PLAYER_RATE, wxString::Format("%d", rate));
        printf("switch %d %s at %d %% then %s\n", done, path.utf8_str().data(), rate, nameOf(before));
        fflush(stdout);
        loaded = frame->loadMedia(path);
        clock.Start();
        phase = 0;
    }

    // One look at the player every few milliseconds: brings the file into
    // its state, then opens the next.
    void onStep(wxTimerEvent&)
    {
        if (!frame) {
            return;
        }
        if (done >= switches) {
            // The old files' players go once they have reported their stop.
            if (playerThreads() > 1 && clock.Time() < 15000) {
                step.StartOnce(50);
                return;
            }
            printf("survived %d\n", done);
            printf("players alive at the end: %d\n", playerThreads());
            fflush(stdout);
            frame->Close(true);
            return;
        }
        if (done == 0 || advance())
            switchFile();
        step.StartOnce(5);
    }

    // True when the file stands in its state and the next may come.
    bool advance()
    {
        const long waited = clock.Time();
        const bool ready = loaded && !player()->isLoading() && player()->getMaxTime() > 0;
        if (!loaded || waited > 15000)
            return true;
        switch (before) {
        case Before::loading:
            return waited >= pick(60);
        case Before::decoding:
            return ready || waited >= 150;
        case Before::playing:
            // Now and then the speed changes while it plays.
            if (ready && phase == 0 && pick(4) == 0) {
                player()->setRate(50 + 10 * pick(11));
                phase = 1;
            }
            return ready && waited >= 100 + pick(600);
        case Before::paused:
            if (ready && phase == 0) {
                player()->Pause(true);
                phase = 1;
                pauseAt = waited + pick(400);
            }
            return phase == 1 && waited >= pauseAt;
        case Before::atTheEnd:
            if (ready && phase == 0) {
                player()->setCurTime(std::max(player()->getMaxTime() - 300, 0));
                player()->Play();
                phase = 1;
            }
            // The end pauses the player by itself.
            return phase == 1 && waited > 400 && !player()->isPlaying();
        default:
            return true;
        }
    }

    int switches = 0;
    int done = 0;
    std::vector<wxString> files;
    std::mt19937 random;
    wxTimer step;
    wxStopWatch clock;
    Before before = Before::playing;
    bool loaded = false;
    int phase = 0;
    long pauseAt = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new StressApp);
    return wxEntry(argc, argv);
}
