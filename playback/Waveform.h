// The waveform view. For now only its time label, which the main window's
// time bar draws as well.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/string.h>

class Waveform {
public:
    // Draws a time label: a rounded plate in three shades of the base colour
    // with the text on it, in the dc's current text colour. A width or height
    // of 0 or less means none is given: the plate then stands at x, and at
    // y - 3; otherwise it is centred in that width or height.
    static void drawTimeRect(wxDC& dc, const wxString& text, int x, int y, int w, int h,
                             const wxColour& base);
};
