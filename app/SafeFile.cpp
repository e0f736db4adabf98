#include "app/SafeFile.h"

#include <wx/file.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(wxString* error, const wxString& what)
{
    const int reason = errno;
    if (error)
        *error = what + ": " + wxString::FromUTF8(std::strerror(reason));
    return false;
}

// A link is followed, so the file it points to is replaced and the link
// itself stays.
std::string resolvedTarget(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// New files get the usual permissions (0666 less the umask); a replaced file
// keeps its own.
void applyMode(int fd, const std::string& target)
{
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
        return;
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

}  // namespace

bool safeWriteFile(const wxString& path, const std::string& bytes, wxString* error)
{
    const std::string target = resolvedTarget(path.utf8_str().data());
    if (target.empty()) {
        errno = ENOENT;
        return fail(error, "no file name");
    }
    std::string temp = target + ".tmpXXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail(error, "cannot create a temporary file beside " + path);
    applyMode(fd, target);
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        savedErrno = errno;
    }
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        if (written)
            savedErrno = errno;
        ::unlink(temp.c_str());
        errno = savedErrno;
        return fail(error, "cannot write " + path);
    }
    int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool readFileBytes(const wxString& path, std::string& bytes)
{
    wxFile in(path);
    if (!in.IsOpened())
        return false;
    const wxFileOffset size = in.Length();
    bytes.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    return size <= 0 || in.Read(bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}
