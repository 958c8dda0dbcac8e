#pragma once

namespace tv {

// Turns SIGWINCH into a readable byte on a pipe (the self-pipe trick), so the event loop wakes
// from poll() and reads the new size outside the handler. One instance at a time. The
// continue handler (TerminalRestore) writes its own byte into the same pipe.
class ResizeSignal {
public:
    ResizeSignal();
    ~ResizeSignal();
    ResizeSignal(const ResizeSignal&) = delete;
    ResizeSignal& operator=(const ResizeSignal&) = delete;

    int ReadFd() const { return readFd_; }
    // The pipe's write end, for the other signal handlers that wake the loop.
    int WriteFd() const { return writeFd_; }

    struct Drained {
        bool resized = false;   // a SIGWINCH came
        bool continued = false; // the program was stopped and continued
    };
    // Empties the pipe and tells what had woken it.
    Drained Drain();

private:
    int readFd_ = -1;
    int writeFd_ = -1;
};

} // namespace tv
