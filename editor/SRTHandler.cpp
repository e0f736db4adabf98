#include "editor/SRTHandler.h"

#include "app/PlainUtil.h"

#include <wx/filename.h>
#include <wx/stream.h>
#include <wx/arrstr.h>
#include <wx/strconv.h>

#include <algorithm>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextSRTHandler, wxRichTextFileHandler);

namespace {

const wxString cueTimePattern = "HH:MM:SS,mmm";

// A subtitle shows two lines well; players wrap a long line themselves.
const size_t maxCueLines = 2;

// A segment as the text of a cue: each line break or paragraph end in it
// starts a new line of the cue, blanks trimmed and empty lines dropped. A
// segment of more than two lines becomes one line, its breaks blanks, so
// that no word touches the next and the player wraps it evenly.
wxString cueText(const wxString& segment)
{
    wxArrayString lines;
    wxString line;
    auto endLine = [&] {
        line.Trim(true).Trim(false);
        if (!line.empty())
            lines.Add(line);
        line.clear();
    };
    for (const wxUniChar c : segment) {
        if (c == 29 || c == '\r' || c == '\n')
            endLine();
        else
            line += c;
    }
    endLine();
    return wxJoin(lines, lines.size() <= maxCueLines ? '\n' : ' ', 0);
}

}  // namespace

wxRichTextSRTHandler::wxRichTextSRTHandler()
    : wxRichTextFileHandler("SRT", "srt", static_cast<wxRichTextFileType>(6))
{
}

bool wxRichTextSRTHandler::CanHandle(const wxString& filename) const
{
    return wxFileName(filename).GetExt().Lower() == "srt";
}

wxString wxRichTextSRTHandler::cuesOf(const wxString& text, const wxString& pattern, int32_t mediaEndMs)
{
    wxString out;
    int cue = 1;
    int32_t start = 0;
    auto addCue = [&](const wxString& segment, int32_t end) {
        if (segment.empty())
            return;
        const int32_t cueEnd = end > start ? end : start + fallbackCueMs;
        out << wxString::Format("%i", cue) << "\n"
            << timeToString(start, cueTimePattern) << " --> " << timeToString(cueEnd, cueTimePattern)
            << "\n" << segment << "\n\n";
        ++cue;
    };
    if (pattern.empty())
        return out;
    int from = 0;
    wxString stamp;
    int32_t time = 0;
    int found;
    // Each round moves past the stamp it found, so the walk ends.
    while ((found = findTimeStamp(text, from, pattern, stamp, time)) >= 0) {
        const int32_t stampTime = std::max<int32_t>(time, 0);
        addCue(cueText(text.Mid(from, found - from)), stampTime);
        start = stampTime;
        from = found + static_cast<int>(std::max<size_t>(stamp.length(), 1));
    }
    // The words after the last stamp are shown up to the recording's end,
    // or as long as a cue without a later stamp.
    addCue(cueText(text.Mid(from)), mediaEndMs);
    return out;
}

bool wxRichTextSRTHandler::DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream)
{
    return buffer && write(*buffer, stream, TranscriptWriteOptions());
}

bool wxRichTextSRTHandler::write(wxRichTextBuffer& buffer, wxOutputStream& stream,
                                 const TranscriptWriteOptions& options)
{
    const wxString cues = cuesOf(buffer.GetText(), options.timeStampPattern, options.mediaLengthMs);

    std::unique_ptr<wxMBConv> conv;
    if (!GetEncoding().empty()) {
        conv = std::make_unique<wxCSConv>(GetEncoding());
        if (!static_cast<wxCSConv*>(conv.get())->IsOk())
            conv.reset();
    }
    const wxScopedCharBuffer bytes = conv ? cues.mb_str(*conv) : cues.utf8_str();
    stream.Write(bytes.data(), bytes.length());
    return stream.IsOk() && stream.LastWrite() == bytes.length();
}
