#include "MainWindowFixture.h"

#include "app/Defaults.h"
#include "app/LanguageTexts.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "app/images.h"

#include <wx/weakref.h>

void MainWindowTest::SetUp()
{
    dir = std::make_unique<mireltest::TempDir>();
    if (!images)
        images = new ImageDB;
    mainPrefs = new PreferenceManager(dir->file("prefs.pref"));
    mainPrefs->Add("PREFERENCE_PATH", dir->path());
    addSettingDefaults(*mainPrefs, dir->path());
    mainPrefs->ChangePref("LANGUAGE", "en");
    hotKeyPrefs = new PreferenceManager(dir->file("hotkeys.pref"));
    addKeyBindingDefaults(*hotKeyPrefs);
    languagePrefs = new PreferenceManager("lang");
    applyInterfaceTexts(*languagePrefs, "en");
}

void MainWindowTest::TearDown()
{
    if (frame)
        frame->Destroy();
    frame = nullptr;
    mireltest::pumpFor(50);
    delete mainPrefs;
    mainPrefs = nullptr;
    delete hotKeyPrefs;
    hotKeyPrefs = nullptr;
    delete languagePrefs;
    languagePrefs = nullptr;
    dir.reset();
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
    EXPECT_TRUE(mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); }));
    mireltest::pumpFor(100);
    return frame;
}

bool MainWindowTest::closeWindow()
{
    wxWeakRef<MainFrame> alive(frame);
    frame->Close();
    mireltest::pumpUntil([&] { return !alive; }, 2000);
    if (alive)
        return false;
    frame = nullptr;
    return true;
}

void MainWindowTest::restart()
{
    TearDown();
    SetUp();
}

void MainWindowTest::post(wxEventType type, int id, const wxString& text)
{
    postCommand(frame->GetEventHandler(), type, id, text);
    mireltest::pumpFor(30);
}

void MainWindowTest::message(int id, const wxString& text, long extra, int code)
{
    postMessage(frame->GetEventHandler(), id, text, extra, code);
    mireltest::pumpFor(30);
}
