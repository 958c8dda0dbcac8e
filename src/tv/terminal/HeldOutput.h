#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tv {

// Frame bytes for a terminal that may not take them all at once. Writing never blocks: what the
// terminal does not take now is held and sent when it is writable again, or dropped when a newer
// frame replaces it. It writes through a description of the terminal of its own, opened
// non-blocking, so the descriptors the program shares with its shell stay blocking.
class HeldOutput {
public:
    explicit HeldOutput(int terminalFd);
    ~HeldOutput();
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    // Adds bytes after what is held and writes as much as the terminal takes.
    void Send(std::string_view bytes);
    // Writes more of what is held; true when nothing is held any more.
    bool Push();
    void Drop();
    bool Held() const { return sent_ < held_.size(); }
    // True when some held bytes went out since the last call: the terminal is slow, not stalled.
    bool TakeProgress();
    // The descriptor to wait on for the terminal to take more, or -1 when nothing is held.
    int WaitFd() const { return Held() ? terminalFd_ : -1; }

private:
    long WriteSome(const char* data, std::size_t size) const;
    // Writes what the terminal takes now; returns how much that was.
    std::size_t WriteNow(std::string_view bytes);

    int terminalFd_;
    int ownFd_ = -1; // non-blocking, or -1 when the terminal could not be opened again
    std::string held_;
    std::size_t sent_ = 0;
    bool progressed_ = false;
};

} // namespace tv
