#pragma once

#include <cstdint>

namespace net {

// Result codes (DL) and connection states (DH) of the socket driver. Callers see only zero
// against non-zero and state 4 against the rest; the distinct values help diagnosis.
enum DriverResult : std::uint8_t {
    drOk = 0,
    drBadHandle = 1,
    drRefused = 2,
    drTimedOut = 3,
    drClosed = 4,
    drFailed = 5,
    drBadFunction = 6,
    drNoSocket = 7,
    drTlsFailed = 8,
    drAbandoned = 9,    // an attempt of an address-list open given up when another one connected
    drUnreachable = 10, // no route to the host or its network
    drBufferFull = 11,  // a queued write found the send buffer full; nothing was taken
};

enum ConnectionState : std::uint8_t {
    csNone = 0,
    csOpening = 1, // an open started with OpenStart goes on
    csEstablished = 4,
    csPeerClosed = 7,
    csBroken = 8,
    csReset = 9, // the peer reset the connection
};

} // namespace net
