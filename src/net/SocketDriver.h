#pragma once

#include "net/DriverRecords.h"
#include "net/TcpConnection.h"
#include "net/TcpOpening.h"
#include "net/UdpEndpoint.h"
#include "platform/VectorTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace net {

// The resident TCP driver of this machine, built on the host's sockets. It sits in a free
// vector of 0x60-0x7F with the driver signature 3 bytes past its entry point, answers the
// identify call with its information record, and serves the TCP and UDP functions.
class SocketDriver final : public platform::InterruptHandler {
public:
    static constexpr const char* DefaultResolverConfig = "/etc/resolv.conf";

    explicit SocketDriver(std::string resolverConfig = DefaultResolverConfig);
    ~SocketDriver() override;
    SocketDriver(const SocketDriver&) = delete;
    SocketDriver& operator=(const SocketDriver&) = delete;

    // Reads the resolver configuration and takes the lowest free vector of 0x60-0x7F. False,
    // and nothing installed, when the host cannot make IPv4 sockets or no vector is free.
    bool Install();
    // Leaves the vector table (also done on destruction).
    void Uninstall();
    std::optional<std::uint8_t> Vector() const { return vector_; }

    // The socket descriptor of an open TCP handle, for the event loop's poll(); -1 otherwise.
    int Descriptor(std::uint16_t handle) const;
    // What the event loop's poll() just saw of that descriptor. After a poll that found it
    // quiet, status calls need not ask the socket again until a poll finds it readable.
    void NoteReadable(std::uint16_t handle, bool readable);
    // The poll() events that handle's descriptor waits for: input, and room to send while
    // queued bytes wait.
    short WaitEvents(std::uint16_t handle) const;
    // The server name that the next TCP open with the OpenTls option checks the certificate
    // against (and sends as the server name). The registers carry only the address, so the
    // caller names the host here, just before that open; the name serves that one open. When
    // none is given, the certificate must carry the dotted address.
    void ExpectTlsHost(std::string host) { tlsHost_ = std::move(host); }
    // The client certificate (PEM text) and its key that the next TLS open shows the server;
    // like the host name, they serve that one open.
    void OfferClientCertificate(std::string certPem, std::string keyPem) {
        clientCertPem_ = std::move(certPem);
        clientKeyPem_ = std::move(keyPem);
    }
    // Why the last TCP open failed, in words for the user; empty when it succeeded or when
    // the result code says all there is to say.
    const std::string& LastOpenError() const { return lastOpenError_; }
    const TDriverInfo& Info() const { return info_; }

    std::span<const std::uint8_t> EntryBytes() const override;
    void Interrupt(platform::Registers& regs) override;

private:
    struct Slot {
        std::unique_ptr<TcpConnection> tcp;
        std::unique_ptr<UdpEndpoint> udp;
        std::unique_ptr<TcpOpening> opening; // a TCP open started with OpenStart, still going on
        bool Free() const { return !tcp && !udp && !opening; }
    };

    std::uint16_t Allocate(Slot slot);
    TcpConnection* Tcp(std::uint16_t handle) const;
    UdpEndpoint* Udp(std::uint16_t handle) const;
    void Release(std::uint16_t handle, platform::Registers& regs);

    // What an open asks of TLS, from its options and the host named before it.
    std::optional<TlsPeer> TlsPeerFor(const platform::Registers& regs,
                                      const HostAddress& firstAddress);
    void Identify(platform::Registers& regs);
    void TcpOpen(platform::Registers& regs);
    // The attempts an open asks for, from the registers or its address list.
    static std::vector<ConnectAttempt> AttemptsOf(const platform::Registers& regs);
    // Takes an opening that is over into its slot, as a connection or a freed handle.
    void OpenOver(std::uint16_t handle, TcpOpening& opening, TDriverAddressList* list,
                  platform::Registers& regs);
    void TcpOpenPoll(platform::Registers& regs);
    void Waits(platform::Registers& regs);
    void TcpRead(platform::Registers& regs);
    void TcpWrite(platform::Registers& regs);
    void TcpStatus(platform::Registers& regs);
    void TcpFlush(platform::Registers& regs);
    void UdpOpen(platform::Registers& regs);
    void UdpReceive(platform::Registers& regs);
    void UdpSend(platform::Registers& regs);

    std::string resolverConfig_;
    TDriverInfo info_;
    TDriverConnInfo noConnection_; // what status points at for a handle that is not open
    std::vector<Slot> slots_;
    std::optional<std::uint8_t> vector_;
    std::string tlsHost_;
    std::string clientCertPem_;
    std::string clientKeyPem_;
    std::string lastOpenError_;
};

} // namespace net
