// The self-closing message bubble: its size and place, its timer, a click.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/stopwatch.h>

#include "ControlTestKit.h"
#include "controls/MirelAutoToolTip.h"
#include "support/TestSupport.h"

using namespace controltest;

namespace {

// Measures the text in the window it is given, in a 14 point light Swiss font set here. The
// expected sizes and positions hold only while the bubble's own text has the same extent.
wxSize textSize(wxWindow* window, const wxString& text)
{
    wxClientDC dc(window);
    dc.SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
    return dc.GetTextExtent(text);
}

struct Bubble : ::testing::Test {
    HostFrame* frame = new HostFrame(wxSize(400, 300));
    MirelAutoToolTip* bubble = new MirelAutoToolTip(frame->host);
    void TearDown() override
    {
        parkPointer();
        // Destroying a top-level window only schedules its deletion; the pumping afterwards lets
        // that happen before the next test builds its frame.
        frame->Destroy();
        mireltest::pumpFor(30);
    }
};

}  // namespace

TEST_F(Bubble, ShowsSizedToItsTextCentredAndClosesAfterTwoSeconds)
{
    showAndSettle(frame);
    EXPECT_FALSE(bubble->IsShown()) << "hidden until a message";
    wxStopWatch watch;
    bubble->ShowMsg("Saved");
    EXPECT_TRUE(bubble->IsShown());
    wxSize text = textSize(bubble, "Saved");
    wxSize area = frame->host->GetClientSize();
    // The bubble is 10 pixels larger than its text each way. Integer division puts an odd pixel on
    // the far side: text 41 wide in an area of 400 gives x = 349 / 2 = 174, leaving 175 on the
    // right.
    EXPECT_EQ(bubble->GetSize(), wxSize(text.x + 10, text.y + 10));
    EXPECT_EQ(bubble->GetPosition(),
              wxPoint((area.x - text.x - 10) / 2, (area.y - text.y - 10) / 2));

    wxImage face = grab(bubble);
    EXPECT_EQ(pixel(face, 0, 0), wxColour(255, 255, 255)) << "outside the rounded corner";
    wxColour inside = pixel(face, 2, face.GetHeight() / 2);
    EXPECT_GT(inside.Red(), 225);
    EXPECT_LT(inside.Green(), 140);
    EXPECT_LT(inside.Blue(), 40) << "orange face " << inside;

    ASSERT_TRUE(mireltest::pumpUntil([&] { return !bubble->IsShown(); }, 15000));
    // Its timer may fire late on a busy machine, never early.
    EXPECT_GE(watch.Time(), 1950);
    // Stricter than the 15000 ms wait: a bubble closing after 9 seconds ends the wait but fails
    // here.
    EXPECT_LT(watch.Time(), 8000);
}

TEST_F(Bubble, ALaterMessageReplacesTheTextAndRestartsTheTimer)
{
    showAndSettle(frame);
    bubble->ShowMsg("Zoom 100%");
    mireltest::pumpFor(1500);
    ASSERT_TRUE(bubble->IsShown());
    wxStopWatch watch;
    bubble->ShowMsg("A longer message than before");
    wxSize text = textSize(bubble, "A longer message than before");
    EXPECT_EQ(bubble->GetSize().x, text.x + 10);
    EXPECT_EQ(bubble->GetPosition().x, (frame->host->GetClientSize().x - text.x - 10) / 2);
    // Now 3200 ms after the first message: a timer that was not restarted would have closed the
    // bubble about 500 ms into this wait.
    mireltest::pumpFor(1700);
    EXPECT_TRUE(bubble->IsShown()) << "2000 ms from the second message";
    ASSERT_TRUE(mireltest::pumpUntil([&] { return !bubble->IsShown(); }, 1500));
    EXPECT_GE(watch.Time(), 1950);
}

TEST_F(Bubble, AClickHidesItAtOnce)
{
    showAndSettle(frame);
    bubble->ShowMsg("Saved");
    mireltest::pumpFor(100);
    clickAt(bubble, wxPoint(5, 5));
    EXPECT_FALSE(bubble->IsShown());
    // Outlasts the two-second timer, so a late firing would fall within the wait.
    mireltest::pumpFor(2100);
    EXPECT_FALSE(bubble->IsShown()) << "the timer changes nothing later";
}

TEST_F(Bubble, ASmallParentGivesANegativePosition)
{
    auto* small = new wxPanel(frame->host, wxID_ANY, wxPoint(10, 10), wxSize(40, 20));
    auto* inSmall = new MirelAutoToolTip(small);
    showAndSettle(frame);
    inSmall->ShowMsg("A message wider than its parent");
    // The centring is not clamped to the parent's edge. Text of 200 by 20 in the 40 by 20 parent
    // gives x = (40 - 210) / 2 = -85 and y = (20 - 30) / 2 = -5.
    EXPECT_LT(inSmall->GetPosition().x, 0);
    EXPECT_LT(inSmall->GetPosition().y, 0);
}
