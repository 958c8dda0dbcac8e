#include "platform/SecretFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// Far above any password a server takes; a larger file is not a password file.
constexpr std::size_t MaxSecretBytes = 4096;

// Closes the descriptor on every path out.
class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

SecretRead Refused(std::string_view path, std::string_view why) {
    return {false, {}, std::string(path) + ": " + std::string(why)};
}

std::string ModeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Why the file's owner or mode makes it unsafe to use, or an empty string.
std::string OwnershipProblem(std::string_view path, const struct stat& st) {
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "owned by another user";
    if ((st.st_mode & 077) != 0)
        return "permissions " + ModeText(st.st_mode) +
               " are too open: group or others can reach it (chmod 600 " + std::string(path) + ")";
    return {};
}

bool ReadAll(int fd, std::string& data, std::size_t maxBytes) {
    char buf[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            data.append(buf, static_cast<std::size_t>(n));
        else if (n == 0)
            return true;
        else if (errno != EINTR)
            return false;
        if (data.size() > maxBytes)
            return true;
    }
}

} // namespace

SecretRead ReadPrivateFile(std::string_view path, std::size_t maxBytes) {
    // The checks use the opened file itself, so a file swapped after them is never read.
    const FdGuard fd(::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return Refused(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return Refused(path, std::strerror(errno));
    if (const std::string problem = OwnershipProblem(path, st); !problem.empty())
        return Refused(path, problem);
    SecretRead read{true, {}, {}};
    if (!ReadAll(fd.Get(), read.secret, maxBytes)) {
        WipeSecret(read.secret);
        return Refused(path, std::strerror(errno));
    }
    if (read.secret.size() > maxBytes) {
        WipeSecret(read.secret);
        return Refused(path, "longer than " + std::to_string(maxBytes) + " bytes");
    }
    return read;
}

SecretRead ReadSecretFile(std::string_view path) {
    SecretRead read = ReadPrivateFile(path, MaxSecretBytes);
    if (!read.ok)
        return read;
    std::string& data = read.secret;
    while (!data.empty() && (data.back() == '\n' || data.back() == '\r'))
        data.pop_back();
    if (data.empty())
        return Refused(path, "empty");
    if (data.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        WipeSecret(data);
        return Refused(path, "holds a line end or a NUL byte inside");
    }
    return read;
}

void WipeSecret(std::string& secret) {
    // Stores through a volatile pointer are kept although nothing reads them afterwards.
    volatile char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
    secret.clear();
}

} // namespace platform
