// An image button with a colour swatch; a click lets the user pick the colour
// in the toolkit's colour dialog and is reported once the dialog has closed.
#pragma once

#include "controls/BitmapButton.h"

class ColourChooserButton : public BitmapButton {
public:
    // The colour is the button's background; the swatch starts black.
    ColourChooserButton(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                        wxBitmap* normal, wxBitmap* alternate, wxColour colour);

    wxColour getColour() const { return currentColour; }
    // Shows the colour at once; posts nothing.
    void setColour(wxColour colour);

protected:
    void onClicked() override;

private:
    void onPaint(wxPaintEvent& event);

    wxColour currentColour;
};
