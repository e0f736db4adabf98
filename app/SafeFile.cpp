#include "app/SafeFile.h"

#include <wx/file.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The umask can only be read by setting it, which would race with every
// thread that creates a file meanwhile. So it is read once, while the
// program starts and no other thread runs; Linux shows it in the
// process status without changing it.
mode_t readUmaskOnce()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

const mode_t startUmask = readUmaskOnce();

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

std::string nameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files are named <target>.tmp<pid>-XXXXXX, so that a later save
// can tell whose they are; older versions named them <target>.tmpXXXXXX.
std::string temporaryTemplate(const std::string& target)
{
    return target + ".tmp" + std::to_string(::getpid()) + "-XXXXXX";
}

bool isRandomPart(const std::string& text)
{
    if (text.size() != 6)
        return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The writer's process id of a temporary file of ours for the target name:
// 0 for the older form without one, -1 when the name is not ours at all.
long temporaryWriter(const std::string& name, const std::string& targetName)
{
    const std::string prefix = targetName + ".tmp";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string rest = name.substr(prefix.size());
    if (isRandomPart(rest))
        return 0;
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || !isRandomPart(rest.substr(dash + 1)))
        return -1;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i])) || pid > 99999999)
            return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid > 0 ? pid : -1;
}

bool processIsGone(long pid)
{
    return pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// What a save that was killed left beside the target: our temporary files
// whose writer no longer runs and which have not changed for a minute (a
// writer on another machine sharing the folder is still writing), and any
// of ours untouched for a day (an older name without a writer, a writer's
// number used again). Another program's files and live writers' are kept.
void removeIfStale(const std::string& path, long writer, time_t now)
{
    constexpr time_t minute = 60;
    constexpr time_t day = 24 * 3600;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return;
    const time_t unchanged = now - info.st_mtime;
    if (unchanged > day || (writer > 0 && unchanged >= minute && processIsGone(writer)))
        ::unlink(path.c_str());
}

// Calls the function with the name of every entry of the folder.
template <typename Visit>
void forEachName(const std::string& folder, Visit visit)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir))
        visit(std::string(entry->d_name));
    ::closedir(dir);
}

void removeStaleTemporaries(const std::string& target)
{
    const std::string folder = folderOf(target);
    const std::string targetName = nameOf(target);
    const time_t now = std::time(nullptr);
    forEachName(folder, [&](const std::string& name) {
        const long writer = temporaryWriter(name, targetName);
        if (writer >= 0)
            removeIfStale(folder + "/" + name, writer, now);
    });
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
    ::fchmod(fd, 0666 & ~startUmask);
}

}  // namespace

bool safeWriteFile(const wxString& path, const std::string& bytes, wxString* error)
{
    const std::string target = resolvedTarget(path.utf8_str().data());
    if (target.empty()) {
        errno = ENOENT;
        return fail(error, "no file name");
    }
    std::string temp = temporaryTemplate(target);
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
    removeStaleTemporaries(target);
    return true;
}

void removeStaleTemporariesIn(const wxString& folderPath, const std::string& targetSuffix)
{
    const std::string folder = folderPath.utf8_string();
    const time_t now = std::time(nullptr);
    forEachName(folder, [&](const std::string& name) {
        const size_t tmp = name.rfind(".tmp");
        if (tmp == std::string::npos)
            return;
        const std::string targetName = name.substr(0, tmp);
        if (targetName.size() <= targetSuffix.size() ||
            targetName.compare(targetName.size() - targetSuffix.size(), targetSuffix.size(), targetSuffix) != 0)
            return;
        const long writer = temporaryWriter(name, targetName);
        if (writer >= 0)
            removeIfStale(folder + "/" + name, writer, now);
    });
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
