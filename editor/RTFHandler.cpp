/*
 * Turns a rich-text buffer into RTF bytes and back. Saving runs through write, which builds the
 * body first: each style written there gives its font and colour a number in two tables, and the
 * head, which comes first in the file, is made from those tables afterwards. Loading reads the
 * whole stream into memory and hands the bytes to an RTFReader. The words chosen for writing are
 * ones that RTFReader understands, so the two sides must change together.
 */
#include "editor/RTFHandler.h"

#include "app/PlainUtil.h"
#include "editor/FileHandlers.h"
#include "editor/RTFReader.h"

#include <wx/filename.h>
#include <wx/stream.h>

#include <cstdio>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextRTFHandler, wxRichTextFileHandler);

namespace {

const char* const lineEnd = "\n";

void appendNumber(std::string& out, const char* format, long value)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, format, value);
    out += digits;
}

// One UTF-16 code unit as \uN with a question mark as the fallback for
// readers that do not know Unicode.
void appendUnicodeUnit(std::string& out, unsigned unit)
{
    // The fallback escape also ends the number, so a digit that follows in the text cannot join
    // it.
    appendNumber(out, "\\u%ld\\'3f", static_cast<long>(unit));
}

void appendUnicode(std::string& out, unsigned code)
{
    if (code > 0xFFFF) {
        // U+1F600 leaves 0xF600: its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give
        // 0xDE00, which RTFReader::handleUnicode joins again.
        code -= 0x10000;
        appendUnicodeUnit(out, 0xD800 + (code >> 10));
        appendUnicodeUnit(out, 0xDC00 + (code & 0x3FF));
        return;
    }
    appendUnicodeUnit(out, code);
}

void appendHexEscape(std::string& out, unsigned code)
{
    // Two digits are needed even for small codes: a tab in a face name becomes \'09.
    appendNumber(out, "\\'%02lx", static_cast<long>(code));
}

// Text for the document body, or, in the font table, a face name, where
// ";" ends the entry: there it and control characters are escaped too, so
// the name reads back whole.
void appendEscaped(const wxString& text, std::string& out, bool faceName)
{
    for (wxUniChar ch : text) {
        const unsigned code = ch.GetValue();
        if (code == '\\' || code == '{' || code == '}') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (faceName && (code == ';' || code < 32)) {
            appendHexEscape(out, code);
        } else if (code == 29) {
            // The blank belongs to the control word and is swallowed on reading; the reader turns
            // the word back into character 29.
            out += "\\line ";
        } else if (code == '\t') {
            out += "\\tab ";
        } else if (code < 127) {
            out += static_cast<char>(code);
        } else if (code <= 255) {
            appendHexEscape(out, code);
        } else {
            appendUnicode(out, code);
        }
    }
}

// RTF's \b is only on or off, so semibold and every heavier weight are written alike and read back
// as bold.
bool isBold(const wxRichTextAttr& attr)
{
    return attr.GetFontWeight() >= wxFONTWEIGHT_SEMIBOLD;
}

bool isItalic(const wxRichTextAttr& attr)
{
    return attr.GetFontStyle() == wxFONTSTYLE_ITALIC || attr.GetFontStyle() == wxFONTSTYLE_SLANT;
}

}  // namespace

void appendRTFText(const wxString& text, std::string& out)
{
    appendEscaped(text, out, false);
}

wxRichTextRTFHandler::wxRichTextRTFHandler()
    : wxRichTextFileHandler("RTF", "rtf", wxRICHTEXT_TYPE_RTF)
{
    SetVisible(true);
}

wxRichTextRTFHandler::~wxRichTextRTFHandler()
{
    colours.clear();
    fontMap.clear();
}

bool wxRichTextRTFHandler::CanHandle(const wxString& filename) const
{
    return wxFileName(filename).GetExt().Lower() == "rtf";
}

// Numbers run from 0 without gaps because a new face takes the map's size as its number; the loop
// in writeHead relies on that.
int wxRichTextRTFHandler::fontNumber(const wxString& face)
{
    for (const auto& entry : fontMap) {
        if (entry.second == face)
            return entry.first;
    }
    const int number = static_cast<int>(fontMap.size());
    fontMap[number] = face;
    return number;
}

// A colour's number is its index in the list, and writeHead writes the list in that order with no
// empty first entry, so \cf0 means the first colour.
int wxRichTextRTFHandler::colourNumber(const wxColour& colour)
{
    // An unset colour has no components; it is written as black.
    const wxColour wanted = colour.IsOk() ? colour : wxColour(0, 0, 0);
    for (size_t i = 0; i < colours.size(); ++i) {
        if (colours[i] == wanted)
            return static_cast<int>(i);
    }
    colours.push_back(wanted);
    return static_cast<int>(colours.size() - 1);
}

// Off states are written out too, since a group inherits the style of the group around it. Without
// a font in the attributes, only the colour is written and the outer font holds.
void wxRichTextRTFHandler::writeStyle(const wxRichTextAttr& attr, std::string& out)
{
    if (attr.HasFont()) {
        appendNumber(out, "\\f%ld ", fontNumber(attr.GetFontFaceName()));
        // \fs counts half points: 12 points become \fs24.
        appendNumber(out, "\\fs%ld ", static_cast<long>(attr.GetFontSize()) * 2);
        out += attr.GetFontUnderlined() ? "\\ul " : "\\ul0 ";
        out += isBold(attr) ? "\\b " : "\\b0 ";
        out += isItalic(attr) ? "\\i " : "\\i0 ";
    }
    appendNumber(out, "\\cf%ld ", colourNumber(attr.GetTextColour()));
}

// Call this only after the body is complete, or fonts and colours would be missing from the
// tables. It opens the document's outer group, which write closes.
void wxRichTextRTFHandler::writeHead(std::string& out)
{
    out += "{\\rtf1\\ansi{\\fonttbl";
    const int fonts = static_cast<int>(fontMap.size());
    for (int n = 0; n < fonts; ++n) {
        appendNumber(out, "{\\f%ld\\fnil ", n);
        appendEscaped(fontMap[n], out, true);
        out += ";}";
    }
    out += "}";
    out += lineEnd;
    out += "{\\colortbl";
    for (const wxColour& colour : colours) {
        appendNumber(out, "\\red%ld", colour.Red());
        appendNumber(out, "\\green%ld", colour.Green());
        appendNumber(out, "\\blue%ld;", colour.Blue());
    }
    out += "}";
    out += lineEnd;
    out += "{\\info{\\author Mirel}{\\comment Mirel}{\\vern5}}";
    out += lineEnd;
}

wxString wxRichTextRTFHandler::withoutTimeStamps(wxString text, const wxString& pattern)
{
    if (pattern.empty())
        return text;
    wxString stamp;
    int32_t time = 0;
    int from = 0;
    int found;
    // Every round either removes at least one character or moves on by one,
    // so the loop ends.
    while ((found = findTimeStamp(text, from, pattern, stamp, time)) >= 0) {
        if (stamp.empty()) {
            from = found + 1;
            continue;
        }
        text.erase(found, stamp.length());
        // The search resumes where the stamp stood, so one directly behind it is found as well.
        from = found;
    }
    return text;
}

bool wxRichTextRTFHandler::DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream)
{
    return buffer && write(*buffer, stream, TranscriptWriteOptions());
}

bool wxRichTextRTFHandler::write(wxRichTextBuffer& buffer, wxOutputStream& stream,
                                 const TranscriptWriteOptions& options)
{
    fontMap.clear();
    colours.clear();

    // Work on a merged copy: neighbouring runs of equal style become one
    // group, and the open document stays as it is.
    wxRichTextBuffer copy(buffer);
    wxRichTextDrawingContext context(&copy);
    copy.Defragment(context);

    // Each paragraph is a group that begins with \pard and ends with \par,
    // as word processors write theirs, so that they read exactly these
    // paragraphs.
    std::string body = "{";
    // The basic style comes first, so its text colour is always number 0.
    writeStyle(copy.GetBasicStyle(), body);
    for (wxRichTextObjectList::compatibility_iterator node = copy.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextParagraph* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph)
            continue;
        const wxRichTextAttr paragraphStyle = paragraph->GetCombinedAttributes();
        // \pard must follow the brace directly: only then does the reader begin the paragraph at
        // once and keep one made of blanks.
        body += "{\\pard ";
        writeStyle(paragraphStyle, body);
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst();
             child; child = child->GetNext()) {
            wxRichTextPlainText* run = dynamic_cast<wxRichTextPlainText*>(child->GetData());
            if (!run || run->GetText().empty())
                continue;
            // Stamps are sought within one run, so the merging above matters: it joins a stamp
            // that was split between runs of equal style.
            wxString text = options.withTimeStamps ? run->GetText()
                                                   : withoutTimeStamps(run->GetText(), options.timeStampPattern);
            if (text.empty())
                continue;
            const wxRichTextAttr style = paragraph->GetCombinedAttributes(run->GetAttributes());
            // No control word is written for this effect, so the letters themselves become
            // capitals, in the file only.
            if (style.HasTextEffects() && (style.GetTextEffects() & wxTEXT_ATTR_EFFECT_CAPITALS))
                text.MakeUpper();
            body += "{";
            writeStyle(style, body);
            appendRTFText(text, body);
            body += "}";
        }
        body += "\\par}";
        body += lineEnd;
    }
    body += "}";
    body += lineEnd;

    std::string file;
    file.reserve(body.size() + 512);
    writeHead(file);
    file += body;
    file += "}";
    stream.Write(file.data(), file.size());
    // A short write counts as a failure too.
    return stream.IsOk() && stream.LastWrite() == file.size();
}

bool wxRichTextRTFHandler::DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream)
{
    // Cleared before any early return, so a failed load does not show the previous document's
    // state.
    readEndedEarly = false;
    if (!buffer || !stream.IsOk())
        return false;
    std::string bytes;
    if (!readAllBytes(stream, bytes))
        return false;
    return readBytes(bytes, *buffer);
}

// Bytes that do not start as RTF leave the buffer untouched, but a read stopped by the progress
// callback has already emptied it.
bool wxRichTextRTFHandler::readBytes(const std::string& bytes, wxRichTextBuffer& buffer,
                                     std::function<bool(size_t, size_t)> progress)
{
    RTFReader reader;
    reader.setProgress(std::move(progress));
    const bool read = reader.read(bytes, buffer);
    readEndedEarly = read && reader.endedEarly();
    return read;
}
