// The RTF question and the editor area.
#include "TextPanelTestKit.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/images.h"
#include "editor/EditorBackpanel.h"
#include "editor/rtfDlg.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

using namespace editortest;

namespace {

// Tests the dialog that asks whether to save with time stamps, and the panel behind the editor,
// using real clicks and pixels read from the screen. The dialog posts a message whenever it hides,
// and the frame records it. Hiding in the constructor already counts as one, so the tests expect 2
// after the first closing. The tests of the panel need none of this: they build a frame of their
// own and compare what is shown with the tile or with a picture placed by a sizer.
class RtfQuestion : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new RecordingFrame(ID_MAIN_FRAME);
        showAndSettle(frame);
        question = new rtfDlg(frame->panel, "Save transcript");
        frame->settle();
    }
    void TearDown() override
    {
        // The dialog is a child of the frame and would be destroyed along with it, so it has to go
        // first, while the pointer is still good.
        question->Destroy();
        frame->Destroy();
        mireltest::pumpFor(50);
    }
    // Counts the messages since the frame was built, not since the last call. Settling first lets
    // a message that is still queued arrive.
    int hides()
    {
        frame->settle();
        return frame->count(MIREL_EVT_MESSAGE, ID_RTF_DIALOG);
    }
    // Looks two levels down, in the children of the dialog's children, and knows the button by its
    // label. A changed label gives null, which the tests assert on.
    wxRadioButton* without()
    {
        for (wxWindow* box : question->GetChildren())
            for (wxWindow* child : box->GetChildren())
                if (auto* radio = dynamic_cast<wxRadioButton*>(child))
                    if (radio->GetLabel() == "Save without time stamps")
                        return radio;
        return nullptr;
    }
    void showQuestion()
    {
        // Show returns at once, so the wait is needed before a click can land on the dialog.
        question->Show(true);
        mireltest::pumpUntil([&] { return question->IsShownOnScreen(); });
        mireltest::pumpFor(100);
    }

    EditorSettings settings;
    RecordingFrame* frame = nullptr;
    rtfDlg* question = nullptr;
};

TEST_F(RtfQuestion, StandsOverTheMainWindowAndKeepsTheLastChoice)
{
    EXPECT_EQ(question->GetParent(), frame);
    EXPECT_EQ(question->GetId(), ID_RTF_DIALOG);
    EXPECT_EQ(hides(), 1);  // the constructor's own hiding
    EXPECT_FALSE(question->IsShown());
    showQuestion();
    EXPECT_TRUE(question->withTimeStamp());
    ASSERT_TRUE(without());
    // The point lies on the round mark, near the left edge at half the height.
    clickAt(without(), wxPoint(6, without()->GetSize().y / 2));
    EXPECT_FALSE(question->withTimeStamp());
    question->Hide();
    EXPECT_EQ(hides(), 2);
    // The same dialog is shown again, so the choice made before the hiding has to be still there.
    showQuestion();
    EXPECT_FALSE(question->withTimeStamp());
}

TEST_F(RtfQuestion, EveryWayOfClosingPostsOneHide)
{
    showQuestion();
    auto* ok = dynamic_cast<wxButton*>(question->FindWindow(wxID_OK));
    ASSERT_TRUE(ok);
    clickAt(ok, wxPoint(20, 10));
    EXPECT_FALSE(question->IsShown());
    EXPECT_EQ(hides(), 2);
    showQuestion();
    // Close without a button must post its message just once too, which takes the count from 2 to
    // 3.
    question->Close();
    EXPECT_FALSE(question->IsShown());
    EXPECT_EQ(hides(), 3);
    EXPECT_EQ(frame->events.back().text, "hide");
}

TEST_F(RtfQuestion, HoldsAllItsControlsAndReturnConfirms)
{
    showQuestion();
    const wxSize client = question->GetClientSize();
    // The smallest size in which the sizer can place all controls. A client area below it would
    // cut some of them off.
    const wxSize needed = question->GetSizer()->GetMinSize();
    EXPECT_GE(client.x, needed.x);
    EXPECT_GE(client.y, needed.y);
    EXPECT_GE(question->GetSize().x, 320);
    EXPECT_GE(question->GetSize().y, 150);
    auto* ok = dynamic_cast<wxButton*>(question->FindWindow(wxID_OK));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(wxRect(client).Contains(ok->GetRect())) << "the button lies outside";

    // Return on a radio button saves with the choice made there.
    ASSERT_TRUE(without());
    clickAt(without(), wxPoint(6, without()->GetSize().y / 2));
    without()->SetFocus();
    // The simulated key goes to whatever window has the focus, and the focus may change with a
    // delay. Without the wait, Return could reach another window.
    ASSERT_TRUE(mireltest::pumpUntil([&] { return wxWindow::FindFocus() == without(); }));
    wxUIActionSimulator().Char(WXK_RETURN);
    EXPECT_TRUE(mireltest::pumpUntil([&] { return !question->IsShown(); }, 3000));
    EXPECT_EQ(hides(), 2);
    EXPECT_FALSE(question->withTimeStamp());
}

// The pixels of a radio button's round mark in the theme's selection colour:
// many for the chosen one, none for the other.
int markedPixels(wxRadioButton* radio)
{
    // A square as wide as the button is high, at its left edge: it holds the mark and leaves out
    // most of the label, whose pixels could be counted by mistake.
    const int side = radio->GetSize().y;
    const wxImage mark = mireltest::grabScreen(wxRect(radio->GetScreenPosition(), wxSize(side, side)));
    const wxColour chosen = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    int count = 0;
    // Each colour channel may differ by up to 40, so blended pixels at the edge of the mark still
    // count. The differences are taken as int and can go below zero before abs.
    for (int y = 0; y < mark.GetHeight(); ++y)
        for (int x = 0; x < mark.GetWidth(); ++x)
            if (std::abs(mark.GetRed(x, y) - chosen.Red()) <= 40 && std::abs(mark.GetGreen(x, y) - chosen.Green()) <= 40 &&
                std::abs(mark.GetBlue(x, y) - chosen.Blue()) <= 40)
                ++count;
    return count;
}

// Saves rtf-question.png: both choices shown, the one in force marked.
TEST_F(RtfQuestion, Screenshot)
{
    showQuestion();
    wxRadioButton* with = nullptr;
    for (wxWindow* box : question->GetChildren())
        for (wxWindow* child : box->GetChildren())
            if (auto* radio = dynamic_cast<wxRadioButton*>(child))
                if (radio != without())
                    with = radio;
    ASSERT_TRUE(with && without());
    // The mark may be repainted a little after the dialog appears, so the check is repeated until
    // it holds or the time runs out.
    EXPECT_TRUE(mireltest::pumpUntil([&] { return markedPixels(with) > 10 && markedPixels(without()) == 0; }))
        << markedPixels(with) << " " << markedPixels(without());
    EXPECT_TRUE(with->IsShownOnScreen() && without()->IsShownOnScreen());
    // Allows the rows to share up to two lines of pixels, as GetBottom is the last line that still
    // belongs to the button.
    EXPECT_GT(without()->GetScreenRect().GetTop(), with->GetScreenRect().GetBottom() - 2) << "the choices overlap";
    EXPECT_TRUE(mireltest::saveScreen(mireltest::grabWindow(question), "rtf-question.png"));

    // The other choice, once clicked, is the one marked.
    clickAt(without(), wxPoint(6, without()->GetSize().y / 2));
    EXPECT_TRUE(mireltest::pumpUntil([&] { return markedPixels(without()) > 10 && markedPixels(with) == 0; }))
        << markedPixels(with) << " " << markedPixels(without());
}

TEST(EditorArea, TilesTheDarkBackgroundAfterEveryResize)
{
    EditorSettings settings;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "area", wxPoint(30, 30), wxSize(300, 200));
    auto* area = new EditorBackpanel(frame);
    showAndSettle(frame);
    // Grows the frame after it was first painted, so the new strips at the right and the bottom
    // have to be tiled as well.
    frame->SetSize(wxSize(420, 330));
    mireltest::pumpFor(200);
    const wxImage& tile = *images->dark_bg;
    const wxImage shown = mireltest::grabScreen(wxRect(area->ClientToScreen(wxPoint(0, 0)), area->GetClientSize()));
    // A width above the frame's first 300 shows that the resize has reached the panel. Without it,
    // the points below would not test the added area.
    ASSERT_GT(shown.GetWidth(), 300);
    for (const wxPoint p : {wxPoint(3, 4), wxPoint(150, 120), wxPoint(shown.GetWidth() - 2, shown.GetHeight() - 2)}) {
        // The tile repeats from the panel's top left corner, so the remainder gives the matching
        // point: with a tile 100 wide, x 150 would be compared with column 50.
        const int tx = p.x % tile.GetWidth(), ty = p.y % tile.GetHeight();
        EXPECT_EQ(wxColour(shown.GetRed(p.x, p.y), shown.GetGreen(p.x, p.y), shown.GetBlue(p.x, p.y)),
                  wxColour(tile.GetRed(tx, ty), tile.GetGreen(tx, ty), tile.GetBlue(tx, ty)))
            << p.x << "," << p.y;
    }
    frame->Destroy();
    mireltest::pumpFor(50);
}

// The separators of the tool bar are pictures the area draws at their
// spacers' places: they follow a layout, and the old place shows the tile.
TEST(EditorArea, DrawsItsPicturesWhereTheLayoutPlacesThem)
{
    EditorSettings settings;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "area", wxPoint(30, 30), wxSize(300, 200));
    auto* area = new EditorBackpanel(frame);
    wxImage red(4, 10);
    red.SetRGB(wxRect(0, 0, 4, 10), 255, 0, 0);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // This spacer takes up the free width and pushes the picture to the right, so the picture's
    // place depends on the width of the last spacer.
    row->AddStretchSpacer();
    // The panel is given the sizer item and not a position, so it can look up the place again
    // after a layout.
    area->addPicture(row->Add(4, 10, 0, wxALIGN_CENTER_VERTICAL), wxBitmap(red));
    row->Add(20, 20);
    area->SetSizer(row);
    showAndSettle(frame);
    auto redAt = [&](const wxPoint& point) {
        const wxImage shown = mireltest::grabScreen(wxRect(area->ClientToScreen(point), wxSize(1, 1)));
        return shown.GetRed(0, 0) == 255 && shown.GetGreen(0, 0) == 0 && shown.GetBlue(0, 0) == 0;
    };
    // Item 1 is the picture's spacer, and (2, 5) is the middle of its 4 x 10 pixels.
    const wxPoint first = row->GetItem(1)->GetRect().GetPosition() + wxPoint(2, 5);
    EXPECT_TRUE(mireltest::pumpUntil([&] { return redAt(first); })) << first.x << "," << first.y;

    // A layout at the same size: nothing but the panel redraws the places.
    row->GetItem(2)->AssignSpacer(60, 20);
    area->Layout();
    const wxPoint moved = row->GetItem(1)->GetRect().GetPosition() + wxPoint(2, 5);
    EXPECT_TRUE(mireltest::pumpUntil([&] { return redAt(moved) && !redAt(first); }))
        << moved.x << "," << moved.y << " " << redAt(moved) << " " << redAt(first);
    frame->Destroy();
    mireltest::pumpFor(50);
}

}  // namespace
