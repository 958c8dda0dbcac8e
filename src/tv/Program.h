#pragma once

#include "tv/Backend.h"
#include "tv/Group.h"
#include "tv/LayoutMemory.h"
#include "tv/Screen.h"
#include "tv/WaitSet.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace tv {

class TDesktop;
class TMenuBar;
class TStatusLine;

// Screen modes (TProgram::screenMode).
inline constexpr std::uint16_t smBW80 = 0x0002, smCO80 = 0x0003, smMono = 0x0007,
                               smFont8x8 = 0x0100;

// The program object: the root group covering the screen, the event loop and the screen
// buffer the views draw into. There is one at a time; TProgram::application points at it.
//
// Construction is in two steps because a base constructor cannot call the derived class's
// overrides: the constructor takes the backend and sets up the screen, and InitViews builds the
// status line, menu bar and desktop through the virtual InitStatusLine/InitMenuBar/InitDeskTop.
// A derived application calls InitViews() first thing in its constructor; Run calls it if
// nobody did.
class TProgram : public TGroup {
public:
    explicit TProgram(std::unique_ptr<TBackend> backend);
    ~TProgram() override;

    void InitViews();
    virtual void InitStatusLine();
    virtual void InitMenuBar();
    virtual void InitDeskTop();

    // Runs the event loop until cmQuit (or another EndModal of the program).
    virtual void Run();
    // The next event: one put with PutEvent, else one from the backend. When none is pending
    // it calls Idle and, unless HasPendingWork, flushes the screen and sleeps in poll() on the
    // backend and the watched descriptors for at most the time until the next thing is due;
    // it then returns evNothing.
    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    virtual void Idle();
    // An event that is ready now (queued, or from the terminal, with the status line's keys
    // made commands), without an idle pass and without waiting; false when there is none. For
    // a program that serves its keys while it waits on something else.
    bool TakeReadyEvent(TEvent& event);
    // The descriptors the terminal's input arrives on (none for the headless backend).
    std::vector<int> InputDescriptors() const;
    // Where to wait, for writing, while the terminal holds part of a frame (else -1), and what
    // to call once it is writable.
    int HeldOutputFd() const;
    void WriteHeldOutput();
    // Milliseconds until the application has something due (a clock second, a deadline), or -1.
    virtual int IdleTimeoutMs();
    // True while the application has work waiting (received data not yet read); the loop then
    // does not sleep.
    virtual bool HasPendingWork();
    void WatchDescriptor(int fd);
    void UnwatchDescriptor(int fd);
    // After each wait: whether poll() found a watched descriptor readable.
    virtual void DescriptorPolled(int fd, bool readable);
    // The poll() events a watched descriptor waits for (POLLIN unless the application also
    // waits for room to write).
    virtual short WatchedEvents(int fd);

    virtual void OutOfMemory();
    // Returns `p` when it is usable; otherwise destroys it (if any), calls OutOfMemory and
    // returns nullptr.
    TView* ValidView(TView* p);

    // smFont8x8 asks the terminal for 50 lines (or 43), other modes for 25. When the terminal
    // refuses, the screen and screenMode stay as they are.
    virtual void SetScreenMode(std::uint16_t mode);
    // Hands the terminal back (for a shell) and takes it again with a full redraw.
    virtual void Suspend();
    virtual void Resume();
    // Takes the backend's new size: every view follows its grow mode, then all is redrawn.
    void ApplyScreenSize();

    const TPalette& GetPalette() const override;

    // Draws the views waiting for DrawLater, then writes the screen buffer to the backend with
    // the focused view's cursor.
    void FlushScreen();
    // The screen as the views have drawn it, views waiting for DrawLater included.
    TScreenBuffer& Screen();
    // Draws the views waiting for DrawLater, in the order they asked.
    void DrawQueued();
    TBackend& Backend() { return *backend_; }
    void MarkScreenChanged() { screenDirty_ = true; }
    // The view whose cursor is shown: the deepest current view from the program down.
    TView* FocusedView() const;
    // The innermost modal view (the program itself when no dialog runs).
    TView* TopModalView() const;

    static TProgram* application;
    static TDesktop* deskTop;
    static TMenuBar* menuBar;
    static TStatusLine* statusLine;
    static std::uint16_t screenMode;

private:
    friend class TView;
    void QueueDraw(TView* view);
    void ForgetDraw(TView* view);
    bool TakeQueuedEvent(TEvent& event);
    bool TakeBackendEvent(TEvent& event);
    void OfferToStatusLine(TEvent& event);
    void WaitForInput();
    void FlushIfDue();

    std::unique_ptr<TBackend> backend_;
    TScreenBuffer screen_;
    TLayoutMemory layout_;
    std::deque<TEvent> pending_;
    std::vector<int> watched_;
    TWaitSet waitSet_;
    std::vector<pollfd> waitFds_; // kept between waits, so that a wake-up allocates nothing
    std::vector<TView*> drawQueue_;
    bool viewsBuilt_ = false;
    bool screenDirty_ = true;
    std::int64_t lastFlushMs_ = -1000;
    int backendSkips_ = 0;       // busy passes left before the terminal is asked again
    bool terminalQuiet_ = false; // the last wait saw nothing from the terminal
    bool inputEchoDue_ = false;  // a key or click was handed out: flush its echo at once
};

// The application: a program with the standard desktop, menu line and status line.
class TApplication : public TProgram {
public:
    explicit TApplication(std::unique_ptr<TBackend> backend);

    // Arrange the desktop's tileable windows over the whole desktop.
    void Tile();
    void Cascade();
};

} // namespace tv
