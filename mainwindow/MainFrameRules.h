// The main window's rules that need no window: how the layout, zoom, volume,
// rate and autosave settings read, where a panel docks, the window title, the
// key codes of the system-wide hot keys and how a low window's height is
// shared.
#pragma once

#include <vector>

#include <wx/hashmap.h>
#include <wx/string.h>

// readNumber and settingOn, the rules by which settings read as numbers and
// switches.
#include "app/PlainUtil.h"

// Toolkit key code to the virtual-key code that a system-wide hot key
// reports.
WX_DECLARE_HASH_MAP(int, int, wxIntegerHash, wxIntegerEqual, keyCodeTable);

// The 28 pairs of the function keys F1 to F24 and the arithmetic keys * + - /,
// and the codes this toolkit gives the number pad's arithmetic keys and the
// arrow keys.
void fillKeyCodeTable(keyCodeTable& table);
// The virtual-key code of the key code, 0 for a key the table does not hold.
// Looking up never adds an entry.
int lookUpVirtualKey(const keyCodeTable& table, int keyCode);
// The toolkit key code that a key-down of the key reported by a hot key
// carries here: function keys, arrows and the number pad's arithmetic keys
// converted back; every other code is taken as it is.
int keyCodeOfVirtualKey(int virtualKey);

enum class EdgeBar { Top, Bottom, Left };

struct PanelPlace {
    EdgeBar bar;
    int index;  // 0 or more
};

// "bottom:2": the bar named before the last ":" ("top" and "bottom"; any
// other name, or none, is the left bar) and the index after it (the whole
// text without ":"). An index that does not begin with a digit counts as 0.
PanelPlace panelPlaceOf(const wxString& setting);
// The setting text of a place: the bar's name, ":", the index.
wxString panelPlaceText(EdgeBar bar, int index);
const char* barName(EdgeBar bar);

// The editor zoom factor of TEXTZOOM (percent), kept in the editor's range
// 1.0 to 2.5; the factor written back is truncated to whole percent.
double zoomOfSetting(const wxString& percent);
wxString zoomSetting(double zoom);

// PLAYER_VOL and PLAYER_RATE as the player takes them: 0 to 100 and 50 to 200
// percent.
int volumeOfSetting(const wxString& percent);
int rateOfSetting(const wxString& percent);

// The autosave interval of AUTOSAVE_TIME (minutes), kept in 1 to 60 minutes.
int autosaveIntervalMs(const wxString& minutes);

// Whether a transcript opened from the open dialog is the one of the
// recording loaded now (mediaName: its file name, "" when none is loaded):
// both have the same name before the extension, as a transcript saved
// under the name the editor proposes has ("talk.mp3" and "talk.rtf"). The
// window then does not ask to load the transcript's recording.
bool transcriptOfLoadedRecording(const wxString& transcriptPath, const wxString& mediaName);

// The recording a transcript names: of the files in its folder (names
// without folder), the first with the transcript's name before the
// extension that is no transcript or export itself ("talk.mp3" for
// "talk.rtf"); "" when there is none, and the window then asks nothing.
wxString recordingBeside(const wxString& transcriptPath, const std::vector<wxString>& folderFiles);

// "00:01:02-3 / 00:10:00-0 - interview.mp3 Mirel v5.20.0"
wxString titleText(long currentMs, long lengthMs, const wxString& mediaName);

// A bar above or below the editor, as the window's height is shared.
struct AcrossBar {
    int height = 0;        // at its full size; 0 when it is folded
    int waveformGive = 0;  // what the waveform in it gives, shrunk to its least
};

struct AcrossBarFit {
    int waveformCut = 0;  // how much the waveform in the bar shrinks
    bool folds = false;   // the bar gives way whole
};

struct HeightShare {
    AcrossBarFit top;
    AcrossBarFit bottom;
};

// How a window height too low for the bars across and the editor area, which
// needs editorNeed (its tool bar, time bar and five lines), is shared: the
// bottom bar gives way first, its waveform shrinking as far as that does and
// else the whole bar folding, then the top bar the same way. A window too low
// for the editor area alone folds both.
HeightShare shareHeight(int windowHeight, int editorNeed, const AcrossBar& top, const AcrossBar& bottom);
