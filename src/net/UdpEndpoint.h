#pragma once

#include "net/DriverResult.h"
#include "net/FileDescriptor.h"
#include "net/IpAddress.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <span>

namespace net {

// One UDP endpoint of the socket driver, bound to its remote address and port.
class UdpEndpoint {
public:
    struct Opened {
        std::unique_ptr<UdpEndpoint> endpoint;
        DriverResult result = drFailed;
    };
    static Opened Open(const IpAddress& remote, std::uint16_t remotePort, std::uint16_t localPort);

    UdpEndpoint(FileDescriptor socket, const IpAddress& remote, std::uint16_t remotePort)
        : socket_(std::move(socket)), remote_(remote), remotePort_(remotePort) {}

    DriverResult Send(std::span<const std::uint8_t> datagram);
    struct Received {
        DriverResult result = drOk;
        std::size_t count = 0;
    };
    // Waits up to timeoutMs for one datagram from the remote address and port; a longer one is
    // cut to the buffer. Datagrams from anywhere else are dropped and the wait goes on.
    Received Receive(std::span<std::uint8_t> into, std::int64_t timeoutMs);

    int Descriptor() const { return socket_.Get(); }

private:
    bool FromRemote(const sockaddr_in& from) const;

    FileDescriptor socket_;
    IpAddress remote_;
    std::uint16_t remotePort_;
};

} // namespace net
