#pragma once

#include <cstddef>

namespace tv {

// Where the key decoder gets its bytes: the terminal's descriptor in the program, a string in
// tests.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `capacity` bytes that are ready now into `buffer` without waiting; returns how
    // many, 0 when none are ready.
    virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

// Reads what a descriptor has ready, never blocking.
class FdByteSource : public ByteSource {
public:
    explicit FdByteSource(int fd) : fd_(fd) {}
    std::size_t Read(char* buffer, std::size_t capacity) override;
    // True once the descriptor reported end of file or an error: the terminal has gone away.
    bool Closed() const { return closed_; }

private:
    int fd_;
    bool closed_ = false;
};

} // namespace tv
