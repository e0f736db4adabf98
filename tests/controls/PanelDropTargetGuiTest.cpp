// Moving panels between sizers, and the gap a dragged panel opens.
#include "controls/PanelDropObject.h"
#include "controls/PanelDropTarget.h"
#include "LayoutTestKit.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <map>

namespace {

// With wxRIGHT the border of 12 applies to the right side only, so it adds nothing between the
// stacked panels: at 40 pixels each they start at y = 0, 40 and 80, which the gap test relies on.
const int PANEL_FLAGS = wxFIXED_MINSIZE | wxEXPAND | wxRIGHT;

// Counts its layouts, so a test can tell whether a drag movement rearranged the column or left it
// alone. Showing the frame may count too, so a test sets the counter to 0 before measuring.
class CountingBar : public wxPanel {
public:
    explicit CountingBar(wxWindow* parent) : wxPanel(parent) { SetSizer(new wxBoxSizer(wxVERTICAL)); }
    bool Layout() override
    {
        ++layouts;
        return wxPanel::Layout();
    }
    int layouts = 0;
};

// Two columns side by side; the first holds panels A, B and C.
class Columns : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "columns", wxPoint(0, 0), wxSize(400, 400));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        first = new CountingBar(frame);
        second = new CountingBar(frame);
        row->Add(first, 1, wxEXPAND);
        row->Add(second, 1, wxEXPAND);
        frame->SetSizer(row);
        for (const char* name : {"A", "B", "C"}) {
            auto* panel = new wxPanel(first, wxID_ANY, wxDefaultPosition, wxSize(100, 40));
            panel->SetName(name);
            first->GetSizer()->Add(panel, 0, PANEL_FLAGS, 12);
            panels[name] = panel;
        }
        layouttest::showLaidOut(frame);
    }
    void TearDown() override { layouttest::destroyFrame(frame); }
    static std::string order(wxWindow* column) { return layouttest::sizerOrder(column); }

    wxFrame* frame;
    CountingBar* first;
    CountingBar* second;
    std::map<std::string, wxPanel*> panels;
};

TEST_F(Columns, SwitchSizerPlacesByIndexCountedBeforeTheMove)
{
    // The index names a gap counted while the panel is still in its place. Within one column, an
    // index past the panel's own place drops by one once the panel is taken out: A to 1 becomes 0
    // and nothing moves. C to 0 lies before its own place and is used as it stands.
    struct { const char* panel; bool toSecond; int index; const char* first; const char* second; } cases[] = {
        {"A", false, 3, "BCA", ""},   // 3 becomes 2 after its removal: appended
        {"A", false, 1, "ABC", ""},   // the gap just after itself
        {"A", false, 0, "ABC", ""},   // the gap just before itself
        {"C", false, 0, "CAB", ""},
        {"B", true, 99, "AC", "B"},   // beyond the end: appended
        {"C", true, -5, "AB", "C"},   // below 0: first
    };
    for (const auto& c : cases) {
        // Destroys the columns the framework's own SetUp made, or those of the previous case; the
        // last pair is left to the framework's TearDown. Pointers from before this are dead, so
        // the panel and the target are looked up afterwards.
        TearDown();  // a fresh pair of columns for each case
        SetUp();
        wxPanel* panel = panels[c.panel];
        CountingBar* target = c.toSecond ? second : first;
        PanelDropTarget::switchSizer(panel, target, c.index);
        EXPECT_EQ(order(first), c.first) << c.panel << " to " << c.index;
        EXPECT_EQ(order(second), c.second) << c.panel << " to " << c.index;
        EXPECT_EQ(panel->GetParent(), target);
        wxSizerItem* item = target->GetSizer()->GetItem(panel);
        ASSERT_NE(item, nullptr);
        // The sizer item's settings must travel with the panel: these are the values SetUp added
        // it with.
        EXPECT_EQ(item->GetProportion(), 0);
        EXPECT_EQ(item->GetFlag(), PANEL_FLAGS);
        EXPECT_EQ(item->GetBorder(), 12);
    }
}

TEST_F(Columns, SwitchSizerLeavesLooseWindowsAlone)
{
    // A child of the column that was never added to its sizer; such a window must keep its parent.
    auto* loose = new wxPanel(first);
    PanelDropTarget::switchSizer(loose, second, 0);
    EXPECT_EQ(loose->GetParent(), first);
    auto* plain = new wxPanel(frame);
    PanelDropTarget::switchSizer(panels["A"], plain, 0);  // no sizer there
    EXPECT_EQ(order(first), "ABC");
    PanelDropTarget::switchSizer(nullptr, second, 0);
    // The loose panel is a fourth child window of this column, yet the count is 3: sizer entries
    // are counted, not children. A window without a sizer counts as 0.
    EXPECT_EQ(PanelDropTarget::getChildCount(first), 3);
    EXPECT_EQ(PanelDropTarget::getChildCount(plain), 0);
}

TEST_F(Columns, APanelMovedIntoAShownColumnIsOnTheScreenBeforeTheNextIdle)
{
    // Without this the toolkit keeps the moved panel hidden until an idle
    // round: the first paint of a window would come without it, and a
    // second paint would follow. A panel the program hid stays hidden.
    struct { const char* panel; bool hidden; } cases[] = {{"A", false}, {"C", true}};
    for (const auto& c : cases) {
        wxPanel* panel = panels[c.panel];
        if (c.hidden)
            panel->Hide();
        PanelDropTarget::switchSizer(panel, second, 0);
        ASSERT_EQ(panel->GetParent(), second);
        // Asks GTK for the widget's own visibility, since the toolkit's shown flag need not match
        // it. Nothing may run the event loop between the move and this check, or an idle round
        // could show the panel and hide a failure.
        EXPECT_EQ(gtk_widget_get_visible(panel->GetHandle()) != 0, !c.hidden) << c.panel;
        mireltest::pumpFor(20);
        EXPECT_EQ(gtk_widget_get_visible(panel->GetHandle()) != 0, !c.hidden) << c.panel << " after the idle";
    }
}

TEST_F(Columns, GapOpensOnceAndClosesOnLeave)
{
    auto* target = new PanelDropTarget(first, -1);
    // The window takes ownership of the drop target; the local pointer stays valid only as long as
    // the column keeps it.
    first->SetDropTarget(target);
    wxPanel* placeholder = target->getPlaceholder();
    EXPECT_FALSE(placeholder->IsShown());
    EXPECT_EQ(target->getInsertIndex(), -1);

    // Not during a panel drag of ours: a file, for instance, passes on.
    EXPECT_EQ(target->OnEnter(5, 5, wxDragCopy), wxDragNone);
    EXPECT_EQ(target->OnDragOver(5, 5, wxDragCopy), wxDragNone);
    EXPECT_FALSE(placeholder->IsShown());

    // Constructing this object is what marks C as being dragged, and it has to live through the
    // calls below. The same OnEnter that was refused above is now accepted.
    PanelDropObject flying(dropData{panels["C"]});
    EXPECT_EQ(target->OnEnter(5, 5, wxDragCopy), wxDragCopy);
    EXPECT_TRUE(placeholder->IsShown());
    first->layouts = 0;

    // B covers y 40 to 80, so 45 falls in its upper part and selects gap 1. The 20-pixel
    // placeholder takes y = 40 and pushes B down to 60.
    EXPECT_EQ(target->OnDragOver(5, 45, wxDragCopy), wxDragCopy);  // between A and B
    EXPECT_EQ(target->getInsertIndex(), 1);
    EXPECT_EQ(first->layouts, 1);
    EXPECT_EQ(placeholder->GetPosition().y, 40);
    EXPECT_EQ(placeholder->GetSize().y, 20);
    EXPECT_EQ(placeholder->GetSize().x, first->GetClientSize().x);
    EXPECT_EQ(panels["B"]->GetPosition().y, 60);
    // The placeholder keeps its position on the screen but is not a sizer entry, so it cannot
    // shift the indexes or show up in the column's order.
    EXPECT_EQ(first->GetSizer()->GetItem(placeholder), nullptr) << "placeholder left in the sizer";

    // B has moved to 60, so y = 50 is over the open gap itself. The index stays at 1 and no
    // further layout runs, which keeps the column still under a resting pointer.
    target->OnDragOver(5, 50, wxDragCopy);  // same gap
    EXPECT_EQ(first->layouts, 1);
    target->OnDragOver(5, 200, wxDragCopy);  // after the last
    EXPECT_EQ(target->getInsertIndex(), 3);
    EXPECT_EQ(first->layouts, 2);
    // Three panels of 40 pixels end at 120. A first gap left open would have made it 140, so the
    // gap moves instead of a second one opening.
    EXPECT_EQ(placeholder->GetPosition().y, 120);

    target->OnLeave();
    EXPECT_EQ(target->getInsertIndex(), -1);
    EXPECT_FALSE(placeholder->IsShown());
    EXPECT_EQ(panels["B"]->GetPosition().y, 40);
    EXPECT_EQ(order(first), "ABC");
}

TEST_F(Columns, EmptyColumnGapIsZero)
{
    auto* target = new PanelDropTarget(second, -1);
    second->SetDropTarget(target);
    PanelDropObject flying(dropData{panels["A"]});
    target->OnEnter(5, 5, wxDragMove);
    // With no panels to compare against, a point far down the column still gives index 0, and the
    // gap opens at the top.
    target->OnDragOver(5, 100, wxDragMove);
    EXPECT_EQ(target->getInsertIndex(), 0);
    EXPECT_EQ(target->getPlaceholder()->GetPosition().y, 0);
}

TEST(PanelDropObject, CarriesThePanelAndMarksItInFlight)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "data");
    auto* panel = new wxPanel(frame);
    EXPECT_EQ(PanelDropObject::panelInFlight(), nullptr);
    {
        // The object marks its panel on construction and clears the mark when it goes; the inner
        // block ends its life before the last check.
        PanelDropObject sent(dropData{panel});
        EXPECT_EQ(PanelDropObject::panelInFlight(), panel);
        EXPECT_EQ(sent.GetFormat(), PanelDropObject::panelFormat());
        // The data is just the panel's pointer, which means something only within this process.
        EXPECT_EQ(sent.GetDataSize(), sizeof(void*));

        // An object built without a panel is the receiving side and must leave the mark alone.
        PanelDropObject received(dropData{nullptr});
        EXPECT_EQ(PanelDropObject::panelInFlight(), panel) << "a receiving object took the slot";
        std::vector<char> bytes(sent.GetDataSize());
        ASSERT_TRUE(sent.GetDataHere(bytes.data()));
        // A wrong length or a null buffer is refused. Both are tried before the valid call, so the
        // null panel afterwards shows that they stored nothing.
        EXPECT_FALSE(received.SetData(bytes.size() - 1, bytes.data()));
        EXPECT_FALSE(received.SetData(bytes.size(), nullptr));
        EXPECT_EQ(received.getPanel(), nullptr);
        EXPECT_TRUE(received.SetData(bytes.size(), bytes.data()));
        EXPECT_EQ(received.getPanel(), panel);
    }
    EXPECT_EQ(PanelDropObject::panelInFlight(), nullptr);
    frame->Destroy();
}

}  // namespace
