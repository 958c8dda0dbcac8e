#pragma once

#include "net/Stepped.h"
#include "net/TlsTransport.h"

#include <cstdint>
#include <vector>

namespace net {

// The TLS handshake over a connected non-blocking socket, a step each time the socket is ready
// for what OpenSSL asked for, until it is done, fails, or the deadline (the installed clock's
// milliseconds) passes.
class TlsHandshake final : public TStepped {
public:
    // Sets the session up; when that fails the handshake is over at once.
    TlsHandshake(FileDescriptor socket, const TlsPeer& peer, std::int64_t deadlineMs);

    bool Step() override;
    void Wants(std::vector<pollfd>& fds) const override;
    std::int64_t WakeMs() const override { return over_ ? NoWake : deadlineMs_; }
    // Once over: the transport, or why there is none.
    TlsTransport::Started TakeResult() { return std::move(result_); }

private:
    void Fail(DriverResult result, std::string error);

    FileDescriptor socket_;
    TlsTransport::Context context_;
    TlsTransport::Session session_;
    std::string host_;
    bool verify_ = true;
    std::int64_t deadlineMs_;
    short events_ = 0; // what the last step waits for
    TlsTransport::Started result_;
    bool over_ = false;
};

} // namespace net
