/*
 * Answers questions about paths and creates folders through direct POSIX calls, with no state kept
 * between calls. ConfigDir builds on HomeDir and only composes a name; the folder itself appears
 * once a caller hands that name to MakeDirectories.
 */
#include "platform/Files.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace platform {

bool EntryExists(std::string_view path) {
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0;
}

std::string FullPath(std::string_view path) {
    if (!path.empty() && path.front() == '/')
        return std::string(path);
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        return std::string(path);
    std::string base(cwd);
    if (base.empty() || base.back() != '/')
        base += '/';
    return base + std::string(path);
}

std::string ProgramPath() {
    char buf[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return home;
}

std::string ConfigDir() {
    std::string dir;
    // A relative value is ignored just like an unset or empty one.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        dir = xdg;
    } else {
        dir = HomeDir() + "/.config";
    }
    if (dir.back() != '/')
        dir += '/';
    return dir + "zirc/";
}

bool MakeDirectories(std::string_view path) {
    std::string p(path);
    // Starting at 1 skips a leading '/': "/a/b" makes "/a", then "/a/b". An empty path makes
    // nothing and succeeds.
    for (std::size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            const std::string part = p.substr(0, i);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

} // namespace platform
