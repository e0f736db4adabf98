/*
 * Works out what stamps, auto-texts, speaker labels and zoom steps insert or show, keeping no
 * state between calls. stampText and clickedStampTime are counterparts: one adds the offset before
 * writing a stamp, the other takes it off a stamp found near a click. planAutoText cuts the hint
 * off first, then splits the rest into steps. The caller holds the speaker toggle and passes it
 * in.
 */
#include "editor/TranscriptRules.h"

#include "app/PlainUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int32_t toMediaTime(long long ms)
{
    const long long limit = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp<long long>(ms, 0, limit));
}

}  // namespace

wxString stampText(long ms, const wxString& pattern, bool offsetOn, long offsetMs)
{
    // Summed as long long, since a long may have only 32 bits; toMediaTime then brings it into
    // range, so 500 with an offset of -2000 gives 0.
    long long time = ms;
    if (offsetOn)
        time += offsetMs;
    return timeToString(toMediaTime(time), pattern);
}

long clickedStampTime(long hit, const wxString& pattern, bool offsetOn, long offsetMs,
                      const std::function<wxString(long from, long to)>& textBetween)
{
    const long length = static_cast<long>(pattern.length());
    if (length == 0)
        return -1;
    // With a 12-character pattern and a hit at 20 the window runs from 10 up to 31, so stamps of
    // that length starting at 10 to 19 fit whole. A one-character pattern leaves an empty window
    // and gives -1.
    const long from = std::max(0L, hit - length + 2);
    const long to = std::max(from, hit + length - 1);
    if (to <= from)
        return -1;
    wxString stamp;
    int32_t time = -1;
    if (findTimeStamp(textBetween(from, to), 0, pattern, stamp, time) < 0 || stamp.empty())
        return -1;
    long long result = time;
    if (offsetOn)
        result -= offsetMs;
    return std::max(0LL, result);
}

wxString autoTextWithoutHint(const wxString& text)
{
    const int sign = text.Find("<--");
    if (sign == wxNOT_FOUND)
        return text;
    return text.Left(std::max(0, sign - 1));
}

wxString autoTextHint(const wxString& text)
{
    const int sign = text.Find("<--");
    if (sign == wxNOT_FOUND)
        return wxString();
    return text.Mid(sign + 3);
}

AutoTextPlan planAutoText(const wxString& text, const wxString& timeText)
{
    AutoTextPlan plan;
    wxString body = autoTextWithoutHint(text);
    const size_t before = body.length();
    body.Trim(true);
    plan.trailingBlanks = static_cast<int>(before - body.length());
    // Must come before the split, which would otherwise cut "%time%" at its percent signs and
    // write "time" as text.
    body.Replace("%time%", timeText);

    size_t start = 0;
    // "Hi%para%" gives the text Hi, a paragraph and an empty last piece that adds nothing. A word
    // that is no command is written as text, without its percent signs.
    while (start <= body.length()) {
        size_t end = body.find('%', start);
        if (end == wxString::npos)
            end = body.length();
        const wxString piece = body.substr(start, end - start);
        const wxString command = piece.Lower();
        if (command == "para")
            plan.pieces.push_back({AutoTextPiece::Paragraph, wxString()});
        else if (command == "new")
            plan.pieces.push_back({AutoTextPiece::LineBreak, wxString()});
        else if (command == "enter")
            plan.pieces.push_back({AutoTextPiece::Enter, wxString()});
        else if (!piece.empty())
            plan.pieces.push_back({AutoTextPiece::Text, piece});
        start = end + 1;
    }
    return plan;
}

const SpeakerKeys& speakerKeys(int toggle)
{
    return toggle == 1 ? keys::SPEAKER02 : keys::SPEAKER01;
}

int nextSpeakerToggle(int toggle)
{
    return (toggle + 1) % 2;
}

bool isLabelOrStamp(const wxString& run, const wxString& pattern, const wxString& label1,
                    const wxString& label2)
{
    const wxString text = wxString(run).Trim(true).Trim(false);
    // Without this an empty run would match an empty label.
    if (text.empty())
        return false;
    for (const wxString& label : {label1, label2})
        if (wxString(label).Trim(true).Trim(false) == text)
            return true;
    if (pattern.empty())
        return false;
    // One stamp or several in a row, as a time area writes two.
    size_t at = 0;
    while (at < text.length()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        wxString stamp;
        int32_t time = -1;
        // The stamp must begin exactly here, so other text between stamps gives false. An empty
        // stamp would not move the position on, and the loop would never end.
        if (findTimeStamp(text, static_cast<int>(at), pattern, stamp, time) != static_cast<int>(at) || stamp.empty())
            return false;
        at += stamp.length();
    }
    return true;
}

int speakerHeadLength(const wxString& label1, const wxString& label2)
{
    return static_cast<int>(std::max(label1.length(), label2.length()));
}

int speakerToggleAfterClick(const wxString& head, const wxString& label1,
                            const wxString& label2, int toggle)
{
    // Both tests run: with labels A and AB, a head of "AB" sets 1 and then 0.
    if (head.StartsWith(label1))
        toggle = 1;
    if (head.StartsWith(label2))
        toggle = 0;
    return toggle;
}

double clampZoom(double zoom)
{
    // The negated test also catches NaN, for which every ordered comparison is false. Infinity
    // gives 1.0 as well, not 2.5.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return minZoom;
    return std::clamp(zoom, minZoom, maxZoom);
}

int zoomPercent(double zoom)
{
    // A small allowance keeps 1.15 * 100 = 114.999... at 115.
    return static_cast<int>(std::trunc(zoom * 100.0 + 1e-9));
}

// The zoom is shown as given, not clamped: 3.0 reads "Zoom 300%".
wxString zoomMessage(double zoom)
{
    return wxString::Format("Zoom %d%%", zoomPercent(zoom));
}
