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
    // Sends the text followed by CR LF, waiting for a full socket buffer to drain.
    void WriteLine(std::span<const char> text);
    // The most that queued writes hold unsent before they refuse more.
    static constexpr std::size_t SendBufferLimit = 16 * 1024;
    // Adds the text and CR LF to the bytes waiting to be sent and sends what the socket takes
    // now, never waiting. False, and nothing taken, when SendBufferLimit bytes are waiting.
    bool QueueLine(std::span<const char> text);
    // Sends what the socket takes of the queued bytes without waiting; false once the stream
    // is broken.
    bool FlushQueued();
    std::size_t Unsent() const { return unsent_.size(); }
    // What to poll() for: input always, and the socket's room while queued bytes wait.
    short WaitEvents() const;

    struct Status {
        ConnectionState state = csNone;
        std::uint16_t waiting = 0;
        std::uint16_t unsent = 0; // queued bytes not yet taken by the socket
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
    std::string unsent_;
    bool sendBroken_ = false;
    bool sendReset_ = false;
    bool knownQuiet_ = false;
};

} // namespace net
