// The editor's drop target: text dragged within the editor moves or copies
// as the rich-text control does it, and files dragged from anywhere (a file
// manager, another program) are handed on to be opened, like files dropped
// elsewhere on the window. The control's own target takes only its own
// text format, so a file dragged over the text was refused.
#pragma once

#include <wx/dnd.h>

class wxRichTextBufferDataObject;
class wxRichTextCtrl;

class EditorDropTarget : public wxDropTarget {
public:
    // Dropped files go as one enter command per file with the id to the
    // handler window (see postDroppedFiles).
    EditorDropTarget(wxRichTextCtrl* editor, wxWindow* fileHandler, int fileId);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    wxRichTextCtrl* editor;
    wxWindow* fileHandler;
    int fileId;
    wxDataObjectComposite* received;
    wxRichTextBufferDataObject* text;
    wxFileDataObject* files;
};
