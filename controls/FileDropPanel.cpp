#include "controls/FileDropPanel.h"

#include "app/Message.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>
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

RichTextFileDropTarget::RichTextFileDropTarget(wxRichTextCtrl* editor, wxWindow* handler, int id)
    : editor(editor), handler(handler), id(id)
{
    text = new wxRichTextBufferDataObject(new wxRichTextBuffer);
    files = new wxFileDataObject;
    received = new wxDataObjectComposite;
    received->Add(text, true);
    received->Add(files);
    SetDataObject(received);
}

wxDragResult RichTextFileDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    if (!GetData())
        return wxDragNone;
    if (received->GetReceivedFormat() == wxDF_FILENAME) {
        postDroppedFiles(handler, id, files->GetFilenames());
        return wxDragCopy;
    }
    editor->OnDrop(x, y, def, text);
    return def;
}
