/*
 * Turns stored setting texts and key codes into values the window can use, and shares out a low
 * window's height between its bars and the editor. The functions keep no window state: the caller
 * reads the settings, passes them in and applies the result. Dock places travel both ways, as text
 * into the settings and parsed again for docking. Key codes pass through the table in one
 * direction and a fixed switch in the other, so the two must agree.
 */
#include "mainwindow/MainFrameRules.h"

#include <wx/filename.h>

#include "app/PlainUtil.h"
#include "app/SettingKeys.h"
#include "editor/TranscriptRules.h"

#include <wx/defs.h>

#include <algorithm>
#include <climits>

namespace {

const int kVersionMajor = 5;
const int kVersionMinor = 20;
const int kVersionPatch = 0;

}  // namespace

void fillKeyCodeTable(keyCodeTable& table)
{
    // F1 lands on 112 and F24 on 135, the same range that keyCodeOfVirtualKey turns back by its
    // offset.
    for (int n = 0; n < 24; ++n)
        table[WXK_F1 + n] = 112 + n;
    table[WXK_MULTIPLY] = 106;
    table[WXK_ADD] = 107;
    table[WXK_SUBTRACT] = 109;
    table[WXK_DIVIDE] = 111;
    // On GTK the number pad's keys arrive under codes of their own, and the
    // arrows can be bound as hot keys too.
    table[WXK_NUMPAD_MULTIPLY] = 106;
    table[WXK_NUMPAD_ADD] = 107;
    table[WXK_NUMPAD_SUBTRACT] = 109;
    table[WXK_NUMPAD_DIVIDE] = 111;
    table[WXK_LEFT] = 37;
    table[WXK_UP] = 38;
    table[WXK_RIGHT] = 39;
    table[WXK_DOWN] = 40;
}

int lookUpVirtualKey(const keyCodeTable& table, int keyCode)
{
    const auto found = table.find(keyCode);
    return found == table.end() ? 0 : found->second;
}

// Not a full inverse of the table: WXK_ADD and WXK_NUMPAD_ADD both give 107, and 107 comes back as
// WXK_NUMPAD_ADD.
int keyCodeOfVirtualKey(int virtualKey)
{
    if (virtualKey >= 112 && virtualKey <= 135)
        return WXK_F1 + virtualKey - 112;
    switch (virtualKey) {
    case 37: return WXK_LEFT;
    case 38: return WXK_UP;
    case 39: return WXK_RIGHT;
    case 40: return WXK_DOWN;
    case 106: return WXK_NUMPAD_MULTIPLY;
    case 107: return WXK_NUMPAD_ADD;
    case 109: return WXK_NUMPAD_SUBTRACT;
    case 111: return WXK_NUMPAD_DIVIDE;
    default: return virtualKey;
    }
}

PanelPlace panelPlaceOf(const wxString& setting)
{
    const int colon = setting.Find(':', true);
    const wxString name = colon == wxNOT_FOUND ? wxString() : setting.Left(colon);
    const wxString number = colon == wxNOT_FOUND ? setting : setting.Mid(colon + 1);
    // The index grows digit by digit from 0, in long long and capped at INT_MAX, so it cannot
    // overflow: "top:12x" gives 1, then 12, and stops at the x.
    PanelPlace place{EdgeBar::Left, 0};
    if (name == "top")
        place.bar = EdgeBar::Top;
    else if (name == "bottom")
        place.bar = EdgeBar::Bottom;
    // Only digits count: "-1" or a long run of digits must not become an
    // index the bar's sizer cannot take.
    for (size_t i = 0; i < number.length() && number[i] >= '0' && number[i] <= '9'; ++i)
        place.index = std::min<long long>(INT_MAX, place.index * 10LL + (number[i] - '0'));
    return place;
}

const char* barName(EdgeBar bar)
{
    switch (bar) {
    case EdgeBar::Top: return "top";
    case EdgeBar::Bottom: return "bottom";
    case EdgeBar::Left: return "left";
    }
    return "left";
}

wxString panelPlaceText(EdgeBar bar, int index)
{
    return barName(bar) + wxString::Format(":%i", index);
}

double zoomOfSetting(const wxString& percent)
{
    return numberInRange(keys::TEXTZOOM, percent) / 100.0;
}

wxString zoomSetting(double zoom)
{
    return wxString::Format("%d", zoomPercent(zoom));
}

int volumeOfSetting(const wxString& percent)
{
    return numberInRange(keys::PLAYER_VOL, percent);
}

int rateOfSetting(const wxString& percent)
{
    return numberInRange(keys::PLAYER_RATE, percent);
}

int autosaveIntervalMs(const wxString& minutes)
{
    return numberInRange(keys::AUTOSAVE_TIME, minutes) * 60000;
}

wxString titleText(long currentMs, long lengthMs, const wxString& mediaName)
{
    // Written ten times a second while playing: the version is formatted once.
    static const wxString version = wxString::Format(" Mirel v%d.%02d.%d", kVersionMajor, kVersionMinor, kVersionPatch);
    return displayTime(int32_t(currentMs)) + " / " + displayTime(int32_t(lengthMs)) + " - " + mediaName + version;
}

bool transcriptOfLoadedRecording(const wxString& transcriptPath, const wxString& mediaName)
{
    if (mediaName.empty())
        return false;
    // Bare names are compared, case included: "/a/talk.rtf" matches "talk.mp3", but "/a/Talk.rtf"
    // does not.
    const wxString transcript = wxFileName(transcriptPath).GetName();
    return !transcript.empty() && transcript == wxFileName(mediaName).GetName();
}

wxString recordingBeside(const wxString& transcriptPath, const std::vector<wxString>& folderFiles)
{
    const wxFileName transcript(transcriptPath);
    if (transcript.GetName().empty())
        return wxString();
    for (const wxString& file : folderFiles) {
        const wxFileName candidate(file);
        const wxString extension = candidate.GetExt().Lower();
        if (candidate.GetName() != transcript.GetName() || extension.empty())
            continue;
        // The extension is in lower case by now, so "talk.RTF" is passed over as well.
        if (extension == "rtf" || extension == "txt" || extension == "xml" || extension == "srt")
            continue;
        return candidate.GetFullName();
    }
    return wxString();
}

namespace {

// The bar's share of the shortage; what it leaves of it.
int giveWay(AcrossBarFit& fit, const AcrossBar& bar, int shortage)
{
    if (shortage <= 0 || bar.height <= 0)
        return shortage;
    if (shortage <= bar.waveformGive) {
        fit.waveformCut = shortage;
        return 0;
    }
    // Folding frees the bar's whole height, which can be more than was short: a negative rest
    // tells the next bar that nothing is lacking.
    fit.folds = true;
    return shortage - bar.height;
}

}  // namespace

HeightShare shareHeight(int windowHeight, int editorNeed, const AcrossBar& top, const AcrossBar& bottom)
{
    HeightShare share;
    const int shortage = top.height + bottom.height + editorNeed - windowHeight;
    // The inner call runs first, so the bottom bar gives way before the top one. Window 500,
    // editor 350, top 100, bottom 120 with a waveform that gives 40: 70 are short, the bottom bar
    // folds, -50 is left and the top bar stays. At 540 just 30 are short, and the bottom waveform
    // shrinks by 30.
    giveWay(share.top, top, giveWay(share.bottom, bottom, shortage));
    return share;
}
