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

}  // namespace mireltest
