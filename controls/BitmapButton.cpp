#include "controls/BitmapButton.h"

#include <wx/dcbuffer.h>

#include "app/Message.h"

wxBEGIN_EVENT_TABLE(BitmapButton, TransparentPanel)
    EVT_PAINT(BitmapButton::onPaint)
    EVT_ENTER_WINDOW(BitmapButton::onEnter)
    EVT_LEAVE_WINDOW(BitmapButton::onLeave)
    EVT_ERASE_BACKGROUND(BitmapButton::onErase)
    EVT_TIMER(wxID_ANY, BitmapButton::onTimer)
    EVT_SIZE(BitmapButton::onSize)
    EVT_MOUSE_CAPTURE_LOST(BitmapButton::onCaptureLost)
wxEND_EVENT_TABLE()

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
      repeat(repeat)
{
    wxSize size = pictureSize(normal);
    SetMinSize(size);
    SetMaxSize(size);
    SetSize(size);
    this->colour = colour;
    repeatTimer = new wxTimer(this);
    Bind(wxEVT_LEFT_DOWN, &BitmapButton::onClickDown, this);
    // A quick second press arrives as a double click.
    Bind(wxEVT_LEFT_DCLICK, &BitmapButton::onClickDown, this);
    Bind(wxEVT_LEFT_UP, &BitmapButton::onClick, this);
}

BitmapButton::~BitmapButton()
{
    delete repeatTimer;
    delete normalBitmap;
    delete alternateBitmap;
}

void BitmapButton::setSelected(bool value)
{
    selected = value;
    Refresh(false);
}

wxSize BitmapButton::DoGetBestSize() const
{
    return pictureSize(normalBitmap);
}

bool BitmapButton::Show(bool show)
{
    if (colour.IsOk())
        return wxWindow::Show(show);
    return TransparentPanel::Show(show);
}

void BitmapButton::Hide()
{
    Show(false);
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
    const wxBitmap* picture = normalBitmap;
    bool alternate = toggle ? selected : mouseOver;
    if (alternate && alternateBitmap && alternateBitmap->IsOk())
        picture = alternateBitmap;
    if (picture && picture->IsOk())
        dc.DrawBitmap(*picture, 0, 0, true);
}

void BitmapButton::onPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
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
        repeatTimer->Start(200, wxTIMER_CONTINUOUS);
}

void BitmapButton::onClick(wxMouseEvent& event)
{
    // The release reaches the window that got the press, wherever the
    // pointer is now: only a release inside counts as a click, and any
    // release ends the auto-repeat.
    repeatTimer->Stop();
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
    repeatTimer->Stop();
}

void BitmapButton::onClicked()
{
    postClick();
}

void BitmapButton::postClick()
{
    postCommand(parent->GetEventHandler(), wxEVT_BUTTON, GetId());
}

void BitmapButton::onTimer(wxTimerEvent&)
{
    // A repeat needs the button still held with the pointer over it.
    if (repeat && mouseOver && wxGetMouseState().LeftIsDown())
        postClick();
    else
        repeatTimer->Stop();
}
