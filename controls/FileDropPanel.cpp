#include "controls/FileDropPanel.h"

#include "app/Message.h"

#include <wx/window.h>

#include <gtk/gtk.h>

void postDroppedFiles(wxWindow* handler, int id, const wxArrayString& files)
{
    // Queued, not handled here: the owner loads the files after the drop has
    // ended, one after the other in the order given.
    for (const wxString& name : files)
        postCommand(handler->GetEventHandler(), wxEVT_COMMAND_ENTER, id, name);
}

wxDragResult copyOfFiles(const wxDropTarget& target)
{
    // The toolkit tells the other program the action the drag offered when
    // the one answered is not among them, so a move-only drag is refused.
    GdkDragContext* drag = target.m_dragContext;
    if (drag && !(gdk_drag_context_get_actions(drag) & GDK_ACTION_COPY))
        return wxDragNone;
    return wxDragCopy;
}

FileDropPanel::FileDropPanel(wxWindow* handler, int id)
    : id(id), handler(handler)
{
}

wxDragResult FileDropPanel::OnEnter(wxCoord, wxCoord, wxDragResult)
{
    return copyOfFiles(*this);
}

wxDragResult FileDropPanel::OnDragOver(wxCoord, wxCoord, wxDragResult)
{
    return copyOfFiles(*this);
}

bool FileDropPanel::OnDrop(wxCoord x, wxCoord y)
{
    return copyOfFiles(*this) == wxDragCopy && wxFileDropTarget::OnDrop(x, y);
}

bool FileDropPanel::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames)
{
    postDroppedFiles(handler, id, filenames);
    return true;
}
