#include "controls/BitmapButton.h"

#include "app/Drawing.h"

#include "app/Message.h"

namespace {

wxSize pictureSize(const wxBitmap* bitmap)
{
    if (!bitmap || !bitmap->IsOk())
        return wxSize(0, 0);
    return bitmap->GetSize();
}

}  // namespace

BitmapButton::BitmapButton(wxWindow* parent, int id, const wxPoint&, const wxSize&,
                           wxBitmap* normal, wxBitmap* alternate, bool toggle, bool repeat,
                           wxColour colour)
    : TransparentPanel(parent, id),
      parent(parent),
      normalBitmap(normal),
      alternateBitmap(alternate),
      toggle(toggle),
      repeat(repeat),
      repeatTimer(this)
{
    Bind(wxEVT_PAINT, &BitmapButton::onPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &BitmapButton::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &BitmapButton::onLeave, this);
    Bind(wxEVT_ERASE_BACKGROUND, &BitmapButton::onErase, this);
    Bind(wxEVT_TIMER, &BitmapButton::onTimer, this);
    Bind(wxEVT_SIZE, &BitmapButton::onSize, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &BitmapButton::onCaptureLost, this);
    wxSize size = pictureSize(normal);
    SetMinSize(size);
    SetMaxSize(size);
    SetSize(size);
    this->colour = colour;
    Bind(wxEVT_LEFT_DOWN, &BitmapButton::onClickDown, this);
    // A quick second press arrives as a double click.
    Bind(wxEVT_LEFT_DCLICK, &BitmapButton::onClickDown, this);
    Bind(wxEVT_LEFT_UP, &BitmapButton::onClick, this);
    // The button never takes the keyboard focus: Tab passes it by, and the
    // press is consumed (onClickDown), so a click leaves the focus where it
    // was (the editor keeps it while its format bar is used).
    m_container.DisableSelfFocus();
}

BitmapButton::~BitmapButton() = default;

void BitmapButton::setSelected(bool value)
{
    selected = value;
    Refresh(false);
}

wxSize BitmapButton::DoGetBestSize() const
{
    return pictureSize(normalBitmap.get());
}

bool BitmapButton::Show(bool show)
{
    if (!show || colour.IsOk())
        return wxWindow::Show(show);
    return TransparentPanel::Show(true);
}

void BitmapButton::draw(wxDC& dc)
{
    wxSize size = GetClientSize();
    if (!colour.IsOk()) {
        drawBackground(dc);
    } else {
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(wxPen(colour, 1));
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
    const wxBitmap* picture = normalBitmap.get();
    bool alternate = toggle ? selected : mouseOver;
    if (alternate && alternateBitmap && alternateBitmap->IsOk())
        picture = alternateBitmap.get();
    if (picture && picture->IsOk())
        dc.DrawBitmap(*picture, 0, 0, true);
}

void BitmapButton::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    draw(dc);
}

void BitmapButton::onEnter(wxMouseEvent&)
{
    mouseOver = true;
    Refresh(false);
}

void BitmapButton::onLeave(wxMouseEvent&)
{
    mouseOver = false;
    Refresh(false);
}

void BitmapButton::onSize(wxSizeEvent& event)
{
    if (!colour.IsOk())
        TransparentPanel::OnSize(event);
}

void BitmapButton::onClickDown(wxMouseEvent&)
{
    if (repeat)
        repeatTimer.Start(200, wxTIMER_CONTINUOUS);
}

void BitmapButton::onClick(wxMouseEvent& event)
{
    // The release reaches the window that got the press, wherever the
    // pointer is now: only a release inside counts as a click, and any
    // release ends the auto-repeat.
    repeatTimer.Stop();
    if (GetClientRect().Contains(event.GetPosition())) {
        if (toggle)
            selected = !selected;
        onClicked();
        Refresh(false);
    }
    event.Skip();
}

void BitmapButton::onCaptureLost(wxMouseCaptureLostEvent&)
{
    repeatTimer.Stop();
}

void BitmapButton::onClicked()
{
    postCommand(parent->GetEventHandler(), wxEVT_BUTTON, GetId());
}

void BitmapButton::onTimer(wxTimerEvent&)
{
    // A repeat needs the button still held with the pointer over it.
    if (repeat && mouseOver && wxGetMouseState().LeftIsDown())
        BitmapButton::onClicked();
    else
        repeatTimer.Stop();
}
