/*
 * Puts a borderless native text field inside a painted frame and turns the field's loss of focus
 * into a command event for the parent. The constructor builds the field and a sizer that holds it
 * inside the frame, then works out the minimum height; later size changes only repeat the layout.
 * Painting passes the client size to drawFieldFrame, which needs no InputCtrl and so can serve
 * other controls.
 */
#include "controls/InputCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include "app/Drawing.h"
#include "app/Message.h"
#include "app/Palette.h"

namespace {

const int FRAME_GAP = 3;  // between the frame and the field, on every side

}  // namespace

InputCtrl::InputCtrl(wxWindow* parent, int id, const wxString& value, const wxPoint& pos,
                     const wxSize& size, wxColour colour, wxBitmap* background, long style)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER),
      parent(parent),
      colour(colour),
      background(background)
{
    // All drawing happens in the paint event; a separate erase before it would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &InputCtrl::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &InputCtrl::onErase, this);
    Bind(wxEVT_SIZE, &InputCtrl::onSize, this);
    textCtrl = new wxTextCtrl(this, id, value, wxDefaultPosition, wxDefaultSize,
                              style | wxBORDER_NONE);
    // The field keeps the height that GTK needs to show its text whole.
    int fieldHeight = textCtrl->GetBestSize().y;
    textCtrl->SetMinSize(wxSize(-1, fieldHeight));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->AddSpacer(FRAME_GAP);
    sizer->Add(textCtrl, 1, wxEXPAND | wxTOP | wxBOTTOM, FRAME_GAP);
    sizer->AddSpacer(FRAME_GAP);
    SetSizer(sizer);

    wxSize initial = GetSize();
    // A field 20 pixels high needs 20 + 2 * 3 = 26. A requested height of -1 or 10 is below that
    // and is raised to 26; 40 stays.
    int height = fieldHeight + 2 * FRAME_GAP;
    SetMinSize(wxSize(size.x, height));
    if (size.y < height)
        SetSize(wxSize(initial.x, height));
    Layout();

    textCtrl->Bind(wxEVT_KILL_FOCUS, &InputCtrl::onKillFocus, this);
}

InputCtrl::~InputCtrl()
{
    // The field may lose the focus while the windows go; nobody is told.
    textCtrl->Unbind(wxEVT_KILL_FOCUS, &InputCtrl::onKillFocus, this);
}

void InputCtrl::onKillFocus(wxFocusEvent& event)
{
    postCommand(parent->GetEventHandler(), wxEVT_TEXT_ENTER, GetId());
    // The native field has to see the event too, to finish its own focus handling.
    event.Skip();
}

void InputCtrl::onSize(wxSizeEvent&)
{
    Layout();
}

void drawFieldFrame(wxDC& dc, const wxSize& size, const wxColour& colour,
                    const wxBitmap* background)
{
    // Each layer is painted over the one before, so the order matters: of the colour and the
    // tiles, only the corners outside the white box's 4-pixel rounding stay visible.
    if (colour.IsOk()) {
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(wxPen(colour, 1));
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
    if (background && background->IsOk())
        tileBitmap(dc, wxRect(size), *background);
    dc.SetBrush(wxBrush(wxColour(255, 255, 255)));
    dc.SetPen(wxPen(palette::kPanelGrey, 1));
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, 4);
}

void InputCtrl::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    drawFieldFrame(dc, GetClientSize(), colour, background.get());
}
