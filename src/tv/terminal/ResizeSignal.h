#pragma once

namespace tv {

// Turns SIGWINCH into a readable byte on a pipe (the self-pipe trick), so the event loop wakes
// from poll() and reads the new size outside the handler. One instance at a time.
class ResizeSignal {
public:
    ResizeSignal();
    ~ResizeSignal();
    ResizeSignal(const ResizeSignal&) = delete;
    ResizeSignal& operator=(const ResizeSignal&) = delete;

    int ReadFd() const { return readFd_; }
    // Empties the pipe; true when at least one signal had arrived.
    bool Drain();

private:
    int readFd_ = -1;
    int writeFd_ = -1;
};

} // namespace tv
