// The texts of the string messages between our own windows (see
// app/Message.h), each written once. Senders post these names and receivers
// compare with them, so a misspelt text no longer compiles. The texts are
// the program's own: stored nowhere, but tests and tools send them as they
// stand, so they stay exactly as written here.
#pragma once

namespace msg {

// A control's value or a time chosen by the user (sliders, time bar,
// waveform click); the extra long holds the value or the time in ms.
inline constexpr char kValueChangedByUser[] = "Value changed by User";
// The end of a played waveform selection, after kValueChangedByUser.
inline constexpr char kPause[] = "Pause";
// The position broadcaster's tick; the extra long holds the position in ms.
inline constexpr char kTimeChanged[] = "Time changed";
// A click on a time stamp in the editor; the extra long holds its time.
inline constexpr char kTimestampClicked[] = "Timestamp clicked";

// The format bar: which of its controls changed.
inline constexpr char kFontChanged[] = "Font Changed";
inline constexpr char kBoldChanged[] = "Bold Changed";
inline constexpr char kItalicChanged[] = "Italic Changed";
inline constexpr char kUnderlineChanged[] = "Underline Changed";
inline constexpr char kSizeChanged[] = "Size Changed";
inline constexpr char kColourChanged[] = "Colour Changed";

// The editor's worker thread: progress, and the job is done.
inline constexpr char kRefresh[] = "REFRESH";
inline constexpr char kThaw[] = "THAW";

// The player window's state, and the RTF question hiding (kHide too).
inline constexpr char kShow[] = "show";
inline constexpr char kHide[] = "hide";
inline constexpr char kPlaying[] = "playing";
inline constexpr char kPaused[] = "paused";
// Followed by the path of the media being loaded.
inline constexpr char kNewMediaLoadingPrefix[] = "New Media is Loading => ";
inline constexpr char kNewVideoLoaded[] = "New Video Loaded";
inline constexpr char kNewAudioLoaded[] = "New Audio Loaded";

// The waveform loader thread's end.
inline constexpr char kWaveformLoaded[] = "Waveform loaded";
inline constexpr char kNoWaveform[] = "no Waveform";

// The foot switch's poll; the integer holds the pedal code.
inline constexpr char kStateChanged[] = "State changed";

}  // namespace msg
