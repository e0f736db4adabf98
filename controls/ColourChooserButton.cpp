/*
 * Lays a swatch of the current colour over the picture button's face and puts a modal colour
 * dialog between a click and its report to the parent.
 */
#include "controls/ColourChooserButton.h"

#include <wx/colordlg.h>
#include "app/Drawing.h"

ColourChooserButton::ColourChooserButton(wxWindow* parent, int id, const wxPoint& pos,
                                         const wxSize& size, wxBitmap* normal,
                                         wxBitmap* alternate, wxColour colour)
    : BitmapButton(parent, id, pos, size, normal, alternate, false, false, colour),
      currentColour(0, 0, 0)
{
    // Of two handlers bound to one event the later runs first, and since this one doesn't skip the
    // event, the base class's onPaint isn't reached.
    Bind(wxEVT_PAINT, &ColourChooserButton::onPaint, this);
}

void ColourChooserButton::setColour(wxColour colour)
{
    currentColour = colour;
    Refresh(false);
}

void ColourChooserButton::onClicked()
{
    wxColourData data;
    data.SetChooseFull(true);
    for (int i = 0; i < 16; ++i)
        data.SetCustomColour(i, wxColour(16 * i, 16 * i, 16 * i));
    {
        wxColourDialog dialog(this, &data);
        // Cancelling keeps the previous colour, but the click is still reported below.
        if (dialog.ShowModal() == wxID_OK)
            currentColour = dialog.GetColourData().GetColour();
    }
    Refresh(false);
    // One report, after the choice: the owner reads the colour it brings.
    BitmapButton::onClicked();
}

void ColourChooserButton::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    draw(dc);
    wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(currentColour));
    dc.SetPen(wxPen(wxColour(0, 0, 0), 1));
    // Inset by 7 pixels on each side: a 40-pixel button gets a 26-pixel swatch.
    dc.DrawRoundedRectangle(7, 7, size.x - 14, size.y - 14, 2.0);
}
