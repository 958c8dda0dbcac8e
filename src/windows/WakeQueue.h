#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace windows {

class TSessionWindow;

// The session windows waiting for a moment (a names list popped up by a change hides again),
// earliest first: the idle routine wakes only those whose moment has come, and the event loop
// learns how long it may sleep, without asking every window.
class TWakeQueue {
public:
    // Wakes `window` at the tick count `deadline`, instead of at any moment set before.
    void WakeAt(TSessionWindow* window, std::int32_t deadline);
    // Wakes `window` on every idle pass (TSessionWindow::IdlePass) until it says stop.
    void WakeEveryPass(TSessionWindow* window);
    void StopEveryPass(TSessionWindow* window);
    // Forgets `window`: its deadline and its every-pass wake.
    void Cancel(TSessionWindow* window);
    // Wakes every window whose deadline has passed, earliest first, then those woken on every
    // pass.
    void WakeDue();
    // The earliest deadline waited for, or 0 when none is.
    std::int32_t Next() const;
    bool Empty() const { return queue_.empty(); }

private:
    using Entry = std::pair<std::int32_t, TSessionWindow*>;
    // Deadlines are compared by their wrapping difference, which orders them as long as all lie
    // within half the counter's range of each other (years of ticks; these are seconds apart).
    struct Earlier {
        bool operator()(const Entry& a, const Entry& b) const;
    };

    std::set<Entry, Earlier> queue_;
    std::unordered_map<const TSessionWindow*, std::int32_t> deadlineOf_;
    std::vector<TSessionWindow*> everyPass_;
};

// The program's one queue.
TWakeQueue& WakeQueue();

} // namespace windows
