/*
 * Takes files and rich text dropped on the editor through one composite data object. During the
 * drag the matching format decides the effect shown; OnDrop can still refuse files, and OnData
 * fetches the data and passes file names to fileHandler or text to the editor.
 */
#include "editor/EditorDropTarget.h"

#include "controls/FileDropPanel.h"

#include <wx/richtext/richtextctrl.h>

EditorDropTarget::EditorDropTarget(wxRichTextCtrl* editor, wxWindow* fileHandler, int fileId)
    : wxDropTarget(nullptr), editor(editor), fileHandler(fileHandler), fileId(fileId)
{
    text = new wxRichTextBufferDataObject(new wxRichTextBuffer);
    files = new wxFileDataObject;
    received = new wxDataObjectComposite;
    // The composite owns both parts and the drop target owns the composite, so the kept pointers
    // must not be deleted here. Rich text is the preferred format.
    received->Add(text, true);
    received->Add(files);
    SetDataObject(received);
}

wxDragResult EditorDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def)
{
    return OnDragOver(x, y, def);
}

wxDragResult EditorDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult def)
{
    // Files are copied (see copyOfFiles); the text of a drag within the
    // editor moves or copies as the keys say.
    const wxDataFormat format = GetMatchingPair();
    if (format == wxDF_FILENAME)
        return copyOfFiles(*this);
    if (format == wxDF_INVALID)
        return wxDragNone;
    return def;
}

bool EditorDropTarget::OnDrop(wxCoord x, wxCoord y)
{
    if (GetMatchingPair() == wxDF_FILENAME && copyOfFiles(*this) != wxDragCopy)
        return false;
    return wxDropTarget::OnDrop(x, y);
}

wxDragResult EditorDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    // GetData fills the parts, so it must come before the received format is asked for.
    if (!GetData())
        return wxDragNone;
    if (received->GetReceivedFormat() == wxDF_FILENAME) {
        postDroppedFiles(fileHandler, fileId, files->GetFilenames());
        return wxDragCopy;
    }
    editor->OnDrop(x, y, def, text);
    return def;
}
