// The transcript file handlers in the rich-text buffer's global handler
// list, and writing a buffer to a file safely.
#pragma once

#include "editor/TranscriptWriter.h"

#include <string>
#include <wx/string.h>

class wxInputStream;
class wxRichTextBuffer;
class wxRichTextRTFHandler;

// Puts the program's handlers into the global list so that it reads "RTF",
// "Text", "XML", "SRT" (the order of the open and save dialogs' types); the
// toolkit's own plain-text handler gives way to ours, which keeps non-ASCII
// text. Called once at the program's start: the list is global and every
// editor uses the same handlers, so a later call finds them installed and
// leaves them (an editor may hold the RTF handler). The toolkit deletes the
// list at exit. Returns the RTF handler.
wxRichTextRTFHandler* installFileHandlers();

// The program's RTF handler in the global list; null when the handlers are
// not installed.
wxRichTextRTFHandler* installedRtfHandler();

// The bytes the handler chosen by the path's extension writes for the
// buffer, told the options (the program's RTF and SubRip writers take them);
// false (and error, when given) when there is no such handler or it fails.
bool renderBuffer(wxRichTextBuffer& buffer, const wxString& path, std::string& bytes,
                  const TranscriptWriteOptions& options, wxString* error = nullptr);
bool renderBuffer(wxRichTextBuffer& buffer, const wxString& path, std::string& bytes, wxString* error = nullptr);

// Writes the buffer with the handler chosen by the path's extension into
// memory and then safely over the file: on any failure the old file stays
// as it was and error, when given, says why.
bool saveBufferToFile(wxRichTextBuffer& buffer, const wxString& path, const TranscriptWriteOptions& options,
                      wxString* error = nullptr);
bool saveBufferToFile(wxRichTextBuffer& buffer, const wxString& path, wxString* error = nullptr);

// Reads a stream to its end; false when it breaks off with an error.
bool readAllBytes(wxInputStream& stream, std::string& bytes);
