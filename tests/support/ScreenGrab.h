// Reads what the X server shows. wxScreenDC is no use for this on GTK 3: it
// keeps returning the screen as it was at its first use.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/window.h>

namespace mireltest {

wxImage grabScreen(const wxRect& area);

// What the window shows on screen now.
inline wxImage grabWindow(wxWindow* window)
{
    return grabScreen(wxRect(window->GetScreenPosition(), window->GetSize()));
}

// The window's inside, without the title bar and border a window manager
// draws around a top-level window.
inline wxImage grabInside(wxWindow* window)
{
    return grabScreen(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
}

// Every test's screenshots go to one folder of the build (tests/screens),
// wherever the binary runs from; never beside the sources.
wxString screensFolder();
// Saves the image as a PNG file of that name there; false when it fails.
bool saveScreen(const wxImage& image, const wxString& name);

}  // namespace mireltest
