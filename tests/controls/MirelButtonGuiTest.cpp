// The text button: its minimum size, its stretched face, and a click that
// counts only when the mouse is released over the button.
#include "app/images.h"
#include "controls/MirelButton.h"
#include "support/ScreenGrab.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

using mireltest::pumpFor;
using mireltest::pumpUntil;

namespace {

class ButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The images are created once and outlive the fixture: TearDown leaves them, so later
        // tests reuse the same set.
        if (!images)
            images = new ImageDB;
        frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(40, 40), wxSize(300, 120));
        // a frame stretches a lone child over its whole client area: the
        // buttons stand on a panel instead
        panel = new wxPanel(frame);
        panel->SetBackgroundColour(wxColour(207, 207, 207));
        // Button events are command events and travel up from the button through the panel, so one
        // handler on the frame collects the ids. It captures the fixture, which must outlive the
        // frame.
        frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { clicks.push_back(e.GetId()); });
    }
    void TearDown() override
    {
        frame->Destroy();
        pumpFor(30);
    }

    // The panel owns the button. Its fixed id 700 is the value the click tests expect in clicks.
    // The wait for the screen matters to callers that grab pixels or compute screen positions from
    // the returned button.
    MirelButton* place(const wxSize& size, const wxString& label, bool light = false)
    {
        auto* button = new MirelButton(panel, 700, wxPoint(20, 20), size, label, light, *wxWHITE);
        frame->Show();
        pumpUntil([&] { return button->IsShownOnScreen(); });
        pumpFor(100);
        return button;
    }

    wxImage shot(wxWindow* window)
    {
        // Refresh only marks the window as dirty and Update asks for the paint; the pumping gives
        // the drawing time to appear before the picture is taken.
        window->Refresh();
        window->Update();
        pumpFor(150);
        return mireltest::grabWindow(window);
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    std::vector<int> clicks;
};

wxColour at(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

}  // namespace

TEST_F(ButtonTest, MinimumSizeFollowsTheLabelOrTheGivenWidth)
{
    int textWidth = 0, textHeight = 0;
    const wxFont font = MirelButton::buttonFont();
    frame->GetTextExtent("English", &textWidth, &textHeight, nullptr, nullptr, &font);
    struct Case { wxSize size; const char* label; wxSize minimum; };
    // A width of -1 is measured from the label, while 0 is taken literally and 120 is kept
    // although the label is shorter. The height of 24 gives way to the 21 pixels of the face in
    // each case.
    const Case cases[] = {
        {wxSize(-1, 24), "English", wxSize(textWidth + 6, 21)},
        {wxSize(0, 24), "English", wxSize(0, 21)},
        {wxSize(120, 24), "x", wxSize(120, 21)},
    };
    for (const Case& c : cases) {
        auto* button = new MirelButton(panel, wxID_ANY, wxDefaultPosition, c.size, c.label, false, *wxWHITE);
        EXPECT_EQ(button->GetMinSize(), c.minimum) << c.label;
        button->Destroy();
    }
}

TEST_F(ButtonTest, FaceIsStretchedFromItsThreeSlices)
{
    const wxImage& grey = *images->but_grey;
    const wxImage face = MirelButton::composeFace(grey, 50, *wxWHITE).ConvertToImage();
    ASSERT_EQ(face.GetWidth(), 50);
    ASSERT_EQ(face.GetHeight(), 21);
    for (int y = 0; y < 21; ++y) {
        // Source columns 0-2 form the left end, column 3 the stretched middle and columns 4-6 the
        // right end. At width 50 the right end starts at 47, so face column 48 must equal source
        // column 5.
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(at(face, x, y), at(grey, x, y));
            EXPECT_EQ(at(face, 47 + x, y), at(grey, 4 + x, y));
        }
        // An assertion that stops at the first wrong pixel, since a bad middle could otherwise
        // report 44 x 21 = 924 failures.
        for (int x = 3; x < 47; ++x)
            ASSERT_EQ(at(face, x, y), at(grey, 3, y)) << x << "," << y;
    }
}

// The toolkit never reports a best size below the minimum size, so the
// composed width shows once the button is wider than its minimum.
TEST_F(ButtonTest, WiderButtonIsRecomposedAtItsNewWidth)
{
    MirelButton* button = place(wxSize(80, 24), "Deutsch");
    button->SetSize(130, 24);
    const wxImage face = shot(button);
    EXPECT_EQ(button->GetBestSize(), wxSize(130, 21));
    const wxImage& grey = *images->but_grey;
    // At width 130 the right end covers columns 127-129, taken from source columns 4-6, and column
    // 120 still belongs to the stretched middle. A face left at width 80 would end well before
    // these columns.
    for (int y = 0; y < 21; ++y) {
        EXPECT_EQ(at(face, 129, y), at(grey, 6, y)) << y;
        EXPECT_EQ(at(face, 127, y), at(grey, 4, y)) << y;
        EXPECT_EQ(at(face, 120, y), at(grey, 3, y)) << y;
    }
}

TEST_F(ButtonTest, HoverTurnsTheFaceOrangeAndColourShowsBelowIt)
{
    MirelButton* button = place(wxSize(90, 24), "Deutsch");
    // Column 3 is the part repeated across the middle, so it is the reference for x = 5 in the
    // button, which lies just past the 3-pixel left end.
    const wxColour orangeMiddle = at(*images->but_orange, 3, 10);
    const wxColour greyMiddle = at(*images->but_grey, 3, 10);
    wxImage idle = shot(button);
    EXPECT_EQ(at(idle, 5, 10), greyMiddle);
    // White is the last constructor argument in place(). The panel behind is grey 207, so white
    // here cannot be the panel showing through.
    EXPECT_EQ(at(idle, 5, 22), *wxWHITE);  // rows below the 21-pixel face

    wxUIActionSimulator mouse;
    mouse.MouseMove(button->GetScreenPosition() + wxPoint(45, 12));
    // Simulated motion arrives through the event loop, so the hover state has to be awaited before
    // the face is grabbed.
    ASSERT_TRUE(pumpUntil([&] { return button->isMouseOver(); }));
    EXPECT_EQ(at(shot(button), 5, 10), orangeMiddle);
    mouse.MouseMove(button->GetScreenPosition() + wxPoint(45, 80));
    ASSERT_TRUE(pumpUntil([&] { return !button->isMouseOver(); }));
    EXPECT_EQ(at(shot(button), 5, 10), greyMiddle);
}

TEST_F(ButtonTest, LightButtonIsOrangeWithoutTheMouse)
{
    MirelButton* button = place(wxSize(90, 24), "Light", true);
    EXPECT_EQ(at(shot(button), 5, 10), at(*images->but_orange, 3, 10));
}

TEST_F(ButtonTest, ReleaseOverTheButtonClicksOnceAndReleaseOffItDoesNot)
{
    MirelButton* button = place(wxSize(90, 24), "English");
    wxUIActionSimulator mouse;
    const wxPoint inside = button->GetScreenPosition() + wxPoint(45, 10);

    mouse.MouseMove(inside);
    pumpFor(50);
    mouse.MouseDown();
    pumpFor(100);
    EXPECT_TRUE(clicks.empty()) << "a press alone posts nothing";
    mouse.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return !clicks.empty(); }));
    // Leaves time for a second, unwanted click to arrive before the whole list is compared.
    pumpFor(100);
    EXPECT_EQ(clicks, std::vector<int>{700});

    clicks.clear();
    // The pointer still rests inside from the first click, so this press starts on the button.
    mouse.MouseDown();
    pumpFor(50);
    // Gives x = 195 relative to the button, well past its width of 90.
    mouse.MouseMove(inside + wxPoint(150, 40));
    pumpFor(50);
    mouse.MouseUp();
    // There is no event to wait for when nothing should happen, so a fixed wait gives a wrong
    // click time to show up.
    pumpFor(300);
    EXPECT_TRUE(clicks.empty()) << "released outside the button";
}

TEST_F(ButtonTest, ClickIsQueuedNotDelivered)
{
    MirelButton* button = place(wxSize(90, 24), "English");
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetId(button->GetId());
    up.SetEventObject(button);
    up.m_x = 10;
    up.m_y = 5;
    // ProcessEvent runs the handlers before it returns, so a click delivered directly would
    // already be in the list on the next line. No press comes first: a release inside the button
    // is enough to post the click.
    button->GetEventHandler()->ProcessEvent(up);
    EXPECT_TRUE(clicks.empty());
    pumpUntil([&] { return !clicks.empty(); });
    EXPECT_EQ(clicks, std::vector<int>{700});
}
