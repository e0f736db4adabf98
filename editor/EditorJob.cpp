/*
 * Turns a replace-all or a time stamp conversion into a list of edits, leaving the text itself
 * alone. Both jobs scan from the front and record positions in the unchanged text, so the list
 * stays valid only if it is applied from the end, as applied does. Both finish by reporting the
 * full length, so progress reaches 100 even when nothing matches, unless the text is empty.
 */
#include "editor/EditorJob.h"

#include "app/PlainUtil.h"
#include "editor/TextSearch.h"

#include <algorithm>

namespace {

// Reports the share of the text passed, once per whole percent.
class PercentReporter {
public:
    PercentReporter(const EditorJob::Progress& progress, size_t length) : progress(progress), length(length) {}
    void at(long position)
    {
        if (!progress || length == 0)
            return;
        const int percent = static_cast<int>(100.0 * static_cast<double>(position) / static_cast<double>(length));
        if (percent != last) {
            last = percent;
            progress(percent);
        }
    }

private:
    const EditorJob::Progress& progress;
    size_t length;
    // Below every real percentage, so that the first report goes out even at 0 percent.
    int last = -1;
};

bool printable(wxUniChar c)
{
    return c >= 32 && c <= 126;
}

}  // namespace

// Walks back from the span's end, one printable character for each character of the stamp. With
// stamp "12" found at 2 in "a1", a control character, "2", the end is 4: the walk takes 3, skips 2
// and returns 1.
long stampSpanStart(const wxString& text, long index, const wxString& stamp)
{
    long pos = index + static_cast<long>(stamp.length());
    for (size_t k = stamp.length(); k > 0; --k) {
        --pos;
        while (pos > 0 && !printable(text[pos]))
            --pos;
    }
    return pos;
}

std::vector<TextEdit> EditorJob::replaceAll(const wxString& text, const wxString& search, bool caseSensitive,
                                            const wxString& replacement, const Progress& progress)
{
    std::vector<TextEdit> edits;
    PercentReporter report(progress, text.length());
    const TextSearch matches(text, search, caseSensitive);
    for (long at : matches.replaceable()) {
        edits.push_back({at, matches.length(), replacement, false});
        report.at(at);
    }
    report.at(static_cast<long>(text.length()));
    return edits;
}

std::vector<TextEdit> EditorJob::convertStamps(const wxString& text, const wxString& previousPattern,
                                               const wxString& pattern, const Progress& progress)
{
    std::vector<TextEdit> edits;
    PercentReporter report(progress, text.length());
    // With no pattern to write, converting would only delete the stamps.
    if (pattern.empty()) {
        report.at(static_cast<long>(text.length()));
        return edits;
    }
    wxString stamp;
    int32_t time = 0;
    int found = findTimeStamp(text, 0, previousPattern, stamp, time);
    while (found >= 0) {
        const long start = stampSpanStart(text, found, stamp);
        const long end = found + static_cast<long>(stamp.length());
        // Compared below with the whole span, not with stamp, so characters skipped inside a stamp
        // count as a difference.
        const wxString converted = timeToString(time, pattern);
        // A pattern of blanks finds empty stamps: nothing to convert there.
        if (!stamp.empty() && converted != text.Mid(start, end - start))
            edits.push_back({start, end - start, converted, true});
        report.at(end);
        // An empty stamp ends where it was found; found + 1 keeps the search moving forward.
        found = findTimeStamp(text, static_cast<int>(std::max(end, found + 1L)), previousPattern, stamp, time);
    }
    report.at(static_cast<long>(text.length()));
    return edits;
}

// Any code other than ConvertStamps runs as a replace-all.
std::vector<TextEdit> EditorJob::compute(const Snapshot& job, const Progress& progress)
{
    if (job.code == ConvertStamps)
        return convertStamps(job.text, job.previousPattern, job.pattern, progress);
    return replaceAll(job.text, job.search, job.caseSensitive, job.replacement, progress);
}

wxString EditorJob::applied(wxString text, const std::vector<TextEdit>& edits)
{
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        text.replace(static_cast<size_t>(edit->position), static_cast<size_t>(edit->length), edit->text);
    return text;
}
