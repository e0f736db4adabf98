// Drop target that turns files dropped on a window into queued messages:
// one plain enter command (wxEVT_COMMAND_ENTER) per file, carrying the path.
#pragma once

#include <wx/dnd.h>

class wxRichTextCtrl;
class wxRichTextBufferDataObject;

// Queues one enter command (wxEVT_COMMAND_ENTER) with the id per file to
// the handler window's current event handler, the path as its string.
void postDroppedFiles(wxWindow* handler, int id, const wxArrayString& files);

class FileDropPanel : public wxFileDropTarget {
public:
    // The messages carry the id and go to the handler window's current
    // event handler; the window that holds this target owns it.
    FileDropPanel(wxWindow* handler, int id);

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

private:
    int id;
    wxWindow* handler;
};

// A rich-text editor's drop target that takes files as well: text dragged
// within the editor moves as with the control's own target, files go to the
// handler window as FileDropPanel posts them.
class RichTextFileDropTarget : public wxDropTarget {
public:
    RichTextFileDropTarget(wxRichTextCtrl* editor, wxWindow* handler, int id);

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    wxRichTextCtrl* editor;
    wxWindow* handler;
    int id;
    wxDataObjectComposite* received;
    wxRichTextBufferDataObject* text;
    wxFileDataObject* files;
};
