#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace net {

// Received bytes of one stream, handed out line by line. A line ends at LF, at CR LF, or at a
// CR alone; the line end is consumed and never delivered. The buffer is filled in large chunks
// so that reading many short lines costs no system call per line.
class LineBuffer {
public:
    static constexpr std::size_t WholeRun = 255;

    explicit LineBuffer(std::size_t chunk = std::size_t{64} * 1024);

    // Free room at the end for the next receive, at least one chunk long.
    std::span<char> Space();
    // Records that the first n bytes of Space() now hold received data.
    void Commit(std::size_t n);
    void Append(std::string_view bytes);

    std::size_t Unread() const { return tail_ - head_; }
    // Bytes that can be read without waiting: those of lines whose end has arrived, plus a
    // trailing run of at least WholeRun bytes; everything once no more data can come.
    std::size_t Waiting(bool finished);

    struct Piece {
        std::size_t count = 0; // bytes delivered into the destination
        bool complete = false; // the line end was reached and consumed
        bool decided = false;  // false: more data is needed; nothing was consumed
    };
    // Takes at most `most` bytes of the current line.
    Piece TakeLine(std::span<char> out, std::size_t most);
    // Takes what is buffered of the current line (at most `most` bytes) when no more is coming.
    std::size_t TakeRest(std::span<char> out, std::size_t most);

private:
    static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
    // The LF of a CR LF whose CR ended the previous line may arrive in a later segment.
    void DropPendingLf();
    void Consume(std::size_t n);

    std::vector<char> data_;
    std::size_t chunk_;
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
    std::size_t wholeEnd_ = 0; // just past the last line end seen
    bool skipLf_ = false;
};

} // namespace net
