#include "editor/AutosaveCopies.h"

#include <sys/stat.h>
#include <wx/filename.h>

namespace {

// The local time as the C library's ctime writes it, without its line end;
// always English, whatever the locale.
wxString ctimeText(const std::tm& t)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int day = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
    const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    return wxString::Format("%s %s%3d %.2d:%.2d:%.2d %d", days[day], months[month], t.tm_mday, t.tm_hour,
                            t.tm_min, t.tm_sec, t.tm_year + 1900);
}

}  // namespace

wxString AutosaveCopies::baseName(const wxString& filePath, const std::tm& local)
{
    wxString name = filePath.AfterLast('/');
    if (name.Contains("."))
        name = name.BeforeLast('.');
    wxString base = "autosave_" + name + ctimeText(local);
    for (const char* gone : {":", ".", ","})
        base.Replace(gone, "");
    base.Replace(" ", "_");
    return base;
}

wxString AutosaveCopies::pathFor(const wxString& folder, const wxString& filePath, std::time_t now)
{
    if (folder.empty())
        return wxString();
    std::tm local{};
    localtime_r(&now, &local);
    wxString path = folder;
    if (!path.EndsWith("/"))
        path += "/";
    return path + baseName(filePath, local);
}

AutosaveCopies::Due AutosaveCopies::due(bool modified, bool empty, const std::string& content) const
{
    if (!modified || empty)
        return Due::NoModification;
    if (content == lastContent)
        return Due::NoChangeSinceLastCopy;
    return Due::Write;
}

bool AutosaveCopies::mayWrite(const wxString& path, const wxString& userFile) const
{
    if (path.empty() || sameFile(path, userFile))
        return false;
    return !wxFileName::Exists(path) || path == lastTextPath || path == lastRtfPath;
}

void AutosaveCopies::written(const std::string& content, const wxString& textPath, const wxString& rtfPath)
{
    lastContent = content;
    editsAtLastCopy = edits;
    lastTextPath = textPath;
    lastRtfPath = rtfPath;
    failureTold = false;
}

bool AutosaveCopies::failed()
{
    const bool first = !failureTold;
    failureTold = true;
    return first;
}

bool sameFile(const wxString& first, const wxString& second)
{
    if (first.empty() || second.empty())
        return false;
    struct stat a, b;
    if (::stat(first.utf8_str(), &a) == 0 && ::stat(second.utf8_str(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    wxFileName one(first), two(second);
    one.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    two.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return one.GetFullPath() == two.GetFullPath();
}
