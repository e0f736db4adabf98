// Helpers of the transcript-format tests: documents built in a buffer,
// written to and read from bytes through one handler.
#pragma once

#include "editor/TranscriptWriter.h"
#include "support/TestSupport.h"

#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <string>
#include <vector>

namespace editortest {

// The style of a run as the editor makes it.
wxRichTextAttr style(const wxString& face, int points, bool bold = false, bool italic = false,
                     bool underlined = false, const wxColour& colour = wxColour(0, 0, 0));

// A buffer whose basic style is Arial 12, light, black (the editor's
// default), holding the given paragraphs; each paragraph is a list of runs.
struct Run {
    wxString text;
    wxRichTextAttr attr;
};
using Paragraph = std::vector<Run>;
std::unique_ptr<wxRichTextBuffer> makeDocument(const std::vector<Paragraph>& paragraphs);

std::string saveToBytes(wxRichTextFileHandler& handler, wxRichTextBuffer& buffer);
// The bytes of one write told the options.
std::string saveToBytes(TranscriptWriter& writer, wxRichTextBuffer& buffer, const TranscriptWriteOptions& options);
bool loadFromBytes(wxRichTextFileHandler& handler, wxRichTextBuffer& buffer, const std::string& bytes);

// The paragraphs of a buffer with their runs (empty runs left out).
std::vector<Paragraph> contentOf(wxRichTextBuffer& buffer);
std::vector<std::string> paragraphTexts(wxRichTextBuffer& buffer);

using mireltest::utf8;

}  // namespace editortest
