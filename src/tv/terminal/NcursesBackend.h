#pragma once

#include "tv/Backend.h"

#include <memory>

namespace tv {

// The real terminal: ncurses (wide-character build) sets it up and gives it back, frames are
// composed from terminfo's capabilities by our own FrameWriter, keys decoded by our own
// KeyDecoder from the bytes read straight from the tty, SIGWINCH arrives through a self-pipe.
// A frame is written by one write that never blocks; what a slow or stalled terminal does not
// take is held, and a newer frame may replace it (see HeldOutput). Constructing it takes the
// terminal (raw mode, alternate screen, mouse and paste modes); destroying it gives the terminal
// back, and so do exit(), uncaught exceptions and fatal signals (see TerminalRestore). Only one may
// exist at a time.
class NcursesBackend : public TBackend {
public:
    struct Options {
        int inFd = 0;  // the terminal to read keys from
        int outFd = 1; // the terminal to draw on
        int escapeDelayMs = 25;
    };

    // Throws std::runtime_error when `inFd` is not a terminal or ncurses cannot start.
    NcursesBackend();
    explicit NcursesBackend(Options options);
    ~NcursesBackend() override;
    NcursesBackend(const NcursesBackend&) = delete;
    NcursesBackend& operator=(const NcursesBackend&) = delete;

    TPoint ScreenSize() const override;
    void Flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) override;
    bool SetLineCount(int lines) override;
    void Bell() override;
    int HeldOutputFd() const override;
    void WriteHeldOutput() override;

    int InputFd() const override;
    bool PollEvent(TEvent& ev) override;
    int PendingInputTimeoutMs() const override;
    bool TakeResize() override;
    int WakeFd() const override;

    void Suspend() override;
    void Resume() override;

    // Characters the last Flush wrote (a wide one counts once): those that differ from what
    // was shown, on rows marked changed; all of them after a start, resume or resize; none
    // when the flush was skipped.
    int CellsDrawnLastFlush() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tv
