#pragma once

#include "net/DriverResult.h"
#include "net/FileDescriptor.h"
#include "net/IpAddress.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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

    explicit UdpEndpoint(FileDescriptor socket) : socket_(std::move(socket)) {}

    DriverResult Send(std::span<const std::uint8_t> datagram);
    struct Received {
        DriverResult result = drOk;
        std::size_t count = 0;
    };
    // Waits up to timeoutMs for one datagram; a longer one is cut to the buffer.
    Received Receive(std::span<std::uint8_t> into, std::int64_t timeoutMs);

private:
    FileDescriptor socket_;
};

} // namespace net
