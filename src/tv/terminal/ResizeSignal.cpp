/*
 * The constructor opens a non-blocking pipe and publishes its write end in a static, the handler
 * writes a byte there, and Drain later sorts what it reads into two flags. The destructor puts the
 * earlier SIGWINCH action back.
 */
#include "tv/terminal/ResizeSignal.h"

#include "tv/terminal/TerminalRestore.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace tv {

namespace {

// The handler can only reach static storage.
volatile std::sig_atomic_t signalWriteFd = -1;
struct sigaction previousAction {};

void OnResize(int) {
    const int savedErrno = errno;
    const char byte = 'w';
    // A full pipe already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t n = ::write(signalWriteFd, &byte, 1);
    errno = savedErrno;
}

} // namespace

ResizeSignal::ResizeSignal() {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot create the resize pipe");
    }
    readFd_ = fds[0];
    writeFd_ = fds[1];
    // Set before the handler is installed, so that it never runs with -1.
    signalWriteFd = writeFd_;
    struct sigaction action {};
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, &previousAction);
}

ResizeSignal::~ResizeSignal() {
    // The handler goes before the pipe is closed; otherwise a late signal could write to a closed
    // or reused descriptor.
    sigaction(SIGWINCH, &previousAction, nullptr);
    signalWriteFd = -1;
    ::close(readFd_);
    ::close(writeFd_);
}

ResizeSignal::Drained ResizeSignal::Drain() {
    Drained drained;
    char buffer[64];
    ssize_t n = 0;
    // An empty pipe makes read return -1 at once, which ends the loop.
    while ((n = ::read(readFd_, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == TerminalRestore::ContinuedByte) {
                drained.continued = true;
            } else {
                drained.resized = true;
            }
        }
    }
    return drained;
}

} // namespace tv
