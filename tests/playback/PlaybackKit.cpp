/*
 * Gives player tests a panel that logs the messages it receives, and puts known settings and texts
 * behind the global pointers while a test runs. A PlayerSettings object has to be made before the
 * code that reads those globals and outlive it, since its destructor puts the former pointers
 * back. Closing goes through the player first and the frame second, with the event loop run in
 * between.
 */
#include "PlaybackKit.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include "app/LanguageTexts.h"
#include "app/Message.h"
#include "app/images.h"
#include "playback/MediaDlg.h"
#include "support/TestSupport.h"

namespace playtest {

Listener::Listener(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    Bind(MIREL_EVT_MESSAGE, &Listener::record, this);
}

void Listener::record(wxCommandEvent& event)
{
    // The clock starts with the panel and clear() does not reset it, so times stay comparable
    // across a clear.
    heard.push_back({event.GetId(), event.GetString(), event.GetExtraLong(), event.GetInt(), clock.Time()});
}

int Listener::count(int id, const wxString& text) const
{
    int n = 0;
    for (const Heard& h : heard)
        n += h.id == id && h.text == text;
    return n;
}

int Listener::indexOf(int id, const wxString& text) const
{
    for (size_t i = 0; i < heard.size(); ++i)
        if (heard[i].id == id && heard[i].text == text)
            return static_cast<int>(i);
    return -1;
}

std::vector<Heard> Listener::all(int id) const
{
    std::vector<Heard> out;
    for (const Heard& h : heard)
        if (h.id == id)
            out.push_back(h);
    return out;
}

// The old pointers are saved in the initialisers, before the body replaces them.
PlayerSettings::PlayerSettings() : savedSettings(mainPrefs), savedTexts(languagePrefs)
{
    settings.Add("PLAYER_SEEK", "2000");
    settings.Add("PLAYER_VOL", "100");
    settings.Add("PLAYER_RATE", "100");
    settings.Add("VIDEO_ON_TOP", "0");
    applyInterfaceTexts(texts, "en");
    mainPrefs = &settings;
    languagePrefs = &texts;
    // Made once and kept for later tests; the destructor leaves it alone.
    if (!images)
        images = new ImageDB;
    ensurePrivateRuntimeDir();
}

PlayerSettings::~PlayerSettings()
{
    mainPrefs = savedSettings;
    languagePrefs = savedTexts;
}

ListenerFrame::ListenerFrame() : wxFrame(nullptr, wxID_ANY, "player test", wxPoint(0, 0), wxSize(300, 200))
{
    listener = new Listener(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(listener, 1, wxEXPAND);
    SetSizer(sizer);
}

void destroyAfterPlayer(wxFrame* frame, MediaDlg* player)
{
    if (player) {
        player->releaseMedia();
        // A timeout is recorded as a failure but does not return, so the frame is destroyed in
        // either case.
        EXPECT_TRUE(mireltest::pumpUntil([&] { return player->mediaReleased(); }, 15000))
            << "the player's media controls did not go";
    }
    frame->Destroy();
    mireltest::pumpFor(20);
}

void ensurePrivateRuntimeDir()
{
    // Static and writable, because mkdtemp puts the real name in place of the X's and the exit
    // handler reads it again.
    static char folder[] = "/tmp/mirel-runtime-XXXXXX";
    static const bool done = [] {
        if (!mkdtemp(folder))
            return false;
        setenv("XDG_RUNTIME_DIR", folder, 1);
        std::atexit([] { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); });
        return true;
    }();
    (void)done;
}

}  // namespace playtest
