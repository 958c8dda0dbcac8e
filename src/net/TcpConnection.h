#pragma once

#include "net/ConnectRace.h"
#include "net/DriverRecords.h"
#include "net/DriverResult.h"
#include "net/IpAddress.h"
#include "net/LineBuffer.h"
#include "net/TlsTransport.h"
#include "net/Transport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace net {

// One TCP connection of the socket driver: line-mode reads from a user-space buffer, writes
// that wait for a full socket buffer to drain, and the status figures.
class TcpConnection {
public:
    // How long a write may wait for the peer to take bytes before the connection counts as
    // broken: the driver's open and close time-out.
    static constexpr std::int64_t WriteStallMs = 30'000;

    struct Opened {
        std::unique_ptr<TcpConnection> connection;
        DriverResult result = drFailed;
        std::string error; // said only by a failed encrypted open
    };
    // With `tls` the connection is encrypted; the time-out covers the TLS handshake as well.
    static Opened Connect(const IpAddress& remote, std::uint16_t remotePort,
                          std::uint16_t localPort, std::int64_t timeoutMs,
                          const std::optional<TlsPeer>& tls = std::nullopt);
    // Connects to the first of the addresses that answers (RaceConnect); each attempt's outcome
    // is written back. TLS runs over the connection that won.
    static Opened Connect(std::span<ConnectAttempt> attempts, std::uint16_t remotePort,
                          std::uint16_t localPort, std::int64_t timeoutMs,
                          const std::optional<TlsPeer>& tls = std::nullopt);

    TcpConnection(std::unique_ptr<Transport> transport, const TDriverConnInfo& info);

    struct ReadResult {
        DriverResult result = drOk;
        std::size_t count = 0;
        bool complete = false;
    };
    ReadResult Read(std::span<char> out, std::size_t most, std::int64_t timeoutMs);
    // Sends the text followed by CR LF.
    void WriteLine(std::span<const char> text);

    struct Status {
        ConnectionState state = csNone;
        std::uint16_t waiting = 0;
    };
    Status Poll();
    // Told by whoever polls the descriptor: while it is known to be quiet, Poll() answers from
    // the buffer without a system call. Reads are not affected.
    void NoteReadable(bool readable) { knownQuiet_ = !readable; }

    const TDriverConnInfo& Info() const { return info_; }
    int Descriptor() const { return transport_->Descriptor(); }

private:
    // One receive without waiting; false when nothing more arrived.
    bool Fill();
    // No more data can be received.
    bool ReceiveEnded() const { return receiveEnd_ != csEstablished; }
    ConnectionState State() const;

    std::unique_ptr<Transport> transport_;
    TDriverConnInfo info_;
    LineBuffer buffer_;
    ConnectionState receiveEnd_ = csEstablished; // how receiving ended, if it has
    bool sendBroken_ = false;
    bool knownQuiet_ = false;
};

} // namespace net
