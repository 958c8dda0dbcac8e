/*
 * Redirects a descriptor to an in-memory file for one frame, then restores it and reads the bytes
 * back. Each Begin is meant to be followed by End, which also empties the file for the next frame.
 */
#include "tv/terminal/FrameCapture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tv {

FrameCapture::FrameCapture(int libraryFd) : libraryFd_(libraryFd) {
    memoryFd_ = ::memfd_create("frame", MFD_CLOEXEC);
    terminalFd_ = memoryFd_ >= 0 ? ::fcntl(libraryFd, F_DUPFD_CLOEXEC, 0) : -1;
}

FrameCapture::~FrameCapture() {
    for (const int fd : {terminalFd_, memoryFd_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void FrameCapture::Begin() {
    capturing_ = terminalFd_ >= 0 && ::dup2(memoryFd_, libraryFd_) >= 0;
}

std::string FrameCapture::End() {
    if (!capturing_) {
        return {};
    }
    capturing_ = false;
    ::dup2(terminalFd_, libraryFd_);
    // After dup2 both descriptors share one file offset, so the library's writes have moved this
    // one to the frame's length.
    const off_t size = ::lseek(memoryFd_, 0, SEEK_CUR);
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(memoryFd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    if (::ftruncate(memoryFd_, 0) == 0) {
        ::lseek(memoryFd_, 0, SEEK_SET);
    }
    return bytes;
}

} // namespace tv
