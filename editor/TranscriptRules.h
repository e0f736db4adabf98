// The editor's insertion rules as plain text logic: what a time stamp, an
// auto-text and a speaker label insert, which stamp a click hits, and the
// steps of the text zoom. No window is involved; the editor carries out the
// results on its buffer.
#pragma once

#include "app/SettingKeys.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

// ---- Time stamps ----

// The stamp text for a time in the pattern, the offset added when it is on.
// A time that would come out negative (a negative offset) is written as 0.
wxString stampText(long ms, const wxString& pattern, bool offsetOn, long offsetMs);

// The time a click at the hit position posts: the first stamp of the
// pattern in the text window around the hit, less the offset when that is
// on, never below 0; -1 when the window holds no stamp (or the pattern is
// empty). For a pattern of n characters the window runs from hit - n + 2 up
// to (not including) hit + n - 1, never before the start of the text;
// textBetween reads it from the text.
long clickedStampTime(long hit, const wxString& pattern, bool offsetOn, long offsetMs,
                      const std::function<wxString(long from, long to)>& textBetween);

// ---- Auto-texts ----

// One step of an auto-text: a piece of text, a new paragraph ("%para%"), a
// line break ("%new%") or the Enter sequence ("%enter%").
struct AutoTextPiece {
    enum Kind { Text, Paragraph, LineBreak, Enter };
    Kind kind;
    wxString text;  // for Text only
    bool operator==(const AutoTextPiece& other) const
    {
        return kind == other.kind && text == other.text;
    }
};

struct AutoTextPlan {
    std::vector<AutoTextPiece> pieces;  // written in the auto-text's own style
    int trailingBlanks = 0;             // written afterwards in the caret's style
};

// The part of a preset text that is inserted: everything before a "<--" hint
// sign less the one character in front of it (normally the blank that
// separates text and note). A sign at the very start leaves nothing.
wxString autoTextWithoutHint(const wxString& text);
// The note after a "<--" sign; empty without one.
wxString autoTextHint(const wxString& text);

// What an auto-text inserts: the hint cut off, its trailing white space
// counted as blanks, "%time%" replaced by timeText, then the text split at
// every "%" into pieces; "para", "new" and "enter" (any case) are the
// commands, empty pieces write nothing.
AutoTextPlan planAutoText(const wxString& text, const wxString& timeText);

// ---- Speaker labels ----

// The keys of the label that comes next: speaker 1's for toggle 0, speaker
// 2's for 1.
const SpeakerKeys& speakerKeys(int toggle);
// The toggle after a label was inserted.
int nextSpeakerToggle(int toggle);
// How many characters of a paragraph's start decide its speaker: the longer
// label's length.
int speakerHeadLength(const wxString& label1, const wxString& label2);
// The toggle after a click into a paragraph that starts with head: speaker 1's
// label makes speaker 2 next, speaker 2's label (tested second, so it wins)
// makes speaker 1 next; an empty label matches every paragraph.
int speakerToggleAfterClick(const wxString& head, const wxString& label1,
                            const wxString& label2, int toggle);

// Whether a run of text is a whole speaker label or wholly time stamps of
// the pattern (one, or the two of a time area), blanks aside. Text typed behind such a run does
// not take its style, as it does not behind one inserted by a key.
bool isLabelOrStamp(const wxString& run, const wxString& pattern, const wxString& label1,
                    const wxString& label2);

// ---- Zoom ----

constexpr double minZoom = 1.0;
constexpr double maxZoom = 2.5;
constexpr double zoomStep = 0.5;

// The zoom held within 1.0 .. 2.5; a factor that is no number or not above 0
// (a stored zoom of 0 or garbage) gives 1.0.
double clampZoom(double zoom);
// Whole percent of a zoom factor, truncated (1.299 gives 129).
int zoomPercent(double zoom);
// The bubble text of a new zoom: "Zoom 150%".
wxString zoomMessage(double zoom);
