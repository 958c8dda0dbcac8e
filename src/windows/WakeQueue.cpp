#include "windows/WakeQueue.h"

#include "platform/TickTimer.h"
#include "windows/SessionWindow.h"

#include <algorithm>
#include <functional>

namespace windows {

bool TWakeQueue::Earlier::operator()(const Entry& a, const Entry& b) const {
    const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(b.first) -
                                                      static_cast<std::uint32_t>(a.first));
    if (difference != 0)
        return difference > 0;
    return std::less<>{}(a.second, b.second);
}

void TWakeQueue::WakeAt(TSessionWindow* window, std::int32_t deadline) {
    Cancel(window);
    queue_.emplace(deadline, window);
    deadlineOf_[window] = deadline;
}

void TWakeQueue::WakeEveryPass(TSessionWindow* window) {
    if (std::find(everyPass_.begin(), everyPass_.end(), window) == everyPass_.end())
        everyPass_.push_back(window);
}

void TWakeQueue::StopEveryPass(TSessionWindow* window) {
    std::erase(everyPass_, window);
}

void TWakeQueue::Cancel(TSessionWindow* window) {
    StopEveryPass(window);
    const auto found = deadlineOf_.find(window);
    if (found == deadlineOf_.end())
        return;
    queue_.erase(Entry(found->second, window));
    deadlineOf_.erase(found);
}

void TWakeQueue::WakeDue() {
    while (!queue_.empty() && platform::DeadlinePassed(queue_.begin()->first)) {
        // Off the queue before it wakes, so that the window may set its next moment.
        TSessionWindow* window = queue_.begin()->second;
        queue_.erase(queue_.begin());
        deadlineOf_.erase(window);
        window->DeadlineReached();
    }
    // A copy: a window may stop, or a question it asks run passes of its own; one closed
    // meanwhile has left the list and is skipped.
    const std::vector<TSessionWindow*> woken = everyPass_;
    for (TSessionWindow* window : woken)
        if (std::find(everyPass_.begin(), everyPass_.end(), window) != everyPass_.end())
            window->IdlePass();
}

std::int32_t TWakeQueue::Next() const {
    return queue_.empty() ? 0 : queue_.begin()->first;
}

TWakeQueue& WakeQueue() {
    static TWakeQueue queue;
    return queue;
}

} // namespace windows
