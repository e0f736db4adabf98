// The program's own RTF file handler for the rich-text buffer: writes a small
// fixed subset of RTF (one group per paragraph and per text run) and reads
// its own files and, as far as its vocabulary goes, RTF of other programs.
#pragma once

#include "editor/TranscriptWriter.h"

#include <wx/hashmap.h>
#include <wx/richtext/richtextbuffer.h>

#include <functional>
#include <string>
#include <vector>

class wxTextOutputStream;

WX_DECLARE_HASH_MAP(int, wxString, wxIntegerHash, wxIntegerEqual, RTFFontMap);

class wxRichTextRTFHandler : public wxRichTextFileHandler, public TranscriptWriter {
    wxDECLARE_DYNAMIC_CLASS(wxRichTextRTFHandler);

public:
    wxRichTextRTFHandler();
    ~wxRichTextRTFHandler() override;

    bool CanHandle(const wxString& filename) const override;
    bool CanSave() const override { return true; }
    bool CanLoad() const override { return true; }

    // Reads a document from its bytes into the buffer, telling the progress
    // as RTFReader does; false when it is no RTF or the read was stopped.
    bool readBytes(const std::string& bytes, wxRichTextBuffer& buffer,
                   std::function<bool(size_t, size_t)> progress = {});

    // Writes the document, its time stamps kept or left out as the options
    // say.
    bool write(wxRichTextBuffer& buffer, wxOutputStream& stream, const TranscriptWriteOptions& options) override;

    // The last document read ended with groups still open: what could be
    // read of it is in the buffer.
    bool readEndedEarly = false;

protected:
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;

private:
    // Writing.
    void writeStyle(const wxRichTextAttr& attr, std::string& out);
    void writeHead(std::string& out);
    int fontNumber(const wxString& face);
    int colourNumber(const wxColour& colour);
    static wxString withoutTimeStamps(wxString text, const wxString& pattern);

    RTFFontMap fontMap;
    std::vector<wxColour> colours;
};

// Escapes text for an RTF document: \ { } get a backslash, line breaks and
// tabs become control words, codes 127 to 255 hexadecimal escapes and higher
// codes \uN escapes (two for characters beyond the 16-bit range).
void appendRTFText(const wxString& text, std::string& out);
