// Plain-text transcripts: the text without formatting, one line per
// paragraph. Written as UTF-8 without byte-order mark; read as UTF-8 (or the
// encoding a byte-order mark names), a few broken bytes as the replacement
// character, Windows-1252 when the bytes are no UTF-8.
#pragma once

#include <wx/richtext/richtextbuffer.h>

class wxRichTextUTF8TextHandler : public wxRichTextFileHandler {
    wxDECLARE_DYNAMIC_CLASS(wxRichTextUTF8TextHandler);

public:
    wxRichTextUTF8TextHandler();

    bool CanSave() const override { return true; }
    bool CanLoad() const override { return true; }

    // How many bytes of the last file read were no UTF-8 in a text that is
    // UTF-8 otherwise, read as the replacement character.
    size_t readReplacedBytes = 0;

protected:
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;
};
