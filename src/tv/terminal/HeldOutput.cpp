#include "tv/terminal/HeldOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace tv {

namespace {

int OpenNonBlocking(int fd) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

HeldOutput::HeldOutput(int terminalFd)
    : terminalFd_(terminalFd), ownFd_(OpenNonBlocking(terminalFd)) {}

HeldOutput::~HeldOutput() {
    if (ownFd_ >= 0) {
        ::close(ownFd_);
    }
}

// Without a description of its own the shared one is made non-blocking for the one write only.
long HeldOutput::WriteSome(const char* data, std::size_t size) const {
    if (ownFd_ >= 0) {
        return ::write(ownFd_, data, size);
    }
    const int flags = ::fcntl(terminalFd_, F_GETFL);
    if (flags >= 0) {
        ::fcntl(terminalFd_, F_SETFL, flags | O_NONBLOCK);
    }
    const long n = ::write(terminalFd_, data, size);
    const int error = errno;
    if (flags >= 0) {
        ::fcntl(terminalFd_, F_SETFL, flags);
    }
    errno = error;
    return n;
}

void HeldOutput::Send(std::string_view bytes) {
    if (!Held()) {
        // Nothing waits: the bytes go out straight away, and only what the terminal does not
        // take is copied to be held.
        held_.clear();
        sent_ = 0;
        const std::size_t taken = WriteNow(bytes);
        if (taken == bytes.size()) {
            return;
        }
        bytes.remove_prefix(taken);
    }
    held_.append(bytes);
    Push();
}

std::size_t HeldOutput::WriteNow(std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        const long n = WriteSome(bytes.data() + taken, bytes.size() - taken);
        if (n > 0) {
            taken += static_cast<std::size_t>(n);
            progressed_ = true;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            return bytes.size(); // the terminal is gone; holding its output would only grow
        }
    }
    return taken;
}

bool HeldOutput::Push() {
    sent_ += WriteNow(std::string_view(held_).substr(sent_));
    if (sent_ < held_.size()) {
        return false;
    }
    Drop();
    return true;
}

void HeldOutput::Drop() {
    held_.clear();
    sent_ = 0;
}

bool HeldOutput::TakeProgress() {
    const bool progressed = progressed_;
    progressed_ = false;
    return progressed;
}

} // namespace tv
