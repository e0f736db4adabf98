/*
 * Splits a millisecond offset into display fields and joins it again, and decides from plain
 * strings and the disk when stamps may be converted and which folders are usable.
 */
#include "mainwindow/SettingsRules.h"

#include <wx/filename.h>

#include <algorithm>

OffsetFields offsetFieldsOf(long ms)
{
    const long t = std::max(0L, ms);
    OffsetFields fields;
    // For 3725250 ms this gives 250 ms, 5 s (3725 % 60), 2 min (62 % 60) and 1 h. At 60 hours the
    // hour field wraps to 0.
    fields.millis = int(t % 1000);
    fields.seconds = int((t / 1000) % 60);
    fields.minutes = int((t / 60000) % 60);
    fields.hours = int((t / 3600000) % 60);
    return fields;
}

long offsetOfFields(const OffsetFields& fields)
{
    return fields.millis + fields.seconds * 1000L + fields.minutes * 60000L + fields.hours * 3600000L;
}

bool patternHasTimeField(const wxString& pattern)
{
    return pattern.find_first_of("HMSm") != wxString::npos;
}

bool offersStampConversion(const wxString& previous, const wxString& current)
{
    return previous != current && patternHasTimeField(previous) && patternHasTimeField(current);
}

wxString autosaveFolderOf(const wxString& folder, const wxString& defaultFolder)
{
    return !folder.empty() && wxFileName::DirExists(folder) ? folder : defaultFolder;
}

wxString folderUrlOf(const wxString& folder)
{
    if (folder.empty() || !wxFileName::DirExists(folder))
        return wxString();
    wxFileName dir = wxFileName::DirName(folder);
    dir.MakeAbsolute();
    return wxFileName::FileNameToURL(dir);
}
