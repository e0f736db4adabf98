// The rules of the settings panels that need no window: the parts of the
// time-stamp offset, when a new time-stamp pattern offers to convert the
// stamps, and which folders the autosave settings accept. The language
// names of the general panel come with the interface texts.
#pragma once

#include "app/LanguageTexts.h"

#include <wx/string.h>

// The time-stamp offset (ms) in the four fields that show it: hours, minutes
// and seconds modulo 60, milliseconds modulo 1000; a negative offset shows
// as 0. The fields' own ranges clamp them further (hours to 47).
struct OffsetFields {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int millis = 0;
};
OffsetFields offsetFieldsOf(long ms);
long offsetOfFields(const OffsetFields& fields);

// Whether the pattern writes any part of a time (H, M, S or m).
bool patternHasTimeField(const wxString& pattern);
// Whether changing the stamp pattern from previous to current asks to
// convert the stamps in the transcript: only when the text changed, the
// previous pattern can find stamps, and the new one keeps their times
// (a pattern without a time field would turn every stamp into the same
// text).
bool offersStampConversion(const wxString& previous, const wxString& current);

// The autosave folder to store for the typed or chosen one: the folder
// itself when it exists, else the default folder.
wxString autosaveFolderOf(const wxString& folder, const wxString& defaultFolder);
// What the open-folder button hands to the system's browser: the folder's
// file URL, or "" when the stored value is no existing folder (a web address
// or a file in it would be opened by whatever handles it).
wxString folderUrlOf(const wxString& folder);
