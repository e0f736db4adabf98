#include "controls/SpinCtrl.h"

#include <climits>

#include "app/Drawing.h"
#include <wx/sizer.h>
#include <wx/spinctrl.h>

#include "controls/InputCtrl.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/PlainUtil.h"
#include "app/images.h"

namespace {

const int BUTTON_ZONE = 11;  // the rightmost pixels that act as buttons
const int BUTTON_ROOM = 14;  // room of the picture right of the field

}  // namespace

SpinCtrl::SpinCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                   wxColour colour, wxBitmap* background, int min, int max, int initial)
    : TransparentPanel(parent, id, pos, size),
      parent(parent),
      colour(colour),
      picture(background),
      minValue(min),
      maxValue(max)
{
    Bind(wxEVT_PAINT, &SpinCtrl::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &SpinCtrl::onErase, this);
    Bind(wxEVT_LEFT_DOWN, &SpinCtrl::onClick, this);
    // A quick second press arrives as a double click: it steps too.
    Bind(wxEVT_LEFT_DCLICK, &SpinCtrl::onClick, this);
    Bind(wxEVT_SIZE, &SpinCtrl::onSize, this);
    textCtrl = new wxTextCtrl(this, ID_SPIN_TEXT, "", wxDefaultPosition, wxDefaultSize,
                              wxBORDER_NONE | wxTE_PROCESS_ENTER);
    // The field keeps the height that GTK needs to show its digits whole.
    textCtrl->SetMinSize(wxSize(size.x, textCtrl->GetBestSize().y));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->AddSpacer(3);
    sizer->Add(textCtrl, 1, wxEXPAND | wxTOP | wxBOTTOM, 2);
    sizer->AddSpacer(BUTTON_ROOM);
    SetSizerAndFit(sizer);
    Layout();

    write(clamp(initial));

    Bind(wxEVT_TEXT_ENTER, &SpinCtrl::onValueChange, this, ID_SPIN_TEXT);
    textCtrl->Bind(wxEVT_KILL_FOCUS, &SpinCtrl::onKillFocus, this);
    textCtrl->Bind(wxEVT_KEY_DOWN, &SpinCtrl::onKey, this);
}

SpinCtrl::~SpinCtrl()
{
    // The field may lose the focus while the windows go; nobody is told.
    textCtrl->Unbind(wxEVT_KILL_FOCUS, &SpinCtrl::onKillFocus, this);
}

int SpinCtrl::clamp(int value) const
{
    if (value < minValue)
        value = minValue;
    if (value > maxValue)
        value = maxValue;
    return value;
}

void SpinCtrl::write(int value)
{
    textCtrl->SetValue(wxString::Format("%d", value));
}

int SpinCtrl::GetValue() const
{
    return readNumber(textCtrl->GetValue());
}

void SpinCtrl::SetValue(int value)
{
    write(clamp(value));
}

void SpinCtrl::SetValue(const wxString& text)
{
    write(clamp(readNumber(text)));
}

void SpinCtrl::evalValue()
{
    int value = clamp(GetValue());
    wxString text = wxString::Format("%d", value);
    if (textCtrl->GetValue() != text)
        textCtrl->SetValue(text);
}

void SpinCtrl::increase()
{
    int value = GetValue();
    write(clamp(value == INT_MAX ? value : value + 1));
}

void SpinCtrl::decrease()
{
    int value = GetValue();
    write(clamp(value == INT_MIN ? value : value - 1));
}

void SpinCtrl::notify()
{
    // The event class of the type is wxSpinEvent, which handlers bound to it
    // may expect; it carries no value of its own for the receiver.
    wxSpinEvent event(wxEVT_SPINCTRL, GetId());
    postEvent(parent->GetEventHandler(), event);
}

void SpinCtrl::onClick(wxMouseEvent& event)
{
    wxSize size = GetClientSize();
    if (event.GetX() < size.x - BUTTON_ZONE)
        return;
    if (event.GetY() < size.y / 2)
        increase();
    else
        decrease();
    notify();
}

void SpinCtrl::onKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_RIGHT:
        increase();
        break;
    case WXK_DOWN:
    case WXK_LEFT:
        decrease();
        break;
    default:
        break;
    }
    event.Skip();
}

void SpinCtrl::onKillFocus(wxFocusEvent& event)
{
    evalValue();
    notify();
    event.Skip();
}

void SpinCtrl::onValueChange(wxCommandEvent&)
{
    evalValue();
    notify();
}

void SpinCtrl::onSize(wxSizeEvent&)
{
    Layout();
}

void SpinCtrl::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    wxSize size = GetClientSize();
    if (!picture && !colour.IsOk())
        drawBackground(dc);
    drawFieldFrame(dc, size, colour, picture.get());
    // The buttons stand centred beside the field, whose height GTK decides.
    wxBitmap buttons(*images->spinbuttons);
    dc.DrawBitmap(buttons, size.x - buttons.GetWidth(), (size.y - buttons.GetHeight()) / 2, true);
}
