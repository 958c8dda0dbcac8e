/*
 * Finds zirc.conf, reads it and makes the outcome the shared irc::Config. ReadConfigBeforeScreen
 * drives the whole path: the parameter folder is located first, since ConfigFilePath depends on
 * it, then LoadConfigFile reads, parses, resolves the paths and installs the result. Problems come
 * back as finished lines of text, and a file that cannot be read leaves the defaults in force.
 */
#include "app/ConfigLoad.h"

#include "app/ParamLocation.h"
#include "app/Params.h"
#include "app/PathUtil.h"
#include "irc/ClientConfig.h"
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {
namespace {

// A settings file this large is not one a person wrote; it is refused rather than read.
constexpr off_t MaxConfigBytes = 1 << 20;

void ResolvePath(std::string& path, std::string_view folder, std::string_view home) {
    // An empty setting must stay empty, or it would turn into the folder itself. With folder
    // "/etc/" and home "/home/u", "~/a" becomes "/home/u/a" and "a" becomes "/etc/a"; "~x/a" gets
    // no home look-up and becomes "/etc/~x/a".
    if (path.empty() || path.front() == '/')
        return;
    if (path == "~")
        path = home;
    else if (path.starts_with("~/"))
        path = std::string(home) + path.substr(1);
    else
        path = std::string(folder) + path;
}

// The file's bytes, or an error message; ENOENT gives neither.
bool ReadConfigText(const std::string& path, std::string& text, std::string& error) {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the S_ISREG test then
    // turns it down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT)
            error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxConfigBytes) {
        error = S_ISREG(st.st_mode) ? "too large for a settings file" : "not a regular file";
        ::close(fd);
        return false;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = std::strerror(errno);
            break;
        }
    }
    ::close(fd);
    // A read that failed midway gives false as well, so the caller never parses half a file.
    return error.empty();
}

} // namespace

std::string ConfigFilePath() {
    if (FileExists(ParamFileName))
        return platform::FullPath(ConfigFileName);
    return PrmDir.str() + std::string(ConfigFileName);
}

void ResolveConfigPaths(irc::ClientConfig& config, std::string_view folder, std::string_view home) {
    for (std::string* path : {&config.saslPasswordFile, &config.saslCertFile, &config.saslKeyFile,
                              &config.serverPasswordFile, &config.logFolder})
        ResolvePath(*path, folder, home);
}

std::vector<std::string> LoadConfigFile(const std::string& path) {
    // Comes first so that both early returns leave the defaults, not the settings of an earlier
    // load.
    irc::ResetClientConfig();
    std::string text;
    std::string error;
    if (!ReadConfigText(path, text, error)) {
        if (error.empty())
            return {};
        return {path + ": " + error + "; the defaults are used"};
    }
    ConfigParse parsed = ParseConfig(text);
    // The network mail folder is written with backslashes.
    const std::string folder = path.substr(0, path.find_last_of("/\\") + 1);
    // A path without a separator makes the folder empty (npos + 1 is 0), and relative names then
    // stay relative.
    ResolveConfigPaths(parsed.config, folder, platform::HomeDir());
    irc::Config = std::move(parsed.config);
    std::vector<std::string> problems;
    for (const ConfigError& e : parsed.errors)
        problems.push_back(path + ":" + std::to_string(e.line) + ": " + e.message);
    return problems;
}

void ReadConfigBeforeScreen(std::FILE* report) {
    LocateParams();
    for (const std::string& problem : LoadConfigFile(ConfigFilePath()))
        std::fprintf(report, "zirc: %s\n", problem.c_str());
}

} // namespace app
