/*
 * Records why the link was lost and resets that state for a new connection.
 */
#include "irc/Link.h"

namespace irc {

TLink Link;

void TLink::MarkLost(std::string reason) {
    if (lostReason.empty())
        lostReason = std::move(reason);
}

void TLink::Restart(std::int64_t nowMs) {
    queue.Clear();
    stallSinceMs.reset();
    lastUnsent = 0;
    // Silence counts from the new start.
    lastHeardMs = nowMs;
    pingSentMs.reset();
    userQuit = false;
    serverError.clear();
    lostReason.clear();
    ended = false;
}

} // namespace irc
