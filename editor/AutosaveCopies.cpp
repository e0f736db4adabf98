/*
 * Names, reserves and writes a pair of copies, and remembers the last pair so that unchanged
 * content can be skipped. pathFor builds the base path that write takes, and due compares new
 * content with what written stored after the last success. write tries the base name and then
 * numbered ones, and claim creates both files empty before safeWriteFile fills them. The edit
 * counters and the failure flag are reset only by a successful write, through written.
 */
#include "editor/AutosaveCopies.h"

#include "app/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>

namespace {

// The local time as the C library's ctime writes it, without its line end;
// always English, whatever the locale.
wxString ctimeText(const std::tm& t)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A weekday or month outside its table falls back to the first name, so neither array is read
    // past its ends.
    const int day = t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0;
    const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    return wxString::Format("%s %s%3d %.2d:%.2d:%.2d %d", days[day], months[month], t.tm_mday, t.tm_hour,
                            t.tm_min, t.tm_sec, t.tm_year + 1900);
}

}  // namespace

wxString AutosaveCopies::baseName(const wxString& filePath, const std::tm& local)
{
    wxString name = filePath.AfterLast('/');
    // BeforeLast gives an empty string when there is no dot, so a name without an extension must
    // skip it. "talk.v2.rtf" becomes "talk.v2" here and "talkv2" once the dots are removed.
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
    // The empty result makes write refuse; adding the slash to an empty folder would point at the
    // root directory.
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

namespace {

// Creates the file, empty, unless anything is there already (also a link).
// errno tells why not.
bool createExclusively(const wxString& path)
{
    const int fd = ::open(path.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool failWith(wxString* error, const wxString& what)
{
    if (error)
        *error = what + ": " + wxString::FromUTF8(std::strerror(errno));
    return false;
}

// Enough names for every instance that could write in one second.
const int kMaxNamesPerSecond = 1000;

}  // namespace

AutosaveCopies::Claim AutosaveCopies::claim(const wxString& textPath, const wxString& rtfPath, wxString* error)
{
    if (!createExclusively(rtfPath)) {
        if (errno == EEXIST)
            return Claim::Occupied;
        failWith(error, "cannot create " + rtfPath);
        return Claim::Failed;
    }
    if (createExclusively(textPath))
        return Claim::Taken;
    // unlink may change errno, so the reason is kept and put back for failWith, which reads it.
    const int reason = errno;
    ::unlink(rtfPath.utf8_str());
    errno = reason;
    if (reason == EEXIST)
        return Claim::Occupied;
    failWith(error, "cannot create " + textPath);
    return Claim::Failed;
}

bool AutosaveCopies::write(const wxString& base, const wxString& userFile, const std::string& text,
                           const std::string& rtf, wxString* error)
{
    if (base.empty()) {
        if (error)
            *error = "no folder for the copies";
        return false;
    }
    // The first round tries the base itself, later ones "_2" up to "_1000". Only a taken name
    // moves on to the next; any other failure ends the call.
    for (int n = 1; n <= kMaxNamesPerSecond; ++n) {
        const wxString name = n == 1 ? base : base + wxString::Format("_%d", n);
        const wxString textPath = name + ".txt", rtfPath = name + ".rtf";
        if (sameFile(textPath, userFile) || sameFile(rtfPath, userFile))
            continue;
        // The last pair already exists, so claiming it would report Occupied and send a second
        // save within the same second to "_2".
        const bool ours = textPath == lastTextPath && rtfPath == lastRtfPath;
        if (!ours) {
            const Claim claimed = claim(textPath, rtfPath, error);
            if (claimed == Claim::Occupied)
                continue;
            if (claimed == Claim::Failed)
                return false;
        }
        if (!safeWriteFile(textPath, text, error) || !safeWriteFile(rtfPath, rtf, error)) {
            // Only files claimed in this call are removed; the last pair held earlier copies.
            if (!ours) {
                // Empty or half a pair helps nobody.
                ::unlink(textPath.utf8_str());
                ::unlink(rtfPath.utf8_str());
            }
            return false;
        }
        written(rtf, textPath, rtfPath);
        return true;
    }
    if (error)
        *error = "every name for copies of this second is taken: " + base;
    return false;
}

void AutosaveCopies::written(const std::string& content, const wxString& textPath, const wxString& rtfPath)
{
    // Storing the current edit count makes editedSinceLastCopy false until the next edit, and
    // clearing the flag lets a later failure be told again.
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
    // Reached when either file cannot be examined: "/a/./b.txt" and "/a/b.txt" still compare
    // equal.
    wxFileName one(first), two(second);
    one.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    two.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return one.GetFullPath() == two.GetFullPath();
}
