#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace platform {
namespace {

constexpr int MaxLinks = 40; // as the kernel's own limit on links in one path

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names, following symbolic links (also one whose target does not
// exist yet). 0 or an errno.
int FinalTarget(std::string path, std::string& target) {
    for (int i = 0; i < MaxLinks; ++i) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return errno;
            target = path;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return 0;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        if (n < 0)
            return errno;
        std::string next(link, static_cast<std::size_t>(n));
        path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
    }
    return ELOOP;
}

int WriteAll(int fd, std::string_view bytes, const FileWriteCalls& calls) {
    while (!bytes.empty()) {
        const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// The mode a new file gets: what open() would give 0644 under the current umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0644 & ~mask;
}

// A temporary file next to `target` with `mode`; its descriptor, or -1 with errno set.
int OpenTemporary(const std::string& target, std::string& tempPath, const struct stat* old) {
    tempPath = target + ".XXXXXX";
    const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (old != nullptr) {
        // Best effort: only the owner's own or a privileged process may give the file away.
        [[maybe_unused]] const int owned = ::fchown(fd, old->st_uid, old->st_gid);
    }
    if (::fchmod(fd, old != nullptr ? (old->st_mode & 07777) : NewFileMode()) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

// Writes, flushes and closes the temporary file; 0 or an errno.
int FillTemporary(int fd, std::string_view bytes, const FileWriteCalls& calls) {
    int error = WriteAll(fd, bytes, calls);
    if (error == 0 && calls.fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// The rename itself is made lasting by flushing the folder; a folder that cannot be flushed
// has still been changed, so this cannot fail the save.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileWriteCalls SystemWriteCalls() {
    return {::write, ::fsync};
}

int ReplaceFile(std::string_view path, std::string_view bytes, const FileWriteCalls& calls) {
    std::string target;
    if (const int error = FinalTarget(std::string(path), target); error != 0)
        return error;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return EISDIR;
    std::string tempPath;
    const int fd = OpenTemporary(target, tempPath, exists ? &old : nullptr);
    if (fd < 0)
        return errno;
    int error = FillTemporary(fd, bytes, calls);
    if (error == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tempPath.c_str());
        return error;
    }
    SyncFolder(FolderOf(target));
    return 0;
}

} // namespace platform
