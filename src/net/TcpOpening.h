#pragma once

#include "net/ConnectRace.h"
#include "net/Stepped.h"
#include "net/TcpConnection.h"
#include "net/TlsHandshake.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace net {

// One TCP open of the socket driver, in steps: the connect attempts raced, then with `tls` the
// handshake over the connection that won, all within one time-out.
class TcpOpening final : public TStepped {
public:
    TcpOpening(std::vector<ConnectAttempt> attempts, std::uint16_t remotePort,
               std::uint16_t localPort, std::int64_t timeoutMs, std::optional<TlsPeer> tls);
    TcpOpening(const TcpOpening&) = delete;
    TcpOpening& operator=(const TcpOpening&) = delete;

    bool Step() override;
    void Wants(std::vector<pollfd>& fds) const override;
    std::int64_t WakeMs() const override;

    // How each attempt went so far.
    const std::vector<ConnectAttempt>& Attempts() const { return attempts_; }
    // Once over: the connection, or why there is none.
    TcpConnection::Opened TakeResult() { return std::move(result_); }

private:
    // The race is over: the connection it made goes on to TLS, or is the result.
    void RaceOver();

    std::vector<ConnectAttempt> attempts_;
    std::int64_t deadlineMs_;
    std::optional<TlsPeer> tls_;
    TConnectRace race_;
    std::unique_ptr<TlsHandshake> handshake_;
    TDriverConnInfo info_{};
    TcpConnection::Opened result_;
    bool over_ = false;
};

} // namespace net
