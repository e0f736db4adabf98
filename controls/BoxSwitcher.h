// A small control on a panel (its owner) that rearranges the owner among its
// siblings: an up and a down arrow move the owner one place within its
// sizer, a switch picture moves it to the front of a second sizer and, at the
// next click, back to the front of the first.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/sizer.h>

class BoxSwitcher : public wxPanel {
public:
    // For the toolkit's dynamic creation: makes no window.
    BoxSwitcher();
    BoxSwitcher(wxWindow* parent, int id, int index, wxSizer* sizer, wxColour colour,
                bool showArrows, bool showSwitch);
    ~BoxSwitcher() override;

    int getIndex() const { return index; }
    void setIndex(int i) { index = i; }
    wxSizer* getSizer() const { return otherSizer; }
    bool isInFirstSizer() const { return inFirstSizer; }
    int getParentItemCount() const;

    // Moves the owner to place i of its sizer (clamped to the sizer).
    void switchToIndex(int i);
    // Moves the owner to the front of the other sizer (the given one, when
    // not null).
    void switchSizer(wxSizer* sizer);

protected:
    wxSize DoGetBestSize() const override;

private:
    void onPaint(wxPaintEvent& event);
    void onClick(wxMouseEvent& event);
    void onSize(wxSizeEvent& event);
    void switchOver();
    // Every switcher of the owners beside ours (children of the window's
    // children), ours included.
    static std::vector<BoxSwitcher*> switchersBelow(wxWindow* window);

    wxWindow* owner;
    wxColour colour;
    bool inFirstSizer;
    bool showArrows;
    bool showSwitch;
    wxSizer* otherSizer;
    int index;
    wxBitmap upBitmap;
    wxBitmap downBitmap;
    wxBitmap switchBitmap;
    wxBitmap switchBackBitmap;

    wxDECLARE_DYNAMIC_CLASS(BoxSwitcher);
};
