// The drop-down list: its sorted items, the popup list opened and used with
// real clicks, wheel and keys, what it reports, and its edge cases.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "ControlTestKit.h"
#include "app/Ids.h"
#include "controls/DropDownCtrl.h"
#include "support/TestSupport.h"

using namespace controltest;

namespace {

// The numbers are padded to two digits so that sorting by text keeps their order: "item 02" comes
// before "item 10". An item's number is therefore its index for up to 100 items.
wxArrayString numbered(int n)
{
    wxArrayString items;
    for (int i = 0; i < n; ++i)
        items.Add(wxString::Format("item %02d", i));
    return items;
}

wxArrayString texts(std::initializer_list<const char*> list)
{
    wxArrayString items;
    for (const char* text : list)
        items.Add(text);
    return items;
}

// Builds drop-downs on the recording host and drives them. The image store must exist before a
// control is made, so it is ensured in SetUp.
struct DropDown : ::testing::Test {
    HostFrame* frame = new HostFrame(wxSize(400, 400));
    void SetUp() override { ensureImages(); }
    void TearDown() override
    {
        parkPointer();
        frame->Destroy();
        mireltest::pumpFor(30);
    }
    DropDownCtrl* make(const wxArrayString& items, const wxString& value = "")
    {
        auto* drop = new DropDownCtrl(frame->host, ID_PRESET_CHOICE, value, items,
                                      wxDefaultPosition, wxSize(150, 30));
        drop->Move(30, 30);
        return drop;
    }
    void open(DropDownCtrl* drop)
    {
        // A press on the face toggles the list, so this expects it to be closed. The wait allows
        // for the popup appearing a little later.
        clickAt(drop, wxPoint(20, 9));
        ASSERT_TRUE(mireltest::pumpUntil([&] { return drop->getList()->IsShown(); }, 1000));
    }
    // Sends the wheel event straight to the control, wherever the pointer is. One notch is 120,
    // positive for up.
    void wheel(DropDownCtrl* drop, int rotation, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
    {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = axis;
        drop->GetEventHandler()->ProcessEvent(event);
    }
};

}  // namespace

TEST_F(DropDown, ItemsAreSortedAndTheFaceIsEighteenHigh)
{
    DropDownCtrl* drop = make(texts({"b", "Z", "a"}));
    // Sorting goes by character code, where capitals come before small letters, so "Z" precedes
    // "a".
    EXPECT_EQ(drop->getItems()[0], "Z");
    EXPECT_EQ(drop->getItems()[1], "a");
    EXPECT_EQ(drop->getItems()[2], "b");
    EXPECT_EQ(drop->GetSize(), wxSize(150, 18));
    EXPECT_EQ(drop->GetMaxSize(), wxSize(150, 18));
    // Appending keeps the order: "B" goes in front of "Z" and moves it from index 0 to 1.
    drop->Append("B");
    EXPECT_EQ(drop->FindString("B"), 0) << "upper case first";
    EXPECT_EQ(drop->FindString("Z"), 1);
    EXPECT_EQ(drop->FindString("z"), wxNOT_FOUND);
}

TEST_F(DropDown, OpeningShowsTheValuesRowsBelowTheFace)
{
    DropDownCtrl* four = make(numbered(4), "item 02");
    showAndSettle(frame);
    open(four);
    wxPopupWindow* list = four->getList();
    // Four rows of 18 make 72, with no space left for rows that do not exist.
    EXPECT_EQ(list->GetSize(), wxSize(150, 72));
    wxPoint face = four->GetScreenPosition();
    EXPECT_EQ(list->GetScreenPosition(), wxPoint(face.x + 1, face.y + 18));
    wxImage rows = grab(list);
    // Row 2 starts at 36, so 45 is its middle. The highlighted row has this colour and the others
    // are white.
    EXPECT_EQ(pixel(rows, 60, 2 * 18 + 9), wxColour(250, 122, 32)) << "the value's row";
    EXPECT_EQ(pixel(rows, 60, 18 + 9), wxColour(255, 255, 255));
    clickAt(four, wxPoint(20, 9));
    EXPECT_FALSE(list->IsShown()) << "a second press on the face closes it";

    DropDownCtrl* many = make(numbered(25), "item 17");
    many->Move(200, 30);
    open(many);
    EXPECT_EQ(many->getList()->GetSize().y, 180);
    // Item 17 cannot be the top row, as just eight items would be left to show. The first row
    // stops at 25 - 10 = 15, which puts item 17 in row 2.
    EXPECT_EQ(many->getFirstVisible(), 15) << "the 18th item in view";
    EXPECT_EQ(pixel(grab(many->getList()), 60, 2 * 18 + 9), wxColour(250, 122, 32));
}

TEST_F(DropDown, AValueThatIsNoItemShowsTheLastTen)
{
    DropDownCtrl* drop = make(numbered(25), "");
    showAndSettle(frame);
    open(drop);
    // The list opens at the highest first row, again 25 - 10, and no row is highlighted because
    // none matches the value.
    EXPECT_EQ(drop->getFirstVisible(), 15);
    wxImage rows = grab(drop->getList());
    for (int row = 0; row < 10; ++row)
        EXPECT_NE(pixel(rows, 60, row * 18 + 9), wxColour(250, 122, 32)) << "row " << row;
}

TEST_F(DropDown, ARowClickPicksReportsAndKeepsTheListOpen)
{
    DropDownCtrl* drop = make(numbered(25), "item 14");
    showAndSettle(frame);
    open(drop);
    EXPECT_EQ(drop->getFirstVisible(), 14);
    // Nine notches of one row each bring the first row from 14 to 5, so the clicked row and the
    // item's index differ.
    for (int i = 0; i < 9; ++i)
        wheel(drop, 120);
    ASSERT_EQ(drop->getFirstVisible(), 5);
    // The middle of row 2 with row 5 at the top is item 7. Ignoring the scroll position would pick
    // item 2.
    clickAt(drop->getList(), wxPoint(40, 2 * 18 + 9));
    EXPECT_EQ(drop->value, "item 07");
    EXPECT_EQ(frame->host->count(wxEVT_TEXT, ID_PRESET_CHOICE), 1);
    EXPECT_TRUE(drop->getList()->IsShown());
    // The list is 180 high, so a point at 300 is below it.
    moveTo(drop->getList(), wxPoint(40, 300));
    EXPECT_FALSE(drop->getList()->IsShown()) << "the pointer left the list";
}

TEST_F(DropDown, WheelAndTrackScrollWithinTheItems)
{
    DropDownCtrl* drop = make(numbered(25), "item 00");
    DropDownCtrl* few = make(numbered(5), "item 00");
    few->Move(200, 30);
    showAndSettle(frame);
    wheel(drop, 120);
    EXPECT_EQ(drop->getFirstVisible(), 0) << "up at the top";
    // Twenty steps are more than the 15 available, so the stop at the end is reached and tested.
    for (int i = 0; i < 20; ++i)
        wheel(drop, -120);
    EXPECT_EQ(drop->getFirstVisible(), 15) << "down stops at the last ten";
    wheel(drop, 0);
    wheel(drop, 120, wxMOUSE_WHEEL_HORIZONTAL);
    EXPECT_EQ(drop->getFirstVisible(), 15) << "zero and sideways steps move nothing";
    // Five items fit into the ten rows, so there is nothing to scroll.
    wheel(few, -120);
    EXPECT_EQ(few->getFirstVisible(), 0);

    open(drop);
    // Six pixels from the right edge is in the scroll track, not on the row's text.
    clickAt(drop->getList(), wxPoint(150 - 6, 4));
    EXPECT_EQ(drop->getFirstVisible(), 0) << "the top of the track";
    EXPECT_EQ(drop->value, "item 00") << "a track click picks nothing";
    open(few);
    // Height 20 belongs to row 1. As a row click it would change the value to "item 01", so the
    // unchanged value shows that the column is kept apart.
    clickAt(few->getList(), wxPoint(150 - 6, 20));
    EXPECT_EQ(few->value, "item 00") << "the track column of a short list picks nothing";
    EXPECT_EQ(frame->host->count(wxEVT_TEXT), 0);
}

TEST_F(DropDown, KeysMoveTheValueWithoutReporting)
{
    DropDownCtrl* drop = make(texts({"Tahoma", "arial narrow", "Arial"}), "Arial");
    showAndSettle(frame);
    open(drop);
    // Keys go to the window with the focus, so the open list must leave it with the control for
    // the steps below.
    EXPECT_EQ(wxWindow::FindFocus(), drop);
    struct Step {
        int key;
        // Each step starts from the value the one before left. The sorted items are Arial, Tahoma,
        // arial narrow, because the small "a" comes after all capitals.
        const char* value;
    } steps[] = {
        {WXK_UP, "Arial"},  // Up at the first item
        {WXK_DOWN, "Tahoma"},
        {WXK_DOWN, "arial narrow"},
        {WXK_DOWN, "arial narrow"},  // Down at the last item
        {'T', "Tahoma"},
        {'A', "Arial"},  // lower-case items start with no key
    };
    for (const Step& step : steps) {
        typeKey(step.key);
        EXPECT_EQ(drop->value, step.value) << "after key " << step.key;
    }
    // The value is a plain public field and may hold a text that is no item, which is the state
    // tested next.
    drop->value = "none";
    typeKey(WXK_DOWN);
    EXPECT_EQ(drop->value, "Arial") << "Down from no item takes the first";
    EXPECT_EQ(frame->host->count(wxEVT_TEXT), 0);
}

TEST_F(DropDown, SelectionByIndexAndTextAndClearing)
{
    DropDownCtrl* drop = make(texts({"Arial", "Tahoma"}), "Tahoma");
    // Selecting by text ignores case and takes over the item's own spelling, whereas FindString
    // wants an exact match.
    drop->SetSelection(wxString("ARIAL"));
    EXPECT_EQ(drop->value, "Arial");
    EXPECT_EQ(drop->FindString("ARIAL"), wxNOT_FOUND);
    // An index past the end changes nothing, and neither does an unknown text further down.
    drop->SetSelection(7);
    EXPECT_EQ(drop->value, "Arial");
    drop->SetSelection(1);
    EXPECT_EQ(drop->value, "Tahoma");
    drop->SetSelection(wxString("Verdana"));
    EXPECT_EQ(drop->value, "Tahoma");

    DropDownCtrl* many = make(numbered(25), "item 20");
    many->Move(200, 30);
    showAndSettle(frame);
    open(many);
    // The list is cleared while open and scrolled, so the old first row of 15 would point past the
    // end if it were not set back.
    many->Clear();
    EXPECT_EQ(many->getFirstVisible(), 0);
    clickAt(many->getList(), wxPoint(150 - 6, 50));  // the track of an empty list
    // The click and the wheel step after it act on a list without rows; they must neither pick an
    // item nor report one.
    clickAt(many->getList(), wxPoint(40, 20));
    wheel(many, -120);
    EXPECT_EQ(many->value, "item 20") << "clearing keeps the shown value";
    EXPECT_EQ(frame->host->count(wxEVT_TEXT), 0);
    many->Append("x");
    // Hiding the control must take its open popup along.
    many->Hide();
    EXPECT_FALSE(many->IsShown());
    EXPECT_FALSE(many->getList()->IsShown());
}

TEST_F(DropDown, HidingThroughAWindowPointerClosesTheList)
{
    DropDownCtrl* drop = make(numbered(4), "item 01");
    showAndSettle(frame);
    open(drop);
    ASSERT_TRUE(drop->getList()->IsShown());
    wxWindow* window = drop;
    // Hide calls the virtual Show(false), so the control's own version runs even through the base
    // pointer and can close the list.
    window->Hide();
    EXPECT_FALSE(drop->IsShown());
    EXPECT_FALSE(drop->getList()->IsShown()) << "no list left open without its face";
}

TEST_F(DropDown, DisabledFaceShowsItsValueGreyed)
{
    DropDownCtrl* drop = make(numbered(4), "item 01");
    showAndSettle(frame);
    // Ink of the text: pixels of the text's area other than the face colour.
    const auto inkOn = [&](const wxImage& face, const wxColour& background, wxColour* darkest) {
        int ink = 0;
        // The range stays inside the border and ends before the arrow, which is looked at
        // separately at column 141.
        for (int x = 2; x < 120; ++x)
            for (int y = 3; y < 16; ++y) {
                const wxColour at = pixel(face, x, y);
                if (at == background)
                    continue;
                ++ink;
                if (at.Red() < darkest->Red())
                    *darkest = at;
            }
        return ink;
    };
    // Both start at white, so any darker ink replaces them.
    wxColour darkEnabled(*wxWHITE), darkDisabled(*wxWHITE);
    const wxImage enabled = grab(drop);
    EXPECT_EQ(pixel(enabled, 100, 9), wxColour(255, 255, 255));
    EXPECT_GT(inkOn(enabled, wxColour(255, 255, 255), &darkEnabled), 20);
    drop->Enable(false);
    const wxImage disabled = grab(drop);
    EXPECT_EQ(pixel(disabled, 100, 9), wxColour(222, 222, 222));
    // More than 20 differing pixels mean that the text was drawn and not painted over by the grey.
    EXPECT_GT(inkOn(disabled, wxColour(222, 222, 222), &darkDisabled), 20) << "the value stays readable";
    EXPECT_GT(darkDisabled.Red(), darkEnabled.Red()) << "lighter than when enabled";
    EXPECT_NE(pixel(disabled, 141, 9), wxColour(222, 222, 222)) << "the arrow stays";
    drop->Enable(true);
}

// isMouseOver answers for the rectangle at the face's corner with the list's
// size, open or not: not the face and list as they stand on the screen.
TEST_F(DropDown, MouseOverMeansTheFaceCornerWithTheListsSize)
{
    // Two controls are needed because opening changes the list's size for good: this one stays
    // unopened and the other is opened.
    DropDownCtrl* before = make(numbered(4), "item 01");
    DropDownCtrl* drop = make(numbered(4), "item 01");
    drop->Move(200, 30);
    showAndSettle(frame);
    // Never opened: the list still has its first size, 150 by 180.
    const struct { wxPoint at; bool over; } unopened[] = {
        {{10, 10}, true}, {{149, 179}, true}, {{150, 10}, false}, {{10, 180}, false}, {{-1, 10}, false},
    };
    for (const auto& c : unopened) {
        moveTo(before, c.at);
        EXPECT_EQ(before->isMouseOver(), c.over) << "never opened, at " << c.at.x << "," << c.at.y;
    }

    open(drop);  // 4 rows: the list is 150 by 72, standing 18 below the face
    ASSERT_EQ(drop->getList()->GetSize(), wxSize(150, 72));
    moveTo(drop, wxPoint(10, 10));
    EXPECT_TRUE(drop->isMouseOver()) << "over the face";
    moveTo(drop, wxPoint(10, 70));
    EXPECT_TRUE(drop->isMouseOver()) << "70 below the face's top";
    // Height 80 is past the 72 counted from the face's top, though on the screen the list reaches
    // from 18 to 90.
    moveTo(drop, wxPoint(10, 80));
    ASSERT_TRUE(drop->getList()->IsShown());
    EXPECT_FALSE(drop->isMouseOver()) << "80 below, on the open list's last row";
    // 120 is below the list's lower end at 90, so the list closes by itself.
    moveTo(drop, wxPoint(10, 120));
    ASSERT_TRUE(mireltest::pumpUntil([&] { return !drop->getList()->IsShown(); }, 1000));
    moveTo(drop, wxPoint(10, 70));
    EXPECT_TRUE(drop->isMouseOver()) << "the closed list keeps its size";
}

TEST_F(DropDown, TheListFollowsItsWindow)
{
    DropDownCtrl* drop = make(numbered(4), "item 01");
    showAndSettle(frame);
    open(drop);
    moveTo(drop, wxPoint(30, 9));  // rest on the face, not on the list
    frame->Move(frame->GetPosition() + wxPoint(30, 20));
    wxPoint expected;
    ASSERT_TRUE(mireltest::pumpUntil(
        [&] {
            wxPoint face = drop->GetScreenPosition();
            // Worked out anew at each try, because the window manager may move the frame some time
            // after the request.
            expected = wxPoint(face.x + 1, face.y + 18);
            return drop->getList()->GetScreenPosition() == expected;
        },
        2000));
    EXPECT_TRUE(drop->getList()->IsShown());
}

TEST_F(DropDown, TheListShowsEveryItemAddedAfterItWasOpened)
{
    DropDownCtrl* drop = make(texts({"a", "b"}), "a");
    showAndSettle(frame);
    open(drop);
    EXPECT_EQ(drop->getList()->GetSize(), wxSize(150, 2 * 18));
    // A press on the face of an open list closes it, so the next items are added while it is
    // hidden.
    clickAt(drop, wxPoint(20, 9));
    ASSERT_TRUE(mireltest::pumpUntil([&] { return !drop->getList()->IsShown(); }, 1000));

    // Added while closed: the list opens tall enough, and the new rows pick.
    drop->Append("c");
    drop->Append("d");
    open(drop);
    EXPECT_EQ(drop->getList()->GetSize(), wxSize(150, 4 * 18));
    // The middle of row 3 can be hit only when the list has grown to four rows; with its old
    // height of 36 the click would miss it.
    clickAt(drop->getList(), wxPoint(40, 3 * 18 + 9));
    EXPECT_EQ(drop->value, "d");
    EXPECT_TRUE(mireltest::pumpUntil([&] { return frame->host->count(wxEVT_TEXT) == 1; }, 1000));

    // Added while open: the open list grows, up to ten rows.
    for (const char* item : {"e", "f", "g", "h", "i", "j", "k"})
        drop->Append(item);
    mireltest::pumpFor(50);
    EXPECT_EQ(drop->getList()->GetSize(), wxSize(150, 10 * 18));
    // Row 9 is the last one in view and holds "j", the tenth item; "k" remains below it.
    clickAt(drop->getList(), wxPoint(40, 9 * 18 + 9));
    EXPECT_EQ(drop->value, "j");
}
