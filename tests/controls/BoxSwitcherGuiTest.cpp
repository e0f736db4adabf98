// The order switcher moving its owner within a column and to another column.
#include "app/images.h"
#include "controls/BoxSwitcher.h"
#include "LayoutTestKit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <map>

namespace {

// Two columns side by side, A, B and C in the first and P in the second. Each owner panel holds a
// switcher whose sizer argument is the other column's, and the tests compare the sizer order with
// the indexes the switchers keep.
class Switching : public testing::Test {
protected:
    void SetUp() override
    {
        // The image store is global and stays for later tests, so it is built just once.
        if (!images)
            images = new ImageDB();
        frame = new wxFrame(nullptr, wxID_ANY, "switch", wxPoint(0, 0), wxSize(500, 400));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // Both columns must exist before an owner is added, because addOwner reads the sizer of
        // the opposite column.
        first = makeColumn(row);
        second = makeColumn(row);
        frame->SetSizer(row);
        for (const char* name : {"A", "B", "C"})
            addOwner(first, name);
        addOwner(second, "P");
        layouttest::showLaidOut(frame);
    }
    void TearDown() override { layouttest::destroyFrame(frame); }
    wxPanel* makeColumn(wxSizer* row)
    {
        auto* column = new wxPanel(frame);
        column->SetSizer(new wxBoxSizer(wxVERTICAL));
        row->Add(column, 1, wxEXPAND);
        return column;
    }
    void addOwner(wxPanel* column, const char* name)
    {
        auto* owner = new wxPanel(column, wxID_ANY, wxDefaultPosition, wxSize(150, 40));
        owner->SetName(name);
        wxPanel* other = column == first ? second : first;
        // The count is taken before the owner is added, so it equals the place the owner will get:
        // 0, 1 and 2 for A, B and C, and 0 for P.
        int place = int(column->GetSizer()->GetItemCount());
        switchers[name] = new BoxSwitcher(owner, -1, place, other->GetSizer(),
                                          wxColour(200, 200, 200), true, true);
        switchers[name]->SetSize(switchers[name]->GetBestSize());
        // The unusual flags and the border of 27 let a test see whether a move carries the sizer
        // settings along.
        column->GetSizer()->Add(owner, 0, wxFIXED_MINSIZE | wxEXPAND | wxRIGHT, 27);
    }
    // The press is handed straight to the switcher and handled before this returns, so no pointer
    // or waiting is needed. The height is fixed at 10 and x picks the zone.
    void clickAt(BoxSwitcher* switcher, int x)
    {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetPosition(wxPoint(x, 10));
        event.SetEventObject(switcher);
        switcher->GetEventHandler()->ProcessEvent(event);
    }
    static std::string order(wxWindow* column) { return layouttest::sizerOrder(column); }
    // One digit per owner in the fixed order A, B, C, P, whatever their places. The starting state
    // reads "0120".
    std::string indexes()
    {
        std::string out;
        for (const char* name : {"A", "B", "C", "P"})
            out += std::to_string(switchers[name]->getIndex());
        return out;
    }

    wxFrame* frame;
    wxPanel* first;
    wxPanel* second;
    std::map<std::string, BoxSwitcher*> switchers;
};

TEST_F(Switching, ArrowsMoveTheOwnerOnePlaceAndClampAtTheEnds)
{
    // At the best width of 42 each of the three zones is 14 wide, so 5 falls in the first and 20
    // in the second.
    const int UP = 5, DOWN = 20;
    // The steps build on each other. After "ACB", moving A down swaps it with C to give "CAB",
    // where A is 1, B is 2, C is 0 and P is still 0: "1200".
    struct { const char* who; int x; const char* order; const char* indexes; } steps[] = {
        {"A", UP, "ABC", "0120"},    // first stays first
        {"C", DOWN, "ABC", "0120"},  // last stays last
        {"C", UP, "ACB", "0210"},    // 2 to 1: the switcher at 1 takes 2
        {"A", DOWN, "CAB", "1200"},
    };
    for (const auto& s : steps) {
        clickAt(switchers[s.who], s.x);
        EXPECT_EQ(order(first), s.order) << s.who << " at " << s.x;
        EXPECT_EQ(indexes(), s.indexes) << s.who << " at " << s.x;
    }
    // The item is looked up again after the moves, as moving an owner may give it a new sizer
    // item.
    wxSizerItem* item = first->GetSizer()->GetItem(switchers["A"]->GetParent());
    EXPECT_EQ(item->GetFlag(), wxFIXED_MINSIZE | wxEXPAND | wxRIGHT);
    EXPECT_EQ(item->GetBorder(), 27);
}

TEST_F(Switching, SwitchGoesToTheFrontOfTheOtherColumnAndBack)
{
    BoxSwitcher* b = switchers["B"];
    EXPECT_TRUE(b->isInFirstSizer());
    // Column 35 is in the rightmost 14 of 42 pixels, which is the switch zone.
    clickAt(b, 35);
    EXPECT_EQ(order(first), "AC");
    EXPECT_EQ(order(second), "BP");
    EXPECT_EQ(b->GetParent()->GetParent(), second);
    EXPECT_EQ(indexes(), "0011") << "C counts down, P counts up, B ends at 0";
    EXPECT_FALSE(b->isInFirstSizer());
    // The switcher's sizer is the target of its next switch, so after the move it must point back
    // to the first column.
    EXPECT_EQ(b->getSizer(), first->GetSizer());

    clickAt(b, 35);
    // B returns to the front and not to its old place between A and C, so A and C each count up by
    // one.
    EXPECT_EQ(order(first), "BAC");
    EXPECT_EQ(order(second), "P");
    EXPECT_TRUE(b->isInFirstSizer());
    EXPECT_EQ(indexes(), "1020");
}

TEST_F(Switching, ZonesFollowThePicturesShown)
{
    auto* owner = switchers["A"]->GetParent();
    // Both extra switchers have A's panel as parent, so whatever they do moves A.
    auto* onlySwitch = new BoxSwitcher(owner, -1, 0, second->GetSizer(), *wxWHITE, false, true);
    auto* onlyArrows = new BoxSwitcher(owner, -1, 0, second->GetSizer(), *wxWHITE, true, false);
    EXPECT_EQ(switchers["A"]->GetBestSize(), wxSize(42, 20));
    EXPECT_EQ(onlyArrows->GetBestSize(), wxSize(28, 20));
    EXPECT_EQ(onlySwitch->GetBestSize(), wxSize(14, 20));

    // Wider than its best size, the switch zone stays at the right edge, from column 28 on. Column
    // 20 is left of it, and no arrows are shown to take the click.
    onlySwitch->SetSize(42, 20);
    clickAt(onlySwitch, 20);
    EXPECT_EQ(order(first), "ABC") << "outside the rightmost 14 pixels";
    onlyArrows->SetSize(28, 20);
    clickAt(onlyArrows, 20);  // the lower half: down
    EXPECT_EQ(order(first), "BAC");
    EXPECT_EQ(order(second), "P");
}

TEST_F(Switching, NarrowSwitcherDoesOneThingPerClick)
{
    BoxSwitcher* a = switchers["A"];
    a->SetSize(30, 20);  // arrow zones of 10, switch zone from 17
    // Column 18 lies in both the second arrow zone, 10 to 19, and the switch zone. The arrow must
    // win and the switch must not follow.
    clickAt(a, 18);
    EXPECT_EQ(order(first), "BAC");
    EXPECT_EQ(order(second), "P") << "moved and switched at once";
}

TEST(BoxSwitcherClass, IsKnownToTheToolkitByName)
{
    // The toolkit finds the class in its run-time registry and uses the default constructor, which
    // makes the object without a native window.
    wxObject* made = wxCreateDynamicObject("BoxSwitcher");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<BoxSwitcher*>(made), nullptr);
    EXPECT_EQ(static_cast<BoxSwitcher*>(made)->GetHandle(), nullptr);
    // No window was created, so the object has no parent to delete it and is deleted directly.
    delete made;
}

}  // namespace
