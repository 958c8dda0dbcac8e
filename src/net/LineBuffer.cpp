/*
 * Keeps the unread bytes of a stream between head_ and tail_ in one array. A receiver asks Space
 * for room, fills it and calls Commit, which notes the last line end in wholeEnd_; TakeLine and
 * TakeRest copy bytes out and advance head_. Because wholeEnd_ is kept up to date, Waiting can
 * answer without scanning the data again.
 */
#include "net/LineBuffer.h"

#include <algorithm>
#include <cstring>

namespace net {
namespace {

// Where the first CR or LF of the n bytes at p is, or n: two library scans instead of a test
// per byte, as every received line passes here.
std::size_t FirstLineEnd(const char* p, std::size_t n) {
    if (n == 0)
        return 0; // p may be null then
    const void* lf = std::memchr(p, '\n', n);
    const std::size_t lfAt = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - p) : n;
    // Only the bytes before the LF are searched, so the earlier line end wins: for "ab\r\n" lfAt
    // is 3 and the result is 2.
    const void* cr = std::memchr(p, '\r', lfAt);
    return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - p) : lfAt;
}

} // namespace

LineBuffer::LineBuffer(std::size_t chunk) : data_(chunk), chunk_(chunk) {}

std::span<char> LineBuffer::Space() {
    if (head_ == tail_) {
        wholeEnd_ = wholeEnd_ > head_ ? wholeEnd_ - head_ : 0;
        head_ = tail_ = 0;
    }
    // Unread bytes are moved to the front before the array is allowed to grow, so it grows only
    // when the backlog itself leaves less than a chunk. Either step makes an earlier span from
    // Space useless.
    if (data_.size() - tail_ < chunk_ && head_ > 0) {
        std::memmove(data_.data(), data_.data() + head_, tail_ - head_);
        wholeEnd_ = wholeEnd_ > head_ ? wholeEnd_ - head_ : 0;
        tail_ -= head_;
        head_ = 0;
    }
    if (data_.size() - tail_ < chunk_)
        data_.resize(tail_ + chunk_);
    return std::span<char>(data_.data() + tail_, data_.size() - tail_);
}

void LineBuffer::Commit(std::size_t n) {
    n = std::min(n, data_.size() - tail_);
    // The new bytes are scanned backwards, so the first hit is the last line end; without one,
    // wholeEnd_ keeps its older value.
    for (std::size_t i = tail_ + n; i > tail_; --i) {
        if (IsLineEnd(data_[i - 1])) {
            wholeEnd_ = i;
            break;
        }
    }
    tail_ += n;
}

void LineBuffer::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::span<char> room = Space();
        const std::size_t n = std::min(room.size(), bytes.size());
        std::copy_n(bytes.data(), n, room.data());
        Commit(n);
        bytes.remove_prefix(n);
    }
}

std::size_t LineBuffer::Waiting(bool finished) {
    DropPendingLf();
    if (finished)
        return Unread();
    // Lines already taken leave wholeEnd_ behind head_, and the subtractions below would wrap
    // without this. With 300 bytes unread and the last line end after 40, the run is 260 and all
    // 300 count; with 140 unread the run is 100 and only 40 count.
    const std::size_t wholeEnd = std::max(wholeEnd_, head_);
    const std::size_t run = tail_ - wholeEnd;
    return (wholeEnd - head_) + (run >= WholeRun ? run : 0);
}

void LineBuffer::DropPendingLf() {
    // With nothing buffered the flag stays set, since the next byte to arrive decides whether
    // there is an LF to drop.
    if (skipLf_ && head_ < tail_) {
        if (data_[head_] == '\n')
            Consume(1);
        skipLf_ = false;
    }
}

void LineBuffer::Consume(std::size_t n) {
    head_ += n;
    if (head_ == tail_) {
        wholeEnd_ = 0;
        head_ = tail_ = 0;
    }
}

LineBuffer::Piece LineBuffer::TakeLine(std::span<char> out, std::size_t most) {
    DropPendingLf();
    most = std::min(most, out.size());
    const std::size_t avail = Unread();
    // One byte beyond the limit is examined, so a line of exactly `most` bytes is still seen to be
    // complete: "hello\n" with a limit of 5.
    const std::size_t scan = std::min(avail, most + 1);
    const char* p = data_.data() + head_;
    if (const std::size_t i = FirstLineEnd(p, scan); i < scan) {
        std::copy_n(p, i, out.data());
        std::size_t used = i + 1;
        if (p[i] == '\r') {
            if (used < avail)
                used += p[used] == '\n' ? 1 : 0;
            else
                skipLf_ = true;
        }
        Consume(used);
        return {i, true, true};
    }
    if (avail > most) {
        std::copy_n(p, most, out.data());
        Consume(most);
        return {most, false, true};
    }
    return {};
}

std::size_t LineBuffer::TakeRest(std::span<char> out, std::size_t most) {
    // No line end is looked for here, so this fits only after TakeLine has returned an undecided
    // piece; otherwise CR and LF would be delivered as text.
    DropPendingLf();
    const std::size_t n = std::min({Unread(), most, out.size()});
    std::copy_n(data_.data() + head_, n, out.data());
    Consume(n);
    return n;
}

} // namespace net
