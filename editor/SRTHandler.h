// SubRip export of a transcript: the time stamps cut the text into cues,
// each shown from the earlier stamp's time to the later one's, the last up
// to the recording's end. Save only.
#pragma once

#include "editor/TranscriptWriter.h"

#include <wx/richtext/richtextbuffer.h>

#include <string>

class wxRichTextSRTHandler : public wxRichTextFileHandler, public TranscriptWriter {
    wxDECLARE_DYNAMIC_CLASS(wxRichTextSRTHandler);

public:
    wxRichTextSRTHandler();

    bool CanHandle(const wxString& filename) const override;
    bool CanSave() const override { return true; }
    bool CanLoad() const override { return false; }

    // How long a cue lasts whose closing stamp does not lie after its
    // opening one (stamps out of order or equal).
    static constexpr int32_t fallbackCueMs = 1000;

    // Writes the cues of the document, cut at the options' stamp pattern,
    // the last one up to the options' recording length.
    bool write(wxRichTextBuffer& buffer, wxOutputStream& stream, const TranscriptWriteOptions& options) override;

    // The cues of a text with stamps in the given pattern; the words after
    // the last stamp last up to mediaEndMs when that lies after the stamp.
    static wxString cuesOf(const wxString& text, const wxString& pattern, int32_t mediaEndMs = 0);

protected:
    bool DoLoadFile(wxRichTextBuffer*, wxInputStream&) override { return false; }
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;
};
