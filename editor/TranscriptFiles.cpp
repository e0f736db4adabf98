/*
 * Decides what saving, loading and replacing a transcript may do, from paths, answers and save
 * results handed in. Nothing is stored between calls, and only the last two functions touch the
 * disk. The extension tests share one parser, so the RTF question, the export rule and the added
 * extension agree on what an extension is.
 */
#include "editor/TranscriptFiles.h"

#include <algorithm>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TranscriptFiles::Next TranscriptFiles::afterQuestion(Answer answer, Saved saved)
{
    switch (answer) {
    case Answer::Discard:
        return Next::Replace;
    case Answer::Cancel:
        return Next::Keep;
    case Answer::Save:
        break;
    }
    // Only a Save answer gets here; a cancelled, refused, failed or busy save falls through to
    // Keep, so unsaved text is not dropped.
    if (saved == Saved::Written)
        return Next::Replace;
    if (saved == Saved::Pending)
        return Next::WaitForRtfSave;
    return Next::Keep;
}

wxString TranscriptFiles::extension(const wxString& path)
{
    // The folders are cut off first, so "/a.b/notes" has no extension instead of "b/notes".
    const wxString name = path.AfterLast('/');
    return name.Contains(".") ? name.AfterLast('.') : wxString();
}

bool TranscriptFiles::isRtf(const wxString& path)
{
    return extension(path).Lower() == "rtf";
}

bool TranscriptFiles::isExport(const wxString& path)
{
    return extension(path).Lower() == "srt";
}

wxString TranscriptFiles::proposedName(const wxString& mediaFileName)
{
    return mediaFileName.Contains(".") ? mediaFileName.BeforeLast('.') : wxString();
}

wxString TranscriptFiles::mediaFileName(const wxString& mediaPath)
{
    return mediaPath.AfterLast('/');
}

wxString TranscriptFiles::withExtension(const wxString& path, const wxString& typeExtension,
                                        const std::vector<wxString>& savedExtensions)
{
    // Compared in lower case, so savedExtensions must hold lower-case entries. With "rtf" selected
    // and "v2" not listed, "notes.v2" becomes "notes.v2.rtf".
    const wxString own = extension(path).Lower();
    const bool known = std::find(savedExtensions.begin(), savedExtensions.end(), own) != savedExtensions.end();
    if (known || typeExtension.empty() || path.empty())
        return path;
    return path + "." + typeExtension;
}

bool TranscriptFiles::extSupported(const wxString& extension, const wxString& loadFilter)
{
    return loadFilter.Contains("*." + extension);
}

TranscriptFiles::AfterWrite TranscriptFiles::afterWrite(const wxString& path, bool written)
{
    if (isExport(path))
        return {false, false, false};
    // A failed write leaves the text marked as changed and the recent list alone.
    return {true, written, written};
}

wxString TranscriptFiles::whyNotOpened(const wxString& path)
{
    // Non-blocking: a named pipe put there meanwhile must not hold the window.
    const int fd = ::open(path.utf8_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return wxString();
    }
    switch (errno) {
    case ENOENT: return "the file does not exist";
    case ELOOP: return "its name leads through symbolic links that point round in a circle";
    case EACCES:
    case EPERM: return "the file cannot be read (no permission)";
    default: return wxString("the file cannot be opened: ") + std::strerror(errno);
    }
}

const char* TranscriptFiles::notAFileKey(const wxString& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts as a folder. Any stat failure also
    // gives null, not just a missing file.
    if (path.empty() || ::stat(path.utf8_str(), &info) != 0 || S_ISREG(info.st_mode))
        return nullptr;
    if (S_ISDIR(info.st_mode))
        return "ERROR_TRANSCRIPT_IS_FOLDER";
    if (S_ISFIFO(info.st_mode))
        return "ERROR_TRANSCRIPT_IS_PIPE";
    return "ERROR_TRANSCRIPT_IS_DEVICE";
}
