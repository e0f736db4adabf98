// The recent-files popup under its button, with real hovering and clicks.
#include "ControlTestKit.h"
#include "LayoutTestKit.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "controls/OpenFilePopup.h"
#include "support/RealInput.h"
#include "support/ScreenGrab.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <memory>

using layouttest::RecordingPanel;

namespace {

class CountingPopup : public OpenFilePopup {
public:
    using OpenFilePopup::OpenFilePopup;
    bool Show(bool show = true) override
    {
        if (show)
            ++shows;
        return OpenFilePopup::Show(show);
    }
    int shows = 0;
};

const wxString LONG_PATH = "/home/someone/recordings/" + wxString('n', 60) + ".wav";

class Popup : public testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<PreferenceManager>("");
        texts = std::make_unique<PreferenceManager>("");
        mainPrefs = settings.get();
        languagePrefs = texts.get();
        texts->ChangePref("LAST_OPENED", "Last opened");
        settings->ChangePref("LAST_MEDIA_1", "/m/one.wav");
        settings->ChangePref("LAST_MEDIA_2", LONG_PATH);
        settings->ChangePref("LAST_MEDIA_3", "/m/three.mp3");
        settings->ChangePref("LAST_MEDIA_4", "");

        frame = new wxFrame(nullptr, wxID_ANY, "popup", wxPoint(0, 0), wxSize(600, 400));
        owner = new RecordingPanel(frame);
        anchor = new wxPanel(owner, wxID_ANY, wxPoint(100, 50), wxSize(40, 40));
        anchor->SetBackgroundColour(*wxBLUE);
        popup = new CountingPopup(owner, ID_POPUP_MEDIA, "LAST_MEDIA_");
        popup->Assign(anchor);
        popup->addCommand("Open media file", ID_LOAD);
        frame->Show();
        mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); });
        mireltest::pumpFor(100);
    }
    void TearDown() override
    {
        frame->Destroy();
        mireltest::pumpFor(30);
        mainPrefs = nullptr;
        languagePrefs = nullptr;
    }
    void releaseAt(int y)
    {
        wxMouseEvent event(wxEVT_LEFT_UP);
        event.SetPosition(wxPoint(60, y));
        event.SetEventObject(popup);
        popup->GetEventHandler()->ProcessEvent(event);
    }
    std::unique_ptr<PreferenceManager> settings, texts;
    wxFrame* frame;
    RecordingPanel* owner;
    wxPanel* anchor;
    CountingPopup* popup;
};

TEST_F(Popup, OpensUnderItsButtonSizedForItsRows)
{
    ASSERT_FALSE(popup->IsShown());
    popup->Show(true);
    mireltest::pumpFor(50);
    ASSERT_TRUE(popup->IsShown());
    wxPoint a = anchor->GetScreenPosition();
    EXPECT_EQ(popup->GetScreenPosition(),
              wxPoint(std::max(35, a.x + (40 - 230) / 2), a.y + 40));
    EXPECT_EQ(popup->GetSize(), wxSize(230, 149)) << "one command row, three entries";

    // A file opened meanwhile shows at the next opening.
    popup->Hide();
    OpenFilePopup::sortFileList("/m/four.ogg", "LAST_MEDIA_");
    popup->Show(true);
    EXPECT_EQ(popup->GetSize().y, 167);
}

TEST_F(Popup, ShowsItsRoundedShapeOverWhatLiesBehind)
{
    // The popup is cut to its rounded body and pointer when it is shown
    // (not while it waits hidden): beside the pointer and at the body's
    // corners the window behind shows.
    owner->SetBackgroundColour(*wxGREEN);
    owner->Refresh();
    mireltest::pumpFor(50);
    popup->Show(true);
    const wxRect place = popup->GetScreenRect();
    wxImage shot;
    const bool shaped = mireltest::pumpUntil([&] {
        shot = mireltest::grabScreen(place);
        return shot.IsOk() && controltest::pixel(shot, place.width / 2, place.height / 2) != *wxGREEN;
    });
    ASSERT_TRUE(shaped) << "the popup's body did not show";
    EXPECT_EQ(controltest::pixel(shot, 0, 13), *wxGREEN) << "the body's top left corner is cut away";
    EXPECT_EQ(controltest::pixel(shot, place.width - 1, place.height - 1), *wxGREEN) << "bottom right corner";
    EXPECT_EQ(controltest::pixel(shot, 2, 2), *wxGREEN) << "beside the pointer, above the body";
}

// An empty entry keeps its slot: the popup shows the entries before it,
// and the later ones do not move up into it.
TEST_F(Popup, AnEmptyEntryEndsTheShownList)
{
    settings->ChangePref("LAST_MEDIA_2", "");
    popup->Show(true);
    EXPECT_EQ(popup->GetSize(), wxSize(230, 113)) << "one entry shown";
    releaseAt(106);  // the empty second slot
    mireltest::pumpFor(30);
    EXPECT_TRUE(owner->received.empty());
    popup->Show(true);
    releaseAt(88);
    mireltest::pumpFor(30);
    ASSERT_EQ(owner->received.size(), 1u);
    EXPECT_EQ(owner->received[0].text, "/m/one.wav");
}

TEST_F(Popup, SavePopupHasOnlyItsCommands)
{
    auto* save = new OpenFilePopup(owner, -1, "");
    save->Assign(anchor);
    save->addCommand("Save", ID_SAVE);
    save->addCommand("Save as", ID_SAVEAS);
    save->Show(true);
    EXPECT_EQ(save->GetSize(), wxSize(230, 81));
    save->Hide();
}

// The recent entries are files to open, not disabled rows: their text is as
// dark as the command's.
TEST_F(Popup, EntriesAreWrittenAsDarkAsTheCommands)
{
    popup->Show(true);
    mireltest::pumpFor(50);
    const wxImage shot = controltest::grab(popup);
    auto darkest = [&](int top, int height) {
        int dark = 255;
        for (int y = top; y < top + height; ++y)
            for (int x = 12; x < 200; ++x) {
                const wxColour c = controltest::pixel(shot, x, y);
                dark = std::min(dark, (c.Red() + c.Green() + c.Blue()) / 3);
            }
        return dark;
    };
    const int command = darkest(25, 22);  // the command row
    const int entry = darkest(83, 18);    // the first entry's slot
    EXPECT_LT(command, 80);
    EXPECT_LE(entry, command + 16) << "command " << command << ", entry " << entry;
    popup->Hide();
}

TEST_F(Popup, ClickPostsTheRowAndAlwaysHides)
{
    // One command row (25-46): the separator at 56, the title at 65-82,
    // the slots at 83-100, 101-118, 119-136 and 137-154.
    struct { int y; int id; wxString text; } cases[] = {
        {30, ID_LOAD, ""},
        {88, ID_POPUP_MEDIA, "/m/one.wav"},
        {106, ID_POPUP_MEDIA, LONG_PATH},  // shown shortened
        {136, ID_POPUP_MEDIA, "/m/three.mp3"},
        {56, 0, ""},   // separator
        {70, 0, ""},   // title
        {142, 0, ""},  // empty fourth slot
        {8, 0, ""},    // the pointer
    };
    for (const auto& c : cases) {
        owner->received.clear();
        popup->Show(true);
        releaseAt(c.y);
        EXPECT_FALSE(popup->IsShown()) << "y " << c.y;
        EXPECT_TRUE(owner->received.empty()) << "posted, not queued";
        mireltest::pumpFor(30);
        if (c.id == 0) {
            EXPECT_TRUE(owner->received.empty()) << "y " << c.y;
            continue;
        }
        ASSERT_EQ(owner->received.size(), 1u) << "y " << c.y;
        EXPECT_EQ(owner->received[0].type, wxEVT_COMMAND_BUTTON_CLICKED);
        EXPECT_EQ(owner->received[0].id, c.id);
        EXPECT_EQ(owner->received[0].text, c.text);
    }
}

// A click on the button is a choice too: its own command (an open dialog)
// follows, and the popup goes rather than stay over the window until the
// pointer happens to cross it again.
TEST_F(Popup, GoesWhenItsButtonIsClicked)
{
    // The button's command: a dialog over the button, closed once it is up.
    bool dialogClosed = false;
    anchor->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& event) {
        event.Skip();
        anchor->CallAfter([&] {
            wxDialog box(frame, wxID_ANY, "Open", wxDefaultPosition, wxSize(200, 200));
            wxTimer close;
            // Placed over the pointer, as a chooser often comes up.
            const wxPoint pointer = wxGetMousePosition();
            close.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (!box.IsShownOnScreen())
                    return;
                if (!box.GetScreenRect().Contains(pointer))
                    box.Move(pointer - wxPoint(100, 100));
                else
                    box.EndModal(wxID_OK);
            });
            close.Start(300);
            box.ShowModal();
            dialogClosed = true;
        });
    });
    mireltest::moveTo(anchor, wxPoint(20, 20));
    ASSERT_TRUE(mireltest::pumpUntil([&] { return popup->IsShown(); })) << "entering the button opens it";
    mireltest::clickAt(anchor, wxPoint(20, 20));
    EXPECT_TRUE(mireltest::pumpUntil([&] { return !popup->IsShown(); })) << "the popup stayed after the click";
    ASSERT_TRUE(mireltest::pumpUntil([&] { return dialogClosed; }, 5000)) << "the dialog did not come and go";
    // The pointer rests where it clicked: the dialog's going is no new visit.
    EXPECT_FALSE(mireltest::pumpUntil([&] { return popup->IsShown(); }, 1000)) << "the popup came back";
    mireltest::moveTo(anchor, wxPoint(24, 18));
    EXPECT_TRUE(mireltest::pumpUntil([&] { return popup->IsShown(); })) << "a move over the button opens it again";
}

TEST_F(Popup, FollowsTheRealPointer)
{
    auto run = [](const std::string& steps) {
        ASSERT_TRUE(layouttest::waitForChild(layouttest::startXdotool(steps)));
        mireltest::pumpFor(150);
    };
    run(layouttest::moveTo(owner, wxPoint(400, 300)) + "sleep 0.1" +
        layouttest::moveTo(anchor, wxPoint(20, 20)) + "sleep 0.2");
    EXPECT_TRUE(popup->IsShown()) << "entering the button opens it";

    // Down through the button's bottom rows onto the popup, then rest.
    run(layouttest::moveTo(anchor, wxPoint(20, 38)) + "sleep 0.05" +
        layouttest::moveTo(popup, wxPoint(115, 30)) + "sleep 0.1");
    EXPECT_TRUE(popup->IsShown());
    popup->shows = 0;
    mireltest::pumpFor(1000);
    EXPECT_LE(popup->shows, 1) << "the popup keeps showing itself again";
    EXPECT_TRUE(popup->IsShown());

    run(layouttest::moveTo(owner, wxPoint(500, 300)) + "sleep 0.1");
    EXPECT_FALSE(popup->IsShown()) << "leaving the popup closes it";

    run(layouttest::moveTo(anchor, wxPoint(20, 20)) + "sleep 0.2" +
        layouttest::moveTo(owner, wxPoint(120, 20)) + "sleep 0.1");
    EXPECT_FALSE(popup->IsShown()) << "leaving the button upward closes it";

    // Out through the bottom rows but beside the popup: it closes shortly.
    run(layouttest::moveTo(anchor, wxPoint(20, 20)) + "sleep 0.2" +
        layouttest::moveTo(anchor, wxPoint(20, 38)) + "sleep 0.05" +
        layouttest::moveTo(owner, wxPoint(450, 95)) + "sleep 0.1");
    mireltest::pumpFor(600);
    EXPECT_FALSE(popup->IsShown());
}

}  // namespace
