// The program's owner-drawn picture button: a plain button whose alternate
// picture shows while the pointer is over it, a toggle button that shows the
// alternate picture while selected, or an auto-repeat button that reports a
// further click every 200 ms while it is held. It reports each click to its
// parent as a queued button-clicked command event with its window id.
#pragma once

#include "controls/TransparentPanel.h"

#include <wx/timer.h>

#include <memory>

class BitmapButton : public TransparentPanel {
public:
    // Takes ownership of both pictures; the alternate one may be null. The
    // button is the size of the normal picture (position and size unused).
    // Without a colour (wxNullColour) it stands on its parent's background.
    BitmapButton(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                 wxBitmap* normal, wxBitmap* alternate, bool toggle, bool repeat,
                 wxColour colour = wxNullColour);
    ~BitmapButton() override;

    bool isSelected() const { return selected; }
    // Shows the state at once; posts nothing.
    void setSelected(bool selected);

    // Hiding (also through the toolkit's Hide()) leaves the parent to repaint
    // in its own time.
    bool Show(bool show = true) override;

    // Draws the whole face.
    void draw(wxDC& dc);

protected:
    wxSize DoGetBestSize() const override;
    // A release inside the button. This one queues the click, also for the
    // auto-repeat; a button that does more first calls it to report.
    virtual void onClicked();

    wxWindow* parent;
    wxColour colour;
    bool mouseOver = false;
    std::unique_ptr<wxBitmap> normalBitmap;
    std::unique_ptr<wxBitmap> alternateBitmap;
    bool toggle;
    bool selected = false;
    bool repeat;
    wxTimer repeatTimer;

private:
    void onPaint(wxPaintEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onErase(wxEraseEvent&) {}
    void onTimer(wxTimerEvent& event);
    void onSize(wxSizeEvent& event);
    void onClickDown(wxMouseEvent& event);
    void onClick(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
};
