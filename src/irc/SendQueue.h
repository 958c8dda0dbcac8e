#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace irc {

// How a line waits for its turn. A PONG must reach the server before its ping time-out
// whatever else waits, and a QUIT ends the session; neither counts against the flood rate.
// Nor do the login's own lines (CAP, AUTHENTICATE, PASS): the server holds the registration
// until they come, and pacing them would only keep the user waiting for the welcome.
enum class SendClass { Urgent, Unpaced, Login, Paced };

SendClass SendClassOf(std::string_view line);
// Whether the server takes the line only from a registered client: a JOIN or a message typed
// before the welcome would be answered "451 not registered" and lost.
bool NeedsWelcome(std::string_view line);

// The lines waiting to go to the server, in memory of our own. Urgent and unpaced lines go
// first, in the order given; paced lines leave at the rate servers accept: a burst, then one
// per interval. The queue is bounded: when a paced line does not fit, the oldest paced lines
// are dropped and a notice says which window lost them.
class SendQueue {
public:
    static constexpr std::size_t DefaultLimitBytes = 64 * 1024;

    struct Line {
        std::string text;
        std::string window; // the window that typed it ("" for the "IRC session" window)
        SendClass kind = SendClass::Paced;
    };
    struct Rate {
        int burst = 5;
        int intervalMs = 2000;
    };

    SendQueue() = default;
    explicit SendQueue(std::size_t limitBytes) : limitBytes_(limitBytes) {}

    void Push(std::string_view text, std::string_view window, SendClass kind);
    // Takes the line that may go at `nowMs`, counting a paced one against the rate.
    std::optional<Line> TakeDue(std::int64_t nowMs, Rate rate);
    // Milliseconds until the next paced line may go: 0 when one may go now, -1 when none waits.
    int MsUntilDue(std::int64_t nowMs, Rate rate) const;
    std::size_t WaitingFrom(std::string_view window) const;
    std::size_t Size() const { return first_.size() + paced_.size(); }
    // The windows whose lines were dropped since the last call, one entry per dropped line.
    std::vector<std::string> TakeDropped();
    // A new connection: nothing queued for the old one goes out, and the rate starts afresh.
    void Clear();

private:
    bool MayPace(std::int64_t nowMs, Rate rate) const;
    void MakeRoom(std::size_t bytes);

    std::size_t limitBytes_ = DefaultLimitBytes;
    std::size_t bytes_ = 0;
    std::deque<Line> first_;
    std::deque<Line> paced_;
    std::vector<std::string> dropped_;
    // The time by which every paced line sent so far would have gone out at one per interval;
    // a line may go while that lies less than a burst of intervals ahead.
    std::optional<std::int64_t> paceUntil_;
};

} // namespace irc
