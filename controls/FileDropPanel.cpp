#include "controls/FileDropPanel.h"

#include "app/Message.h"

#include <wx/window.h>

void postDroppedFiles(wxWindow* handler, int id, const wxArrayString& files)
{
    // Queued, not handled here: the owner loads the files after the drop has
    // ended, one after the other in the order given.
    for (const wxString& name : files)
        postCommand(handler->GetEventHandler(), wxEVT_COMMAND_ENTER, id, name);
}

FileDropPanel::FileDropPanel(wxWindow* handler, int id)
    : id(id), handler(handler)
{
}

bool FileDropPanel::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames)
{
    postDroppedFiles(handler, id, filenames);
    return true;
}
