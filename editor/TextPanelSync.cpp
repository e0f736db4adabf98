// Synchro mode as the editor shows it: the follower decides which line is
// marked and asks the editor to scroll and repaint.
#include "editor/TextPanel.h"

#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"

namespace {

wxString stampPattern()
{
    return mainPrefs ? setting(keys::TIMESTAMP_FORMAT) : wxString();
}

}  // namespace

void TextPanel::setSynchro(bool on)
{
    // A worker job owns the buffer: the mode comes back when the job ends.
    if (jobs.workerRunning()) {
        synchroBeforeJob = on;
        return;
    }
    synchroFollower.setOn(on, playbackTime, mediaLength);
}

void TextPanel::setMaxTime(long ms)
{
    mediaLength = ms;
    // A new length places the band again.
    synchroFollower.setOn(isSynchro(), playbackTime, mediaLength);
}

void TextPanel::setCurTime(long ms)
{
    playbackTime = ms;
    synchroFollower.follow(playbackTime, mediaLength);
}

wxString TextPanel::synchroText()
{
    return bufferText();
}

wxString TextPanel::synchroPattern()
{
    return stampPattern();
}

long TextPanel::textLength()
{
    return GetLastPosition();
}

void TextPanel::repaintBand(long pos)
{
    RefreshRect(bandOnWindow(pos), false);
}

void TextPanel::repaintAll()
{
    Refresh(false);
}

long TextPanel::lineWithText(long pos)
{
    const long length = GetLastPosition();
    while (pos < length) {
        wxRichTextLine* line = GetBuffer().GetLineAtPosition(pos);
        if (!line || !line->GetParent())
            break;
        // An empty paragraph's only line holds just the paragraph's end.
        // The line's start stands for all its positions, so the follower
        // sees a new line only when the band has to move.
        if (line->GetAbsoluteRange().GetEnd() != line->GetParent()->GetRange().GetStart())
            return line->GetAbsoluteRange().GetStart();
        ++pos;
    }
    return pos;
}

bool TextPanel::scrollToMiddle(long pos, long oldPos)
{
    wxRect now, before;
    if (!GetCaretPositionForIndex(pos, now) || (GetCaretPositionForIndex(oldPos, before) && before.y == now.y))
        return false;
    const int middle = GetClientSize().y / 2;
    auto centre = [&] {
        wxRect rect;
        GetCaretPositionForIndex(pos, rect);
        return GetPhysicalPoint(rect.GetTopLeft()).y + rect.height / 2;
    };
    bool scrolled = false;
    // One line at a time towards the middle, as far as the text can scroll.
    if (centre() > middle) {
        while (ScrollLines(1)) {
            scrolled = true;
            wxRect rect;
            GetCaretPositionForIndex(pos, rect);
            if (GetPhysicalPoint(rect.GetTopLeft()).y <= middle)
                break;
        }
    } else if (centre() < middle) {
        while (ScrollLines(-1)) {
            scrolled = true;
            if (centre() >= middle)
                break;
        }
    }
    return scrolled;
}

wxRect TextPanel::bandOnWindow(long pos)
{
    wxRect caret;
    if (!GetCaretPositionForIndex(pos, caret))
        return wxRect();
    const wxPoint top = GetPhysicalPoint(wxPoint(41, caret.y));
    return wxRect(top.x, top.y, GetClientSize().x - 42, caret.height);
}
