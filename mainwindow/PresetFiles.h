// Auto-text presets as files: a preset is a preference file "<name>.pre"
// holding the ten auto-texts with their fonts and colours, found in the
// user's presets folder or, second, in the presets folder shipped beside the
// program. The rules here need no window.
#pragma once

#include "app/SettingKeys.h"
#include "app/PreferenceManager.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// The 30 values a preset file stands for when it lacks them.
void addPresetDefaults(preferenceMap& values);
// Copies the 30 auto-text values from one map to another (missing ones
// as empty texts).
void copyAutoTexts(const preferenceMap& from, preferenceMap& to);

struct PresetFolders {
    wxString user;     // the preference folder's "presets"
    wxString shipped;  // the program folder's "presets", only read
};

// A preset's name becomes a file name in the user's folder, so it must be
// one: not empty, not beginning with "." (no hidden file, no "." or ".."),
// no "/" or "\", no control characters, at most 100 characters. The name is
// taken with the spaces around it removed.
wxString presetNameOf(const wxString& typed);
bool isPresetName(const wxString& name);

// The preset names of both folders ("*.pre" files, hidden ones too; the
// name is the file name before its last "."), each once, sorted
// case-sensitively. A folder that cannot be read adds nothing.
wxArrayString listPresetNames(const PresetFolders& folders);

// The path of the preset's file: the user folder's when it exists there or
// when it is to be created, else the shipped one's when it exists, else "".
wxString presetFilePath(const PresetFolders& folders, const wxString& name, bool create);

// The list's current value once the stored preset name is chosen from the
// sorted names: "default" picks the first name; otherwise the name spelled
// exactly so, else the first equal to it regardless of case; when nothing
// fits, the current value stays.
wxString choosePresetName(const wxArrayString& names, const wxString& stored, const wxString& current);

// Reads a preset file over the 30 defaults. A missing file or an empty path
// leaves the defaults. False when the file is garbled: it cannot be read or
// decoded, holds a line that is no key=value entry, or a font or colour
// that is not written in its form; the values it does hold well are kept
// and the defaults stand for the rest.
bool readPresetFile(const wxString& path, preferenceMap& values);

// Writes the 30 auto-texts into the preset file through a whole-file
// replacement. With keepOthers the other entries of an existing file stay;
// otherwise the file holds just the 30. False, and the reason in error, when
// the file cannot be written; the old file is then untouched.
bool writePresetFile(const wxString& path, const preferenceMap& autoTexts, bool keepOthers,
                     wxString* error = nullptr);
