/*
 * Shows a short message over the parent and hides it again by timer or click. ShowMsg stores the
 * text, sizes and centres the bubble, restarts the one-shot timer and then shows and raises the
 * window. Measuring and painting share textFont, so the computed size fits the drawn text.
 */
#include "controls/MirelAutoToolTip.h"

#include "app/Drawing.h"
#include "app/Palette.h"
#include <wx/dcclient.h>

// The position and size given here are only a start; ShowMsg replaces them before the bubble
// appears.
MirelAutoToolTip::MirelAutoToolTip(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxPoint(100, 100), wxSize(183, 68), wxTAB_TRAVERSAL | wxNO_BORDER),
      parent(parent), closeTimer(this)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(palette::kPanelGrey);
    Bind(wxEVT_PAINT, &MirelAutoToolTip::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &MirelAutoToolTip::OnErase, this);
    Bind(wxEVT_LEFT_UP, &MirelAutoToolTip::OnClick, this);
    Bind(wxEVT_TIMER, &MirelAutoToolTip::OnCloseTimer, this);
    Bind(wxEVT_SIZE, &MirelAutoToolTip::OnSize, this);
    wxPanel::Hide();
}

MirelAutoToolTip::~MirelAutoToolTip()
{
    closeTimer.Stop();
}

wxFont MirelAutoToolTip::textFont()
{
    return wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT);
}

void MirelAutoToolTip::ShowMsg(wxString text)
{
    // One line: a line break would be measured and drawn as one line anyway.
    text.Replace("\r", " ");
    text.Replace("\n", " ");
    message = text;
    SetSizeAndPos();
    // Starting a running timer begins its time again: a second message 1500 ms after the first
    // keeps the bubble until 3500 ms.
    closeTimer.StartOnce(2000);
    Show(true);
    Raise();
    Refresh(false);
}

void MirelAutoToolTip::SetSizeAndPos()
{
    wxClientDC dc(this);
    dc.SetFont(textFont());
    wxSize text = dc.GetTextExtent(message);
    // Leaves 5 pixels on each side: a text of 120 by 18 gives a bubble of 130 by 28.
    wxSize size(text.x + 10, text.y + 10);
    // Both limits move to the new size before SetSize, so those of an earlier message cannot hold
    // it back.
    SetMinSize(size);
    SetMaxSize(size);
    SetSize(size);
    // Centred on the parent's client area, the area the position refers to.
    wxSize area = parent->GetClientSize();
    Move((area.x - size.x) / 2, (area.y - size.y) / 2);
}

void MirelAutoToolTip::OnCloseTimer(wxTimerEvent&)
{
    wxPanel::Hide();
}

void MirelAutoToolTip::OnClick(wxMouseEvent&)
{
    wxPanel::Hide();
}

void MirelAutoToolTip::OnSize(wxSizeEvent&)
{
    // The size is taken from the message again, so one imposed from outside does not last.
    SetSizeAndPos();
    Refresh();
}

void MirelAutoToolTip::OnPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    wxSize size = GetClientSize();
    int w = size.x;
    int h = size.y;
    const wxColour white(255, 255, 255);
    dc.SetPen(wxPen(white, 1));
    dc.SetBrush(wxBrush(white));
    dc.DrawRectangle(0, 0, w, h);

    auto rounded = [&](const wxColour& colour, int x, int y, int rw, int rh) {
        dc.SetPen(wxPen(colour, 1));
        dc.SetBrush(wxBrush(colour));
        dc.DrawRoundedRectangle(x, y, rw, rh, 3.0);
    };
    // The two layers that start at x = 1 reach the right and bottom edges, so apart from the
    // corners the rim shows only at the left and top.
    rounded(palette::kOrangeRim, 0, 0, w, h);
    rounded(palette::kOrange, 1, 1, w - 1, h - 1);
    rounded(palette::kOrangeDeep, 1, 4, w - 1, h - 4);
    // The gradient needs a positive area. A bubble of 130 by 28 gets 128 by 21 from row 4, which
    // leaves the three lowest rows in the deep orange.
    if (w > 2 && h > 7)
        dc.GradientFillLinear(wxRect(1, 4, w - 2, h - 7), palette::kOrange,
                              palette::kOrangeDeep, wxDOWN);

    dc.SetTextForeground(white);
    dc.SetFont(textFont());
    wxSize text = dc.GetTextExtent(message);
    dc.DrawText(message, (w - text.x) / 2, (h - text.y) / 2);
}
