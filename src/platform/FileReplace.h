#pragma once

#include <string_view>
#include <sys/types.h>

namespace platform {

// The calls that put a file's bytes on the disk. Tests hand in their own to make one of them
// fail the way a full or broken disk would.
struct FileWriteCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
};
// The system's own write and fsync.
FileWriteCalls SystemWriteCalls();

// Replaces the file at `path` with `bytes` so that a failure at any point leaves the old file
// whole: the bytes go to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is then renamed over the old one. A symbolic link is followed and its target
// replaced, so the link stays; the old file's mode (and, where allowed, its owner) is kept.
// Returns 0, or the errno of the step that failed.
int ReplaceFile(std::string_view path, std::string_view bytes,
                const FileWriteCalls& calls = SystemWriteCalls());

} // namespace platform
