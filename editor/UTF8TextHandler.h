// Plain-text transcripts: the text without formatting, one line per
// paragraph. Written as UTF-8 without byte-order mark; read as UTF-8 (or the
// encoding a byte-order mark names), Windows-1252 when the bytes are no UTF-8.
#pragma once

#include <wx/richtext/richtextbuffer.h>

class wxRichTextUTF8TextHandler : public wxRichTextFileHandler {
    wxDECLARE_DYNAMIC_CLASS(wxRichTextUTF8TextHandler);

public:
    wxRichTextUTF8TextHandler();

    bool CanSave() const override { return true; }
    bool CanLoad() const override { return true; }

protected:
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;
};
