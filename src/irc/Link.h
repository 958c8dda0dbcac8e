#pragma once

#include "irc/SendQueue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace irc {

// How long the connection may stand still before it counts as gone.
inline constexpr std::int64_t SendStallMs = 120'000; // queued bytes the server never takes
inline constexpr std::int64_t SilenceMs = 240'000;   // nothing heard: we ask with a PING
inline constexpr std::int64_t PingAnswerMs = 60'000; // and wait this long for any answer
// Lines are handed to the driver only while it holds less than this unsent, so that a PONG
// never waits behind more than about one line.
inline constexpr std::uint16_t DriverBacklogBytes = 512;

// The one server connection beyond its socket: the outgoing queue, the watch on a server that
// stops reading or falls silent, and why the connection ended.
struct TLink {
    SendQueue queue;
    // Since when queued bytes have waited in the driver without the server taking any.
    std::optional<std::int64_t> stallSinceMs;
    std::uint16_t lastUnsent = 0;
    // When bytes last arrived from the server, and when we asked it with a PING since.
    std::int64_t lastHeardMs = 0;
    std::optional<std::int64_t> pingSentMs;
    // The user sent QUIT: an end of the connection ends the program.
    bool userQuit = false;
    // The text of the server's ERROR line, already shown.
    std::string serverError;
    // Why the connection is gone; empty while it stands.
    std::string lostReason;
    // The end was handled (shown, and the program told).
    bool ended = false;

    bool Lost() const { return !lostReason.empty(); }
    // Marks the connection gone; the first reason given is the one shown.
    void MarkLost(std::string reason);
    // A new connection begins at nowMs: nothing of the old one is kept.
    void Restart(std::int64_t nowMs);
};

extern TLink Link;

} // namespace irc
