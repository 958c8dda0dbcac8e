#pragma once

#include "tv/Event.h"
#include "tv/Screen.h"

#include <cstdint>

namespace tv {

// What the framework needs of a terminal: a screen to show its cell buffer on and a source of
// decoded keyboard and mouse events. The ncurses backend and the headless backend used by tests
// both implement it; nothing above this interface knows a terminal.
class TBackend {
public:
    virtual ~TBackend() = default;

    // --- output
    virtual TPoint ScreenSize() const = 0;
    // Shows the buffer (only what changed since the last flush need be written) and the cursor.
    // Rows not marked changed in the buffer equal those of the previous flush; the caller
    // forgets the marks after each flush. A backend that skips a flush redraws whole later.
    virtual void Flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) = 0;
    // Asks the terminal for a different number of lines. False when the terminal cannot change
    // its size; the screen then keeps its size.
    virtual bool SetLineCount(int lines) = 0;
    virtual void Bell() = 0;
    // The descriptor to wait on, for writing, while the terminal has not taken all of the last
    // frame; -1 when nothing is held. WriteHeldOutput then hands it more.
    virtual int HeldOutputFd() const { return -1; }
    virtual void WriteHeldOutput() {}

    // --- input
    // The descriptor to wait on for input, or -1 when the backend has none (headless).
    virtual int InputFd() const = 0;
    // Reads what the terminal has sent without blocking and takes one decoded event if there is
    // one. Returns false when no event is ready.
    virtual bool PollEvent(TEvent& ev) = 0;
    // Milliseconds until a partly received key sequence must be decided (a lone Esc), or -1.
    virtual int PendingInputTimeoutMs() const = 0;
    // True once after the terminal changed its size (also when it is back at the old size by
    // then, as its contents may be spoilt); the framework then reads ScreenSize() and redraws.
    virtual bool TakeResize() = 0;
    // A descriptor that becomes readable when a signal (resize) arrives, or -1.
    virtual int WakeFd() const = 0;

    // --- lifecycle
    // Hands the terminal back as it was found (for a shell) and takes it again.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

} // namespace tv
