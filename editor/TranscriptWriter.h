// What one write of a transcript is told, given with the write so that no
// write depends on what an earlier one left set in the shared handlers.
#pragma once

#include <wx/string.h>

#include <cstdint>

class wxOutputStream;
class wxRichTextBuffer;

struct TranscriptWriteOptions {
    // False leaves every time stamp out of an RTF file.
    bool withTimeStamps = true;
    // The document's stamp pattern (the setting TIMESTAMP_FORMAT); empty:
    // the text has no stamps.
    wxString timeStampPattern = "#HH:MM:SS-m#";
    // The open recording's length (0: none, or not known): the last SubRip
    // cue ends there.
    int32_t mediaLengthMs = 0;
};

// A file handler whose writes take their options; the toolkit's own save
// call writes with the defaults.
class TranscriptWriter {
public:
    virtual ~TranscriptWriter() = default;
    virtual bool write(wxRichTextBuffer& buffer, wxOutputStream& stream, const TranscriptWriteOptions& options) = 0;
};
