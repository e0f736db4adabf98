// The drawing context the editor lays its text out with: a context on the
// editor's window that answers its pixels per inch from a value taken once.
// The rich-text layout asks a context for them several times per paragraph,
// and a window context asks the display each time, which on X11 is a round
// trip to the server: thousands of them for a long transcript.
#pragma once

#include <wx/dc.h>

class wxWindow;

class LayoutDC : public wxDC {
public:
    explicit LayoutDC(wxWindow* window);
};
