// The busy and progress indicator: a ring of 16 segments on a dark
// blue-grey rectangle, with the percentage in its centre and an optional
// caption above it. As a timer it makes its owner repaint itself at the
// owner's interval; the owner's paint handler calls draw.
#pragma once

#include <wx/dc.h>
#include <wx/timer.h>
#include <wx/window.h>

class Loader : public wxTimer {
public:
    explicit Loader(wxWindow* owner);
    ~Loader() override;

    // Repaints the owner whole.
    void Notify() override;

    // percent 0..100 lights the segments up to it and shows it as text; a
    // negative percent is busy mode (one lit segment running round), above
    // 100 the whole ring is lit without text. Busy mode and above 100 advance
    // the running segment at each call.
    void draw(wxDC& dc, int percent, wxRect rect, wxString caption);

private:
    wxWindow* owner;
    int busyStep = 0;
};
