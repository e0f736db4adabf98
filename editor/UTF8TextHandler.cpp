/*
 * Moves plain text between a rich-text buffer and a stream: saving flattens the buffer into one
 * UTF-8 string, loading decodes all bytes and rebuilds the paragraphs from them.
 */
#include "editor/UTF8TextHandler.h"

#include "app/TextEncoding.h"
#include "editor/FileHandlers.h"

#include <wx/stream.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextUTF8TextHandler, wxRichTextFileHandler);

wxRichTextUTF8TextHandler::wxRichTextUTF8TextHandler()
    : wxRichTextFileHandler("Text", "txt", wxRICHTEXT_TYPE_TEXT)
{
}

bool wxRichTextUTF8TextHandler::DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream)
{
    if (!buffer)
        return false;
    wxString text = buffer->GetText();
    // Character 29 is the control's line break within a paragraph. Saved as a newline, it comes
    // back as a paragraph end.
    text.Replace(wxString(wxUniChar(29)), "\n");
    const wxScopedCharBuffer utf8 = text.utf8_str();
    stream.Write(utf8.data(), utf8.length());
    return stream.IsOk() && stream.LastWrite() == utf8.length();
}

bool wxRichTextUTF8TextHandler::DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream)
{
    readReplacedBytes = 0;
    if (!buffer || !stream.IsOk())
        return false;
    std::string bytes;
    if (!readAllBytes(stream, bytes))
        return false;
    wxString text = decodeText(bytes, &readReplacedBytes);
    // Line ends of any system end a paragraph.
    text.Replace("\r\n", "\n");
    // Pairs have to go first: otherwise "a\r\nb" would become "a\n\nb", with an empty paragraph
    // between.
    text.Replace("\r", "\n");

    // Reached only after a successful read, so a failed one leaves the old content in place.
    buffer->ResetAndClearCommands();
    buffer->Clear();
    buffer->AddParagraphs(text);
    buffer->UpdateRanges();
    buffer->Invalidate(wxRICHTEXT_ALL);
    return true;
}
