/*
 * Sorts outgoing lines by their command and decides when each may leave. Push puts paced lines in
 * paced_ and the others in first_; TakeDue empties first_ before it looks at paced_, and moves
 * paceUntil_ on for each paced line it takes. MsUntilDue uses the same MayPace test, so the two
 * agree. bytes_ counts the text in both queues and must change with every push and removal.
 */
#include "irc/SendQueue.h"

#include "base/TextUtil.h"

#include <algorithm>
#include <utility>

namespace irc {

namespace {

// Whether the line's command is `command` (given in capitals), in any case.
bool CommandIs(std::string_view line, std::string_view command) {
    const std::string_view word = line.substr(0, line.find(' '));
    return word.size() == command.size() &&
           std::equal(word.begin(), word.end(), command.begin(),
                      [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 32 : a) == b; });
}

} // namespace

SendClass SendClassOf(std::string_view line) {
    if (CommandIs(line, "PONG"))
        return SendClass::Urgent;
    if (CommandIs(line, "QUIT"))
        return SendClass::Unpaced;
    if (CommandIs(line, "CAP") || CommandIs(line, "AUTHENTICATE") || CommandIs(line, "PASS"))
        return SendClass::Login;
    return SendClass::Paced;
}

bool NeedsWelcome(std::string_view line) {
    // NICK, USER and PING are paced like a message, yet must not be held for the welcome: the
    // first two are what brings it.
    return SendClassOf(line) == SendClass::Paced && !CommandIs(line, "NICK") &&
           !CommandIs(line, "USER") && !CommandIs(line, "PING");
}

void SendQueue::Push(std::string_view text, std::string_view window, SendClass kind) {
    Line line{std::string(text), std::string(window), kind};
    if (kind != SendClass::Paced) {
        // Never dropped: the few urgent lines are taken at once, so they cannot pile up.
        bytes_ += line.text.size();
        first_.push_back(std::move(line));
        return;
    }
    MakeRoom(line.text.size());
    bytes_ += line.text.size();
    paced_.push_back(std::move(line));
}

void SendQueue::MakeRoom(std::size_t bytes) {
    // With a limit of 100 and paced lines of 40 and 50 bytes waiting, a new one of 30 drops the
    // 40, as 50 + 30 fits. Lines in first_ count towards the total but are never dropped.
    while (!paced_.empty() && bytes_ + bytes > limitBytes_) {
        bytes_ -= paced_.front().text.size();
        dropped_.push_back(std::move(paced_.front().window));
        paced_.pop_front();
    }
}

bool SendQueue::MayPace(std::int64_t nowMs, Rate rate) const {
    if (!paceUntil_)
        return true;
    const std::int64_t ahead = *paceUntil_ - nowMs;
    // With a burst of 5 and 2000 ms, five lines sent at 0 put paceUntil_ at 10000. The fifth could
    // go with 8000 ahead; the sixth waits until 2000, when 8000 is ahead again.
    return ahead <= static_cast<std::int64_t>(std::max(rate.burst, 1) - 1) * rate.intervalMs;
}

std::optional<SendQueue::Line> SendQueue::TakeDue(std::int64_t nowMs, Rate rate) {
    std::deque<Line>* from = nullptr;
    if (!first_.empty())
        from = &first_;
    else if (!paced_.empty() && MayPace(nowMs, rate))
        from = &paced_;
    if (from == nullptr)
        return std::nullopt;
    Line line = std::move(from->front());
    from->pop_front();
    bytes_ -= line.text.size();
    // Starting from now at the earliest keeps a long silence from saving up more than one burst.
    if (line.kind == SendClass::Paced)
        paceUntil_ = std::max(paceUntil_.value_or(nowMs), nowMs) + std::max(rate.intervalMs, 0);
    return line;
}

int SendQueue::MsUntilDue(std::int64_t nowMs, Rate rate) const {
    if (!first_.empty())
        return 0;
    if (paced_.empty())
        return -1;
    if (MayPace(nowMs, rate))
        return 0;
    // The moment when MayPace turns true. paceUntil_ is set here, since MayPace accepts any line
    // while it is empty.
    const std::int64_t allowed =
        *paceUntil_ - static_cast<std::int64_t>(std::max(rate.burst, 1) - 1) * rate.intervalMs;
    return static_cast<int>(std::clamp<std::int64_t>(allowed - nowMs, 0, 1 << 30));
}

std::size_t SendQueue::WaitingFrom(std::string_view window) const {
    return static_cast<std::size_t>(
        std::count_if(paced_.begin(), paced_.end(),
                      [window](const Line& l) { return base::SameName(l.window, window); }));
}

std::vector<std::string> SendQueue::TakeDropped() {
    return std::exchange(dropped_, {});
}

// dropped_ is kept, so the losses can still be told after a reconnect.
void SendQueue::Clear() {
    first_.clear();
    paced_.clear();
    bytes_ = 0;
    paceUntil_.reset();
}

} // namespace irc
