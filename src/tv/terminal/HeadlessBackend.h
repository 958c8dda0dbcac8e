#pragma once

#include "tv/Backend.h"

#include <deque>
#include <functional>
#include <string>

namespace tv {

// A backend without a terminal, for tests: a cell buffer of a given size, a queue of events the
// test pushes, simulated resizes and a record of what was flushed.
//
// Running a loop: the program never sleeps with this backend (it has no descriptors), it calls
// Idle and asks again. When the queue is empty, PollEvent calls the OnEmpty callback (if set),
// which may push more events; after MaxEmptyPolls empty polls in a row it throws
// std::runtime_error, so a test that forgot to end its loop fails instead of hanging. Script a
// run by pushing events and ending with a cmQuit command.
class THeadlessBackend : public TBackend {
public:
    explicit THeadlessBackend(TPoint size = {80, 25});

    // --- the test's side
    void PushEvent(const TEvent& event);
    void PushKey(TKeyCode code, std::uint16_t shift = 0);
    void PushCommand(std::uint16_t command);
    void PushMouse(std::uint16_t what, TPoint where, std::uint8_t buttons = mbLeftButton);
    // Simulates the terminal changing size: ScreenSize() answers `size` and TakeResize() is true
    // once.
    void SetSize(TPoint size);
    // Whether SetLineCount succeeds (it then changes the size as a resize would).
    bool AllowLineCountChange = true;
    std::function<void(THeadlessBackend&)> OnEmpty;
    int MaxEmptyPolls = 10000;

    int BellCount() const { return bells_; }
    int FlushCount() const { return flushes_; }
    int SuspendCount() const { return suspends_; }
    int ResumeCount() const { return resumes_; }
    std::size_t QueuedEvents() const { return queue_.size(); }
    // What the last Flush showed.
    const TScreenBuffer& Flushed() const { return flushed_; }
    std::string RowText(int y) const;
    TColorAttr Attr(int x, int y) const;
    const TScreenCell& Cell(int x, int y) const;
    TPoint CursorPos() const { return cursor_; }
    bool CursorVisible() const { return cursorVisible_; }
    // A row of any buffer as UTF-8 text (continuation cells of wide characters skipped).
    static std::string RowText(const TScreenBuffer& screen, int y);

    // --- TBackend
    TPoint ScreenSize() const override { return size_; }
    void Flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) override;
    bool SetLineCount(int lines) override;
    void Bell() override { ++bells_; }
    int InputFd() const override { return -1; }
    bool PollEvent(TEvent& ev) override;
    int PendingInputTimeoutMs() const override { return -1; }
    bool TakeResize() override;
    int WakeFd() const override { return -1; }
    void Suspend() override { ++suspends_; }
    void Resume() override { ++resumes_; }

private:
    TPoint size_;
    std::deque<TEvent> queue_;
    TScreenBuffer flushed_;
    TPoint cursor_;
    bool cursorVisible_ = false;
    bool resized_ = false;
    int bells_ = 0;
    int flushes_ = 0;
    int suspends_ = 0;
    int resumes_ = 0;
    int emptyPolls_ = 0;
};

// Appends the UTF-8 form of `ch` to `out`.
void AppendUtf8(std::string& out, char32_t ch);

} // namespace tv
