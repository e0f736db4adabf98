// A panel that remembers whether the current mouse gesture began inside it:
// the flag is set when the left button goes down in the panel and cleared
// when the pointer leaves it. Subclasses act on a release or a drag only
// while it is set.
#pragma once

#include <wx/panel.h>

class MouseSavePanel : public wxPanel {
public:
    // The id is not applied (the window gets any id); creators that need a
    // fixed id set it afterwards.
    MouseSavePanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);

    void OnMSDownClick(wxMouseEvent& event);
    void OnMSLeave(wxMouseEvent& event);

    bool pressedInside = false;
};
