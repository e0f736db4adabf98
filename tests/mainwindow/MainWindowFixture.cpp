/*
 * Hosts a real main window inside the test process, with helpers to drive and inspect it. SetUp()
 * puts fresh global stores over a temporary folder, build() creates the frame and points the key
 * filter at it, and the posting helpers queue an event and then pump the loop so that it can
 * arrive. The stores must exist before build() and outlive the frame, so TearDown() removes the
 * frame first. Media files are generated by command-line tools on first use, and DialogAnswers
 * replies to modal dialogs from queues.
 */
#include "MainWindowFixture.h"
#include "support/RealInput.h"

#include "app/Defaults.h"
#include "app/LanguageTexts.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "app/main.h"
#include "controls/BitmapButton.h"
#include "editor/TextPanel.h"
#include "playback/MediaDlg.h"
#include "playback/MediaSlider.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/mediactrl.h>

#include <wx/weakref.h>

namespace mainwindowtest {

namespace {

wxString mediaFolder()
{
    static mireltest::TempDir folder;
    return folder.path();
}

// Runs the command only when the file is not there yet. A failing command is recorded as a test
// failure, but the path is still returned, so the caller may then hold a path to nothing.
wxString made(const wxString& name, const std::string& command)
{
    const wxString path = mediaFolder() + "/" + name;
    if (!wxFileName::FileExists(path)) {
        const std::string line = command + " 2>/dev/null";
        EXPECT_EQ(std::system(line.c_str()), 0) << line;
    }
    return path;
}

}  // namespace

const wxString& toneWav()
{
    static const wxString path =
        made("tone.wav", "sox -n -r 44100 -c 1 -b 16 '" + std::string(mediaFolder().utf8_str()) + "/tone.wav' synth 10 sine 440");
    return path;
}

const wxString& speechWav()
{
    static const wxString path = made(
        "speech.wav", "espeak-ng -w '" + std::string(mediaFolder().utf8_str()) +
                          "/speech.wav' 'This is an interview about the town. We talk about the market, the bread and "
                          "the weather on a sunny day, and the people who came to see it.'");
    return path;
}

const wxString& videoMp4()
{
    static const wxString path =
        made("clip.mp4", "ffmpeg -loglevel error -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i "
                         "sine=frequency=440:sample_rate=44100 -t 20 -c:v libx264 -preset ultrafast -pix_fmt yuv420p "
                         "-c:a aac -shortest '" + std::string(mediaFolder().utf8_str()) + "/clip.mp4'");
    return path;
}

const wxString& longSpeechWav()
{
    const std::string speech = std::string(speechWav().utf8_str());
    std::string pieces;
    // sox joins its input files in order and writes to the last name, so naming the speech 14
    // times repeats it. The call to speechWav() above makes sure that the input exists.
    for (int i = 0; i < 14; ++i)
        pieces += "'" + speech + "' ";
    static const wxString path =
        made("long-speech.wav", "sox " + pieces + "'" + std::string(mediaFolder().utf8_str()) + "/long-speech.wav'");
    return path;
}

int KeyFilter::FilterEvent(wxEvent& event)
{
    // A frame that holds input swallows the event before the key bindings see it. Without a frame
    // events pass through, so the filter can stay registered between closeWindow() and the next
    // build().
    if (frame && frame->holdsInput(event))
        return Event_Processed;
    return frame ? filterBoundKey(event, frame) : Event_Skip;
}

long playerPosition(MediaDlg* player)
{
    return long(player->getMediaCtrl()->Tell());
}

std::string pref(const wxString& key)
{
    return mireltest::utf8(mainPrefs->GetPref(key));
}

wxString textOf(TextPanel* editor)
{
    wxString text = editor->GetValue();
    if (text.EndsWith("\n"))
        text.RemoveLast();
    return text;
}

wxRect screenRect(wxWindow* window)
{
    return wxRect(window->GetScreenPosition(), window->GetSize());
}

// Hidden windows and those without an area are left out. Each pair is compared once, and windows
// that merely touch are no fault: ten pixels wide at x 0 and at x 10, they share no pixel.
std::vector<std::string> crowding(const std::vector<wxWindow*>& windows, const wxRect& area, const std::string& what)
{
    std::vector<wxWindow*> shown;
    for (wxWindow* window : windows)
        if (window->IsShown() && window->GetSize().x > 0 && window->GetSize().y > 0)
            shown.push_back(window);
    auto describe = [](wxWindow* window) {
        const wxRect rect = screenRect(window);
        return mireltest::utf8(window->GetName()) + " at " + std::to_string(rect.x) + "," + std::to_string(rect.y) +
               " " + std::to_string(rect.width) + "x" + std::to_string(rect.height);
    };
    std::vector<std::string> faults;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!area.Contains(screenRect(shown[i])))
            faults.push_back(what + ": " + describe(shown[i]) + " sticks out");
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (screenRect(shown[i]).Intersects(screenRect(shown[j])))
                faults.push_back(what + ": " + describe(shown[i]) + " and " + describe(shown[j]) + " overlap");
    }
    return faults;
}

int DialogAnswers::Enter(wxDialog* dialog)
{
    // The toolkit's file dialog passes the hook twice: answer it once.
    if (dialog == shown)
        return wxID_NONE;
    if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
        shown = dialog;
        fileDialogs.push_back(files->GetMessage());
        const wxString path = paths.empty() ? wxString() : paths.front();
        if (!paths.empty())
            paths.erase(paths.begin());
        // An empty path, queued or because the queue ran out, cancels the dialog before it is
        // shown. Otherwise wxID_NONE lets the real dialog run and take the path.
        if (path.empty())
            return wxID_CANCEL;
        mireltest::confirmFileChooser(files, path);
        return wxID_NONE;
    }
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        messages.push_back(box->GetMessage());
    else
        messages.push_back(dialog->GetTitle());
    // Runs before the answer is taken from the queue, so the callback can still set the reply to
    // this very box.
    if (onMessage)
        onMessage();
    const int answer = answers.empty() ? wxID_OK : answers.front();
    if (!answers.empty())
        answers.erase(answers.begin());
    return answer;
}

}  // namespace mainwindowtest

MainWindowTest::Stores::Stores()
{
    // Made once and kept for later fixtures: the destructor frees only the three preference
    // stores.
    if (!images)
        images = new ImageDB;
    mainPrefs = new PreferenceManager(dir.file("prefs.pref"));
    mainPrefs->Add("PREFERENCE_PATH", dir.path());
    mainPrefs->Add("CACHE_PATH", dir.path());
    addSettingDefaults(*mainPrefs, dir.path());
    mainPrefs->ChangePref("LANGUAGE", "en");
    hotKeyPrefs = new PreferenceManager(dir.file("hotkeys.pref"));
    addKeyBindingDefaults(*hotKeyPrefs);
    languagePrefs = new PreferenceManager("lang");
    applyInterfaceTexts(*languagePrefs, "en");
}

MainWindowTest::Stores::~Stores()
{
    delete mainPrefs;
    mainPrefs = nullptr;
    delete hotKeyPrefs;
    hotKeyPrefs = nullptr;
    delete languagePrefs;
    languagePrefs = nullptr;
}

// Replaces the main store object, so changes that were not saved to prefs.pref are lost. Close the
// window first; the key and language stores stay as they are.
void MainWindowTest::reloadSettings()
{
    delete mainPrefs;
    mainPrefs = new PreferenceManager(dir->file("prefs.pref"));
    mainPrefs->Add("PREFERENCE_PATH", dir->path());
    mainPrefs->Add("CACHE_PATH", dir->path());
    addSettingDefaults(*mainPrefs, dir->path());
    EXPECT_TRUE(mainPrefs->Load());
}

void MainWindowTest::SetUp()
{
    stores = std::make_unique<Stores>();
    dir = &stores->dir;
}

void MainWindowTest::TearDown()
{
    if (filterAdded)
        wxEvtHandler::RemoveFilter(&keyFilter);
    filterAdded = false;
    keyFilter.frame = nullptr;
    if (frame)
        frame->Destroy();
    frame = nullptr;
    // Destroy() on a top-level window only schedules its deletion. The loop has to run here, while
    // the stores still exist, because the frame's destructor runs in it.
    mireltest::pumpFor(50);
    dir = nullptr;
    stores.reset();
}

void MainWindowTest::seed(const std::map<wxString, wxString>& settings)
{
    for (const auto& entry : settings)
        mainPrefs->ChangePref(entry.first, entry.second);
}

MainFrame* MainWindowTest::build(const wxSize& size)
{
    frame = new MainFrame("Mirel", wxPoint(50, 50), size);
    frame->Show(true);
    frame->Layout();
    // A second build in one test only points the filter at the new frame. wxWidgets links filters
    // into a chain, so the same object must not be added twice.
    if (!filterAdded)
        wxEvtHandler::AddFilter(&keyFilter);
    filterAdded = true;
    keyFilter.frame = frame;
    EXPECT_TRUE(mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); }));
    mireltest::pumpFor(100);
    return frame;
}

bool MainWindowTest::closeWindow()
{
    // The weak reference turns null when the frame is really deleted. If the frame is still there
    // after two seconds, the pointer is kept so that TearDown() can destroy it.
    wxWeakRef<MainFrame> alive(frame);
    frame->Close();
    mireltest::pumpUntil([&] { return !alive; }, 2000);
    if (alive)
        return false;
    frame = nullptr;
    keyFilter.frame = nullptr;
    return true;
}

// Both calls are virtual, so a derived fixture's own set-up runs too. Paths into the old temporary
// folder are stale afterwards.
void MainWindowTest::restart()
{
    TearDown();
    SetUp();
}

void MainWindowTest::post(wxEventType type, int id, const wxString& text)
{
    postTo(frame, type, id, text);
}

void MainWindowTest::message(int id, const wxString& text, long extra, int code)
{
    messageTo(frame, id, text, extra, code);
}

void MainWindowTest::postTo(wxWindow* parent, wxEventType type, int id, const wxString& text)
{
    postCommand(parent->GetEventHandler(), type, id, text);
    mireltest::pumpFor(30);
}

void MainWindowTest::messageTo(wxWindow* parent, int id, const wxString& text, long extra, int code)
{
    postMessage(parent->GetEventHandler(), id, text, extra, code);
    mireltest::pumpFor(30);
}

void MainWindowTest::playMedia(const wxString& path)
{
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(frame->loadMedia(path));
    // Loaded once the length reached the time bar.
    ASSERT_TRUE(mireltest::pumpUntil([&] { return showsPlaying() && frame->getTimeBar()->getMaxTime() > 0; }, 8000))
        << "the media does not play";
}

bool MainWindowTest::showsPlaying() const
{
    auto* button = dynamic_cast<BitmapButton*>(wxWindow::FindWindowById(ID_PLAYPAUSE, frame));
    return button && button->isSelected();
}
