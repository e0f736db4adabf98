/*
 * Registers the transcript handlers in the toolkit's global list and moves documents between
 * buffers, bytes and files. Saving goes through renderBuffer, which finds the handler by path and
 * writes to memory, and only a complete result reaches safeWriteFile. The overloads without
 * options pass on default ones.
 */
#include "editor/FileHandlers.h"

#include "app/SafeFile.h"
#include "editor/RTFHandler.h"
#include "editor/SRTHandler.h"
#include "editor/UTF8TextHandler.h"

#include <wx/mstream.h>
#include <wx/richtext/richtextxml.h>

wxRichTextRTFHandler* installedRtfHandler()
{
    return dynamic_cast<wxRichTextRTFHandler*>(wxRichTextBuffer::FindHandler("RTF"));
}

wxRichTextRTFHandler* installFileHandlers()
{
    wxRichTextRTFHandler* installed = installedRtfHandler();
    // The casts check the class behind the name: the toolkit's plain-text handler is also called
    // "Text", so finding a name alone would not show that ours is installed.
    if (installed && dynamic_cast<wxRichTextSRTHandler*>(wxRichTextBuffer::FindHandler("SRT")) &&
        dynamic_cast<wxRichTextUTF8TextHandler*>(wxRichTextBuffer::FindHandler("Text")))
        return installed;
    for (const char* name : {"RTF", "Text", "XML", "SRT"})
        wxRichTextBuffer::RemoveHandler(name);
    auto* rtf = new wxRichTextRTFHandler();
    // InsertHandler puts a handler at the front and AddHandler at the back, so Text goes in before
    // RTF to end up second.
    wxRichTextBuffer::InsertHandler(new wxRichTextUTF8TextHandler());
    wxRichTextBuffer::InsertHandler(rtf);
    wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler("XML", "xml", wxRICHTEXT_TYPE_XML));
    wxRichTextBuffer::AddHandler(new wxRichTextSRTHandler());
    return rtf;
}

bool renderBuffer(wxRichTextBuffer& buffer, const wxString& path, std::string& bytes,
                  const TranscriptWriteOptions& options, wxString* error)
{
    wxRichTextFileHandler* handler = wxRichTextBuffer::FindHandlerFilenameOrType(path, wxRICHTEXT_TYPE_ANY);
    if (!handler || !handler->CanSave()) {
        if (error)
            *error = "no file type for " + path;
        return false;
    }
    wxMemoryOutputStream memory;
    // The handler is shared by all buffers, so it gets this buffer's flags before each write.
    handler->SetFlags(buffer.GetHandlerFlags());
    // A handler that is no TranscriptWriter saves the plain toolkit way and ignores the options.
    auto* writer = dynamic_cast<TranscriptWriter*>(handler);
    if (!(writer ? writer->write(buffer, memory, options) : handler->SaveFile(&buffer, memory))) {
        if (error)
            *error = "cannot write the document as " + handler->GetName();
        return false;
    }
    // bytes is first touched here, so a failed write leaves the caller's string as it was.
    const size_t size = memory.GetSize();
    bytes.assign(size, '\0');
    if (size > 0)
        memory.CopyTo(bytes.data(), size);
    return true;
}

bool renderBuffer(wxRichTextBuffer& buffer, const wxString& path, std::string& bytes, wxString* error)
{
    return renderBuffer(buffer, path, bytes, TranscriptWriteOptions(), error);
}

bool saveBufferToFile(wxRichTextBuffer& buffer, const wxString& path, const TranscriptWriteOptions& options,
                      wxString* error)
{
    std::string bytes;
    return renderBuffer(buffer, path, bytes, options, error) && safeWriteFile(path, bytes, error);
}

bool saveBufferToFile(wxRichTextBuffer& buffer, const wxString& path, wxString* error)
{
    return saveBufferToFile(buffer, path, TranscriptWriteOptions(), error);
}

bool readAllBytes(wxInputStream& stream, std::string& bytes)
{
    bytes.clear();
    // Growing by doubling would hold up to twice the file for a while.
    const wxFileOffset length = stream.GetLength();
    // A stream that cannot tell its length returns a negative value; the string then grows as
    // chunks arrive.
    if (length > 0)
        bytes.reserve(static_cast<size_t>(length));
    char chunk[65536];
    while (true) {
        stream.Read(chunk, sizeof chunk);
        // Appended before the state is checked, because the read that meets the end can still
        // deliver a last, partial chunk.
        const size_t got = stream.LastRead();
        bytes.append(chunk, got);
        if (stream.GetLastError() == wxSTREAM_EOF || (got == 0 && stream.Eof()))
            return true;
        if (stream.GetLastError() != wxSTREAM_NO_ERROR)
            return false;
        // Nothing read and no error also ends the loop, which would otherwise spin.
        if (got == 0)
            return true;
    }
}
