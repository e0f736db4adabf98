// Drop target that turns files dropped on a window into queued messages:
// one plain enter command (wxEVT_COMMAND_ENTER) per file, carrying the path.
#pragma once

#include <wx/dnd.h>

// Queues one enter command (wxEVT_COMMAND_ENTER) with the id per file to
// the handler window's current event handler, the path as its string.
void postDroppedFiles(wxWindow* handler, int id, const wxArrayString& files);

// The answer to a drag of files: they are always copied, never moved, since
// a file manager told that its files were moved deletes them. A drag that
// offers only a move (a file manager's drag with Shift held) is refused.
wxDragResult copyOfFiles(const wxDropTarget& target);

class FileDropPanel : public wxFileDropTarget {
public:
    // The messages carry the id and go to the handler window's current
    // event handler; the window that holds this target owns it.
    FileDropPanel(wxWindow* handler, int id);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

private:
    int id;
    wxWindow* handler;
};
