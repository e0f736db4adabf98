// Benchmark of the waveform view (not a test): how long a 1-hour recording
// with a cache file takes from the start of its load to the painted view, and
// what one 40 ms position tick costs while the view follows playback, at
// every zoom, with the view's memory at each zoom.
// Usage: waveform_bench [runs] [ticks]   (on a display; see run-bench.sh)
#include "app/SettingKeys.h"
#include "app/Ids.h"
#include "app/LanguageTexts.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "playback/Waveform.h"
#include "playback/WaveformCache.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Handles what is pending without waiting.
void dispatchPending()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop)
        while (loop->Pending())
            loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
}

void settle(int ms)
{
    const auto start = Clock::now();
    while (msSince(start) < ms) {
        wxTheApp->Yield(true);
        dispatchPending();
        usleep(2000);
    }
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// One hour of speech-like peaks: syllables, words and pauses.
WaveformPeaks hourOfPeaks(bool stereo)
{
    WaveformPeaks peaks;
    std::mt19937 random(3600);
    const int pairs = 3600 * 20;
    double envelope = 0;
    for (int i = 0; i < pairs; ++i) {
        if (i % 7 == 0)
            envelope = std::uniform_int_distribution<int>(0, 9)(random) < 2 ? 0 : 20 + random() % 90;
        const int32_t positive = static_cast<int32_t>(envelope * (0.6 + 0.4 * ((random() % 100) / 100.0)));
        const int32_t negative = -static_cast<int32_t>(positive * 0.9);
        peaks.channel1.insert(peaks.channel1.end(), {positive, negative});
        if (stereo)
            peaks.channel2.insert(peaks.channel2.end(), {negative * -1, positive * -1});
    }
    peaks.maximum = 110;
    return peaks;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))];
}

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxLog::SetLogLevel(wxLOG_Warning);  // the view's log lines would be timed too
        return true;
    }
    int OnRun() override;
    int runs = 7;
    int ticks = 500;
};

int BenchApp::OnRun()
{
    char folderTemplate[] = "/tmp/mirel-waveform-bench-XXXXXX";
    const wxString folder = wxString::FromUTF8(mkdtemp(folderTemplate));
    PreferenceManager settings(""), texts("");
    applyInterfaceTexts(texts, "en");
    settings.ChangePref(keys::PREFERENCE_PATH.key, folder);
    settings.ChangePref(keys::CACHE_PATH.key, folder);
    mainPrefs = &settings;
    languagePrefs = &texts;
    images = new ImageDB();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "waveform bench", wxPoint(0, 0), wxSize(1300, 200));
    auto* view = new Waveform(frame, ID_WAVEFORM, wxPoint(0, 0), wxSize(1280, 160));
    frame->Show();
    settle(300);

    std::printf("view 1280 x 160, %d loads, 3 rounds of %d ticks per zoom (times on the GUI thread)\n",
                runs, ticks);
    for (bool stereo : {false, true}) {
        // A media file of some size and its cache: the view reads only the cache.
        const wxString media = folder + (stereo ? "/hour-stereo.mp3" : "/hour.mp3");
        std::ofstream(media.utf8_str().data()) << std::string(4321, 'm');
        const WaveformPeaks peaks = hourOfPeaks(stereo);
        WaveformSource source;
        waveformSourceOf(media, source);
        writeWaveformCache(waveformCachePath(folder, media), source, peaks);

        std::vector<double> loads;
        for (int run = 0; run < runs; ++run) {
            view->setCurTime(0);
            settle(50);
            const auto start = Clock::now();
            view->loadWaveform(media);
            while (view->getLoadState() != 100 && msSince(start) < 5000)
                dispatchPending();
            // The load's end paints the view at once, inside the handler.
            loads.push_back(msSince(start));
            settle(30);
        }
        std::printf("1-hour %s cached waveform to the painted view: best %.1f ms, median %.1f ms,"
                    " worst %.1f ms (target < 50)\n",
                    stereo ? "stereo" : "mono", *std::min_element(loads.begin(), loads.end()),
                    median(loads), *std::max_element(loads.begin(), loads.end()));
    }

    // Following playback: the position moves by 40 ms a tick, the view keeps
    // the cursor at its place and repaints at once. Each zoom is swept in
    // three rounds; the best round counts, the others measured the machine.
    view->setMaxTime(3600000);
    struct Sweep {
        double median = 1e9, p95 = 1e9, worst = 0, cpu = 1e9;
    };
    std::vector<Sweep> best(11);
    long memoryLow = 0, memoryHigh = 0;
    for (int round = 0; round < 3; ++round)
        for (int tenths = 1; tenths <= 10; ++tenths) {
            view->doZoom(tenths / 10.0);
            int32_t time = 600000 + tenths * 200000;
            view->setCurTime(time);
            settle(20);
            std::vector<double> costs, cpu;
            for (int i = 0; i < ticks; ++i) {
                time += 40;
                const auto start = Clock::now();
                const double cpuStart = threadCpuMs();
                view->setCurTime(time);
                costs.push_back(msSince(start));
                cpu.push_back(threadCpuMs() - cpuStart);
                dispatchPending();
            }
            const long memory = residentKb();
            memoryLow = memoryLow ? std::min(memoryLow, memory) : memory;
            memoryHigh = std::max(memoryHigh, memory);
            Sweep& b = best[tenths];
            if (median(costs) < b.median)
                b = {median(costs), percentile(costs, 0.95),
                     *std::max_element(costs.begin(), costs.end()), median(cpu)};
        }
    double worstMedian = 0, worstP95 = 0;
    for (int tenths = 1; tenths <= 10; ++tenths) {
        const Sweep& b = best[tenths];
        std::printf("zoom %.1f: tick median %.2f ms, 95th percentile %.2f ms, worst %.2f ms"
                    " (processor time median %.2f ms)\n",
                    tenths / 10.0, b.median, b.p95, b.worst, b.cpu);
        worstMedian = std::max(worstMedian, b.median);
        worstP95 = std::max(worstP95, b.p95);
    }
    std::printf("tick at the worst zoom: median %.2f ms, 95th percentile %.2f ms (target < 2)\n", worstMedian,
                worstP95);
    std::printf("resident memory over all zooms: %.1f to %.1f MB\n", memoryLow / 1024.0, memoryHigh / 1024.0);

    frame->Destroy();
    settle(50);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    mainPrefs = nullptr;
    languagePrefs = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("GDK_BACKEND", "x11", 1);
    auto* app = new BenchApp;
    if (argc > 1)
        app->runs = std::max(1, std::atoi(argv[1]));
    if (argc > 2)
        app->ticks = std::max(10, std::atoi(argv[2]));
    wxApp::SetInstance(app);
    int one = 1;
    char* none[] = {argv[0], nullptr};
    return wxEntry(one, none);
}
