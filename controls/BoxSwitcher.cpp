/*
 * Draws up, down and switch pictures in one strip and turns a click on them into a move of the
 * owner panel. The click's x position picks the zone: the arrows lead to switchToIndex, the switch
 * picture to switchOver. Both take the owner out of its sizer, insert it again and have the layout
 * redone upwards. Each switcher stores its owner's place as a number of its own, so a move must
 * also correct the numbers of the switchers beside it.
 */
#include "controls/BoxSwitcher.h"

#include "app/images.h"
#include "controls/PanelDropTarget.h"

#include "app/Drawing.h"

namespace {

// Detaching a window drops its sizer item along with the flags and border, so both kinds of move
// put the owner back with these.
const int OWNER_FLAGS = wxFIXED_MINSIZE | wxEXPAND | wxRIGHT;
const int OWNER_BORDER = 27;

// A null image gives an empty bitmap instead of a null dereference.
wxBitmap bitmapFrom(const wxImage* image)
{
    return image ? wxBitmap(*image) : wxBitmap();
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(BoxSwitcher, wxPanel);

BoxSwitcher::BoxSwitcher()
    : owner(nullptr), inFirstSizer(true), showArrows(false), showSwitch(false),
      otherSizer(nullptr), index(0)
{
}

BoxSwitcher::BoxSwitcher(wxWindow* parent, int id, int index, wxSizer* sizer, wxColour colour,
                         bool showArrows, bool showSwitch)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      owner(parent), colour(colour), inFirstSizer(true), showArrows(showArrows),
      showSwitch(showSwitch), otherSizer(sizer), index(index)
{
    // The toolkit then erases nothing beforehand, so onPaint has to cover the whole area itself,
    // which its rectangle does.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    upBitmap = bitmapFrom(images ? images->arrow2_up : nullptr);
    downBitmap = bitmapFrom(images ? images->arrow2_down : nullptr);
    switchBitmap = bitmapFrom(images ? images->arrow2_up_right : nullptr);
    switchBackBitmap = bitmapFrom(images ? images->arrow2_down_left : nullptr);
    Bind(wxEVT_PAINT, &BoxSwitcher::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &BoxSwitcher::onClick, this);
    Bind(wxEVT_SIZE, &BoxSwitcher::onSize, this);
}

BoxSwitcher::~BoxSwitcher() = default;

wxSize BoxSwitcher::DoGetBestSize() const
{
    if (!owner)
        return wxSize(0, 0);  // made for dynamic creation: no pictures
    int width = 0;
    if (showArrows)
        width += upBitmap.GetWidth() + downBitmap.GetWidth();
    if (showSwitch)
        width += switchBitmap.GetWidth();
    return wxSize(width, upBitmap.GetHeight());
}

int BoxSwitcher::getParentItemCount() const
{
    wxSizer* sizer = owner ? owner->GetContainingSizer() : nullptr;
    return sizer ? int(sizer->GetItemCount()) : 0;
}

std::vector<BoxSwitcher*> BoxSwitcher::switchersBelow(wxWindow* window)
{
    // Looks exactly two levels down, so a switcher nested deeper inside an owner isn't found.
    std::vector<BoxSwitcher*> found;
    if (!window)
        return found;
    for (wxWindow* sibling : window->GetChildren())
        for (wxWindow* child : sibling->GetChildren())
            if (auto* switcher = dynamic_cast<BoxSwitcher*>(child))
                found.push_back(switcher);
    return found;
}

void BoxSwitcher::switchToIndex(int i)
{
    wxSizer* sizer = owner ? owner->GetContainingSizer() : nullptr;
    if (!sizer)
        return;
    int count = int(sizer->GetItemCount());
    int old = index;
    if (i >= count)
        i = count - 1;
    if (i < 0)
        i = 0;
    // Trades numbers with the switcher at the target place. For an arrow click that is the
    // neighbour: moving from 2 to 1 turns its 1 into 2. Up from place 0 is clamped back to 0, so
    // the numbers stay as they are.
    for (BoxSwitcher* switcher : switchersBelow(owner->GetParent()))
        if (switcher->index == i)
            switcher->index = old;
    index = i;
    sizer->Detach(owner);
    sizer->Insert(i, owner, 0, OWNER_FLAGS, OWNER_BORDER);
    PanelDropTarget::relayoutUpwards(owner->GetParent());
}

void BoxSwitcher::switchSizer(wxSizer* sizer)
{
    // The given sizer is kept as the target even when switchOver then declines to move.
    if (sizer)
        otherSizer = sizer;
    switchOver();
}

void BoxSwitcher::switchOver()
{
    wxSizer* old = owner ? owner->GetContainingSizer() : nullptr;
    wxWindow* destination = otherSizer ? otherSizer->GetContainingWindow() : nullptr;
    if (!old || !destination || old == otherSizer)
        return;
    inFirstSizer = !inFirstSizer;
    wxWindow* oldParent = owner->GetParent();
    old->Detach(owner);
    // Closes the gap the owner leaves: when number 1 of 0, 1, 2 goes, the 2 becomes 1.
    for (BoxSwitcher* switcher : switchersBelow(oldParent))
        if (switcher->index > index)
            --switcher->index;
    // The toolkit wants the owner to be a child of the sizer's window before
    // it joins the sizer.
    owner->Reparent(destination);
    otherSizer->Insert(0, owner, 0, OWNER_FLAGS, OWNER_BORDER);
    // The sizer just left becomes the target, so the next switch leads back to it.
    otherSizer = old;
    PanelDropTarget::relayoutUpwards(destination);
    PanelDropTarget::relayoutUpwards(oldParent);
    // The owner is a child of the destination by now, so this raises our own index too; setting it
    // to 0 has to come last.
    for (BoxSwitcher* switcher : switchersBelow(destination))
        ++switcher->index;
    index = 0;
}

void BoxSwitcher::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    wxSize size = GetSize();
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, size.x, size.y);
    int x = 0;
    if (showArrows) {
        dc.DrawBitmap(upBitmap, 0, 0, true);
        dc.DrawBitmap(downBitmap, upBitmap.GetWidth(), 0, true);
        x = upBitmap.GetWidth() + downBitmap.GetWidth();
    }
    if (showSwitch)
        dc.DrawBitmap(inFirstSizer ? switchBitmap : switchBackBitmap, x, 0, true);
}

void BoxSwitcher::onClick(wxMouseEvent& event)
{
    int x = event.GetX();
    int w = GetSize().x;
    int zones = (showArrows ? 2 : 0) + (showSwitch ? 1 : 0);
    if (zones == 0)
        return;
    // With three pictures of 16 pixels and a width of 48, s is 16: x up to 16 means up, 17 to 32
    // down, and 33 to 48 the switch.
    int s = w / zones;
    // One click does one thing, also when the control is narrower than its
    // pictures and the zones overlap.
    if (showArrows && x <= s) {
        switchToIndex(index - 1);
        return;
    }
    if (showArrows && x <= 2 * s) {
        switchToIndex(index + 1);
        return;
    }
    if (showSwitch && x > w - switchBitmap.GetWidth() && x <= w)
        switchOver();
}

void BoxSwitcher::onSize(wxSizeEvent&)
{
    Layout();
}
