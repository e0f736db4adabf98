// The slider with named ticks: values from real clicks and drags, snapping,
// what it reports and what it never reports, its geometry and its knob.
#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "ControlTestKit.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/images.h"
#include "controls/Slider.h"
#include "support/TestSupport.h"

using namespace controltest;

namespace {

// Each test gets a fresh host window, and its sliders are children of frame->host, so they are
// never deleted here: wxWidgets destroys children together with their parent. The helpers build
// sliders of both kinds, turn values into pixels and look up what was posted to the host.
struct Sliders : ::testing::Test {
    HostFrame* frame = new HostFrame(wxSize(500, 300));
    void SetUp() override { ensureImages(); }
    // The pointer is parked while the window still exists. Destroy() on a top-level window only
    // queues the deletion, so events are pumped for a moment to let it happen before the next test
    // opens its own window.
    void TearDown() override
    {
        parkPointer();
        frame->Destroy();
        mireltest::pumpFor(30);
    }
    // A slider that rests only on its ticks. They stand every 500 from 0 to 10000, 21 in all, and
    // only the multiples of 2000 carry a label: 4000 shows "4", while 4500 gets an empty one.
    Slider* seek()
    {
        auto* slider = new Slider("Seek", wxColour(207, 207, 207), ID_SLIDER_SEEK, frame->host,
                                  wxPoint(20, 20), wxSize(300, 30), 90, true);
        slider->setRange(0, 10000);
        for (long t = 0; t <= 10000; t += 500)
            slider->AddTick(t, t % 2000 ? wxString() : wxString::Format("%ld", t / 1000));
        slider->setValue(2000);
        return slider;
    }
    // A slider that can also rest between its ticks, with uneven gaps: 50 to 100 takes a third of
    // the track and 100 to 200 the rest.
    Slider* rate()
    {
        auto* slider = new Slider("Rate", wxColour(207, 207, 207), ID_SLIDER_RATE, frame->host,
                                  wxPoint(20, 80), wxSize(300, 30), 90, false);
        slider->setRange(50, 200);
        slider->AddTick(50, "0.5");
        slider->AddTick(100, "1");
        slider->AddTick(200, "2");
        slider->setValue(100);
        return slider;
    }
    // The window x at which the track shows the value.
    static int xOf(Slider* slider, long v, long min, long max)
    {
        // The pixel is rounded down, so reading it back can give slightly less than v. Tests that
        // need an exact value work it out from the pixel instead.
        wxRect r = slider->GetSliderRect();
        return r.x + static_cast<int>((v - min) * static_cast<double>(r.width) / (max - min));
    }
    // Searches from the newest event backwards and skips other event types. The result points into
    // the host's list, so use it before that list is cleared; it is null when no message has
    // arrived, which the tests assert before reading it.
    const controltest::Recorded* lastMessage() const
    {
        const auto& events = frame->host->events;
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->type == MIREL_EVT_MESSAGE)
                return &*it;
        return nullptr;
    }
};

}  // namespace

TEST_F(Sliders, SeekSliderReportsOnlyTicksAndTheOwnerIsNeverAnswered)
{
    Slider* slider = seek();
    showAndSettle(frame);
    mireltest::pumpFor(20);
    EXPECT_EQ(frame->host->count(MIREL_EVT_MESSAGE), 0) << "setRange and setValue post nothing";

    wxRect r = slider->GetSliderRect();
    // The left edge, two places that need not lie on a tick, the last pixel of the track, and a
    // place beyond its right end, which must give the maximum.
    for (int x : {r.x, r.x + 7, r.x + r.width / 3, r.x + r.width - 1, r.x + r.width + 5}) {
        clickAt(slider, wxPoint(x, r.y + 4));
        const Recorded* message = lastMessage();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->id, ID_SLIDER_SEEK);
        EXPECT_EQ(message->text, "Value changed by User");
        EXPECT_EQ(message->extra, slider->getValue());
        EXPECT_EQ(slider->getValue() % 500, 0) << "x " << x << " gave " << slider->getValue();
    }
    EXPECT_EQ(frame->host->count(MIREL_EVT_MESSAGE, ID_SLIDER_SEEK), 5) << "one per release";
    EXPECT_EQ(slider->getValue(), 10000) << "right of the track";

    frame->host->clear();
    // 1234 is 234 away from 1000 and 266 away from 1500, so it goes to 1000. Values outside the
    // range end at its limits.
    slider->setValue(1234);
    EXPECT_EQ(slider->getValue(), 1000);
    slider->setValue(750);
    EXPECT_EQ(slider->getValue(), 500) << "halfway between two ticks: the lower";
    slider->setValue(-5);
    EXPECT_EQ(slider->getValue(), 0);
    slider->setValue(99999);
    EXPECT_EQ(slider->getValue(), 10000);
    // Pumping first gives a queued message time to arrive; without it the count could be zero
    // merely because nothing had been delivered yet.
    mireltest::pumpFor(20);
    EXPECT_EQ(frame->host->count(MIREL_EVT_MESSAGE), 0);
}

TEST_F(Sliders, RateSliderSnapsOnlyNearATick)
{
    Slider* slider = rate();
    showAndSettle(frame);
    wxRect r = slider->GetSliderRect();
    // The range 50 to 200 spans 150 units.
    double perPixel = 150.0 / r.width;
    // One pixel to either side of the tick at 100 still gives 100. At 150 no tick is near, and the
    // expected value follows the rounded pixel: on a track 220 wide, 150 falls on offset 146,
    // which reads back as 50 + 99 = 149.
    struct Case {
        int x;
        long expected;
    } cases[] = {
        {xOf(slider, 100, 50, 200) + 1, 100},
        {xOf(slider, 100, 50, 200) - 1, 100},
        {xOf(slider, 150, 50, 200), 50 + static_cast<long>((xOf(slider, 150, 50, 200) - r.x) * perPixel)},
        {r.x - 20, 50},
    };
    for (const Case& c : cases) {
        clickAt(slider, wxPoint(c.x, r.y + 4));
        EXPECT_EQ(slider->getValue(), c.expected) << "x " << c.x;
        ASSERT_NE(lastMessage(), nullptr);
        EXPECT_EQ(lastMessage()->extra, c.expected);
    }
    slider->setValue(123);
    EXPECT_EQ(slider->getValue(), 123) << "the owner's value is not moved to a tick";
}

TEST_F(Sliders, OnlyAGestureBegunInsideMovesIt)
{
    Slider* slider = rate();
    showAndSettle(frame);
    wxRect r = slider->GetSliderRect();
    int y = r.y + 4;

    pressAt(slider, wxPoint(-30, y));
    moveTo(slider, wxPoint(xOf(slider, 150, 50, 200), y));
    release();
    EXPECT_EQ(frame->host->count(MIREL_EVT_MESSAGE), 0) << "pressed outside";
    EXPECT_EQ(slider->getValue(), 100);

    pressAt(slider, wxPoint(xOf(slider, 150, 50, 200), y));
    moveTo(slider, wxPoint(xOf(slider, 170, 50, 200), y));
    // Counted before the release, so these messages can only come from the press and the motion.
    int dragged = frame->host->count(MIREL_EVT_MESSAGE);
    EXPECT_GE(dragged, 1) << "a drag inside reports as it goes";
    EXPECT_GT(slider->getValue(), 160);
    // The slider is 30 pixels high, so y 60 is below it and the pointer has left with the button
    // still down. The value is read after this move, and coming back to 70 must not change it.
    moveTo(slider, wxPoint(xOf(slider, 170, 50, 200), 60));
    long left = slider->getValue();
    moveTo(slider, wxPoint(xOf(slider, 70, 50, 200), y));
    release();
    EXPECT_EQ(slider->getValue(), left) << "after leaving, neither motions nor the release act";
}

TEST_F(Sliders, GeometryAndTicks)
{
    auto* bare = new Slider("", wxNullColour, ID_PLAYER_SLIDER, frame->host, wxPoint(20, 150),
                            wxSize(200, 20), 0, false);
    EXPECT_EQ(bare->GetSliderRect(), wxRect(0, 0, 200, 20)) << "no caption, no ticks";
    EXPECT_EQ(bare->getValue(), 0);
    bare->setRange(50, 200);
    // The kept value 0 lies outside the new range of 50 to 200; the owner has to set a value after
    // setting the range.
    EXPECT_EQ(bare->getValue(), 0) << "setRange keeps the value";

    wxString caption = "A caption far wider than its column";
    // The caption column is given as 20 pixels, but the caption needs more, so the track has to
    // start behind the measured text.
    auto* wide = new Slider(caption, wxNullColour, 1, frame->host, wxPoint(20, 200),
                            wxSize(400, 30), 20, false);
    int tw = 0;
    wxFont font(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    wide->GetTextExtent(caption, &tw, nullptr, nullptr, nullptr, &font);
    wide->AddTick(0, "0");
    EXPECT_EQ(wide->GetSliderRect().x, 10 + tw);
    // GetRight() is the last pixel inside the rectangle, hence the extra 1 after the margin of 10.
    EXPECT_EQ(wide->GetSliderRect().GetRight(), 400 - 10 - 1);
    // A second tick at the same value replaces the label of the first.
    wide->AddTick(0, "zero");
    EXPECT_EQ(wide->getTicks().size(), 1u);
    EXPECT_EQ(wide->getTicks().at(0), "zero");
}

TEST_F(Sliders, TheKnobStaysInsideTheWindow)
{
    auto* slider = new Slider("", wxNullColour, ID_PLAYER_SLIDER, frame->host, wxPoint(20, 150),
                              wxSize(200, 16), 0, false);
    slider->setRange(0, 1000);
    showAndSettle(frame);
    wxImage knob = images->slider_but->Copy();
    wxColour centre(knob.GetRed(6, 6), knob.GetGreen(6, 6), knob.GetBlue(6, 6));

    slider->setValue(0);
    EXPECT_EQ(pixel(grab(slider), 6, 4), centre) << "at the minimum the knob starts at 0";
    slider->setValue(1000);
    // The knob is 12 wide, so at the maximum it covers x 188 to 199 and its centre column is 194.
    EXPECT_EQ(pixel(grab(slider), 200 - 12 + 6, 4), centre) << "at the maximum it ends at W";
}

TEST_F(Sliders, AnEmptyRangeNeitherCrashesNorInventsAValue)
{
    auto* slider = new Slider("Vol", wxNullColour, ID_SLIDER_VOLUME, frame->host, wxPoint(20, 20),
                              wxSize(200, 30), 40, false);
    slider->AddTick(0, "0");
    showAndSettle(frame);  // painted before any range is set
    clickAt(slider, wxPoint(120, 4));
    EXPECT_EQ(slider->getValue(), 0);
    // A range whose ends are equal has a span of 0, which must not be divided by; a click gives
    // its single value.
    slider->setRange(5, 5);
    clickAt(slider, wxPoint(150, 4));
    EXPECT_EQ(slider->getValue(), 5);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->extra, 5);

    // With a 10-pixel column and a margin on the right, 15 pixels leave nothing for the track. A
    // click then gives the minimum, although the value was 50 before.
    auto* narrow = new Slider("", wxNullColour, 2, frame->host, wxPoint(20, 60), wxSize(15, 30),
                              10, false);
    narrow->AddTick(0, "0");
    narrow->setRange(0, 100);
    narrow->setValue(50);
    clickAt(narrow, wxPoint(5, 4));
    EXPECT_EQ(narrow->getValue(), 0) << "a track without width";
}

// Neither a click on the slider nor Tab takes the keyboard focus from where
// it is (the editor keeps it while the player's sliders are used).
TEST_F(Sliders, NeitherAClickNorTabGivesItTheFocus)
{
    // Tab follows the order of creation, so the slider is created between the two text fields: Tab
    // from the first would reach it if it accepted the focus.
    auto* first = new wxTextCtrl(frame->host, wxID_ANY, "", wxPoint(20, 150), wxSize(100, -1));
    Slider* slider = seek();
    auto* second = new wxTextCtrl(frame->host, wxID_ANY, "", wxPoint(20, 200), wxSize(100, -1));
    showAndSettle(frame);
    first->SetFocus();
    mireltest::pumpFor(50);
    clickAt(slider, wxPoint(xOf(slider, 5000, 0, 10000), slider->GetSliderRect().GetTop() + 2));
    EXPECT_EQ(wxWindow::FindFocus(), first);
    typeKey(WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), second) << "Tab stopped on the slider";
}
