/*
 * Maps recv and send on a plain socket to the transport's results, retrying at once when a signal
 * interrupts the call.
 */
#include "net/Transport.h"

#include <cerrno>
#include <sys/socket.h>

namespace net {

Transport::Outcome PlainTransport::Receive(std::span<char> into) {
    for (;;) {
        const ssize_t n = ::recv(socket_.Get(), into.data(), into.size(), 0);
        if (n > 0)
            return {Result::Done, static_cast<std::size_t>(n)};
        if (n == 0)
            return {Result::Closed, 0};
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {Result::WouldBlock, 0};
        return {Result::Failed, 0, errno};
    }
}

Transport::Outcome PlainTransport::Send(std::span<const char> bytes) {
    for (;;) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which ends the
        // process by default; with it the call fails with EPIPE, handled below.
        const ssize_t n = ::send(socket_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // A short count is still Done: 1000 of 4000 bytes accepted gives 1000, and the caller must
        // send the rest.
        if (n >= 0)
            return {Result::Done, static_cast<std::size_t>(n)};
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {Result::WouldBlock, 0};
        if (errno == EPIPE || errno == ECONNRESET)
            return {Result::Closed, 0, errno};
        return {Result::Failed, 0, errno};
    }
}

} // namespace net
