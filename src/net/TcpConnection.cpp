#include "net/TcpConnection.h"

#include "net/TcpDriver.h"
#include "net/TcpOpening.h"
#include "net/Waiting.h"
#include "platform/Clock.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace net {

TcpConnection::Opened TcpConnection::Connect(const IpAddress& remote, std::uint16_t remotePort,
                                             std::uint16_t localPort, std::int64_t timeoutMs,
                                             const std::optional<TlsPeer>& tls) {
    ConnectAttempt attempt{HostAddress::V4(remote)};
    return Connect(std::span<ConnectAttempt>(&attempt, 1), remotePort, localPort, timeoutMs, tls);
}

TcpConnection::Opened TcpConnection::Connect(std::span<ConnectAttempt> attempts,
                                             std::uint16_t remotePort, std::uint16_t localPort,
                                             std::int64_t timeoutMs,
                                             const std::optional<TlsPeer>& tls) {
    TcpOpening opening(std::vector<ConnectAttempt>(attempts.begin(), attempts.end()), remotePort,
                       localPort, timeoutMs, tls);
    StepToEnd(opening);
    std::copy(opening.Attempts().begin(), opening.Attempts().end(), attempts.begin());
    return opening.TakeResult();
}

TcpConnection::TcpConnection(std::unique_ptr<Transport> transport, const TDriverConnInfo& info)
    : transport_(std::move(transport)), info_(info) {}

ConnectionState TcpConnection::State() const {
    if (ReceiveEnded())
        return receiveEnd_;
    if (sendBroken_)
        return sendReset_ ? csReset : csBroken;
    return csEstablished;
}

bool TcpConnection::Fill() {
    bool got = false;
    // A second receive after a short one finds out at once whether the peer has closed, so a
    // closed connection shows while its last bytes are still unread. Bytes the transport holds
    // decrypted are all taken, since no poll() would report them.
    for (int attempt = 0; (attempt < 2 || transport_->Pending()) && !ReceiveEnded(); ++attempt) {
        const std::span<char> room = buffer_.Space();
        const Transport::Outcome r = transport_->Receive(room);
        switch (r.result) {
        case Transport::Result::Done:
            buffer_.Commit(r.bytes);
            got = true;
            if (r.bytes == room.size())
                return true;
            break;
        case Transport::Result::WouldBlock:
            return got;
        case Transport::Result::Closed:
            receiveEnd_ = csPeerClosed;
            return got;
        case Transport::Result::Failed:
            receiveEnd_ = r.error == ECONNRESET ? csReset : csBroken;
            return got;
        }
    }
    return got;
}

TcpConnection::ReadResult TcpConnection::Read(std::span<char> out, std::size_t most,
                                              std::int64_t timeoutMs) {
    // The clock is read only when the read has to wait: most reads find their line buffered.
    std::int64_t deadline = -1;
    for (;;) {
        const LineBuffer::Piece piece = buffer_.TakeLine(out, most);
        if (piece.decided)
            return {drOk, piece.count, piece.complete};
        if (Fill())
            continue;
        if (ReceiveEnded()) {
            // Nothing more can come: the rest is the last line, and it is complete.
            const std::size_t n = buffer_.TakeRest(out, most);
            return {n > 0 ? drOk : drClosed, n, true};
        }
        if (transport_->Pending())
            continue;
        if (deadline < 0)
            deadline = platform::clock().MonotonicMs() + timeoutMs;
        if (!WaitUntil(Descriptor(), transport_->WaitEvents(POLLIN), deadline)) {
            // Time is up. What has come of the line is delivered; when nothing has, the read
            // failed and says the line is over, so no caller keeps reading.
            const std::size_t n = buffer_.TakeRest(out, most);
            return {n > 0 ? drOk : drTimedOut, n, n == 0};
        }
    }
}

void TcpConnection::WriteLine(std::span<const char> text) {
    // A line written at once behind queued bytes would jump ahead of them.
    if (!unsent_.empty() && FlushQueued() && !unsent_.empty()) {
        QueueLine(text);
        return;
    }
    if (sendBroken_)
        return;
    std::array<char, MaxWriteBytes + 2> line{};
    const std::size_t len = std::min<std::size_t>(text.size(), MaxWriteBytes);
    std::copy_n(text.begin(), len, line.begin());
    line[len] = '\r';
    line[len + 1] = '\n';
    std::span<const char> left(line.data(), len + 2);
    std::int64_t stallDeadline = platform::clock().MonotonicMs() + WriteStallMs;
    while (!left.empty()) {
        const Transport::Outcome sent = transport_->Send(left);
        switch (sent.result) {
        case Transport::Result::Done:
            left = left.subspan(sent.bytes);
            stallDeadline = platform::clock().MonotonicMs() + WriteStallMs;
            break;
        case Transport::Result::WouldBlock:
            if (!WaitUntil(Descriptor(), transport_->WaitEvents(POLLOUT), stallDeadline)) {
                // Part of a line went out and the rest cannot: the stream is no longer usable.
                sendBroken_ = true;
                return;
            }
            break;
        case Transport::Result::Closed:
        case Transport::Result::Failed:
            sendBroken_ = true;
            return;
        }
    }
}

bool TcpConnection::QueueLine(std::span<const char> text) {
    if (sendBroken_)
        return true; // nothing more goes out; the status tells why
    if (unsent_.size() >= SendBufferLimit)
        return false;
    const std::size_t len = std::min<std::size_t>(text.size(), MaxWriteBytes);
    unsent_.append(text.data(), len);
    unsent_ += "\r\n";
    FlushQueued();
    return true;
}

bool TcpConnection::FlushQueued() {
    while (!unsent_.empty() && !sendBroken_) {
        const Transport::Outcome sent = transport_->Send(unsent_);
        switch (sent.result) {
        case Transport::Result::Done:
            unsent_.erase(0, sent.bytes);
            break;
        case Transport::Result::WouldBlock:
            return true;
        case Transport::Result::Closed:
        case Transport::Result::Failed:
            sendBroken_ = true;
            sendReset_ = sent.error == ECONNRESET;
            unsent_.clear();
            return false;
        }
    }
    return !sendBroken_;
}

short TcpConnection::WaitEvents() const {
    return unsent_.empty() ? POLLIN : transport_->WaitEvents(POLLOUT) | POLLIN;
}

TcpConnection::Status TcpConnection::Poll() {
    const bool finished = State() != csEstablished;
    // Bytes held decrypted inside the transport are invisible to poll(), so they are taken
    // even when the socket is known to be quiet.
    if (buffer_.Waiting(finished) == 0 && (!knownQuiet_ || transport_->Pending()))
        Fill();
    const std::size_t waiting = buffer_.Waiting(State() != csEstablished);
    return {State(), static_cast<std::uint16_t>(std::min<std::size_t>(waiting, 0xFFFF)),
            static_cast<std::uint16_t>(std::min<std::size_t>(unsent_.size(), 0xFFFF))};
}

} // namespace net
