#include "controls/FileDropPanel.h"

#include "app/Message.h"

#include <wx/window.h>

FileDropPanel::FileDropPanel(wxWindow* handler, int id)
    : id(id), handler(handler)
{
}

bool FileDropPanel::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames)
{
    // Queued, not handled here: the owner loads the files after the drop has
    // ended, one after the other in the order given.
    for (const wxString& name : filenames)
        postCommand(handler->GetEventHandler(), wxEVT_COMMAND_ENTER, id, name);
    return true;
}
