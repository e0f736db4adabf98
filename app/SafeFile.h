// Writing a whole file so that it is either completely new or untouched.
#pragma once

#include <string>
#include <wx/string.h>

// Writes the bytes to a temporary file in the target's folder, flushes it to
// disk, renames it over the target and syncs the folder. On failure the old
// file is left as it was, the temporary file is removed and, when given,
// the reason is stored in error. After a save the temporary files that
// killed saves of the same target left behind are removed (only ours, only
// when their writer is gone or they are a day old).
bool safeWriteFile(const wxString& path, const std::string& bytes, wxString* error = nullptr);

// The same removal for every target in the folder whose name ends in the
// suffix: what killed saves left there, also of files no longer written.
void removeStaleTemporariesIn(const wxString& folder, const std::string& targetSuffix);

// Reads the whole file into bytes; false when it cannot be opened or read.
bool readFileBytes(const wxString& path, std::string& bytes);
