/*
 * Drives a connection attempt as a small state machine: Step moves phase_ from LookUp to Open to
 * Over, and Wants and WakeMs answer for whichever phase is current. lookup_ exists only during
 * LookUp; its result passes through the irc settings, which StartOpen then reads. Both ways into
 * Over, a start that fails and a poll that finishes, run OpenOver once to complete report_.
 */
#include "app/ServerConnect.h"

#include "app/ClientCertificate.h"
#include "app/ConnectReport.h"
#include "irc/IrcLine.h"
#include "irc/Settings.h"
#include "net/AddressOrder.h"
#include "net/Resolver.h"
#include "net/SocketDriver.h"
#include "net/TcpDriver.h"
#include "platform/Clock.h"

#include <poll.h>

namespace app {

TServerConnect::TServerConnect(net::SocketDriver* driver) : driver_(driver) {
    const base::String host = net::HostOfHostPort(irc::IrcHost);
    if (!host.empty() && !net::HostAddress::Parse(host.view()))
        irc::ShowText("", "", "-- Looking up " + host.str());
    lookup_ = net::StartServerLookup(irc::IrcHost, irc::ServerAddrs);
}

TServerConnect::~TServerConnect() {
    // Once the phase is Over the socket is left alone, so a connection that was made outlives this
    // object.
    if (phase_ == Phase::Open)
        net::TcpClose(irc::IrcSocket);
}

bool TServerConnect::Step() {
    if (phase_ == Phase::LookUp && lookup_->Step()) {
        if (!lookup_->Failure().empty())
            lookUpLines_.push_back(lookup_->Failure());
        // The results must be taken before lookup_ is released, and StartOpen needs the addresses,
        // port and tls_ set here.
        tls_ = net::TakeServerLookup(*lookup_, irc::IrcHost, irc::ServerAddrs, irc::ServerPort);
        lookup_.reset();
        StartOpen();
    }
    // Not an else: an open begun just above is polled in the same call, while one that failed to
    // start has already moved to Over.
    if (phase_ == Phase::Open)
        PollOpen();
    return phase_ == Phase::Over;
}

void TServerConnect::StartOpen() {
    phase_ = Phase::Open;
    std::uint8_t options = 0;
    if (tls_) {
        options = net::OpenTls;
        if (driver_)
            driver_->ExpectTlsHost(net::HostOfHostPort(irc::IrcHost).str());
    }
    if (driver_)
        report_ = OfferClientCertificate(*driver_, tls_);
    const std::vector<net::HostAddress>& addrs = irc::ServerAddrs;
    // One IPv4 address, or none found, opens as it always has; several, or an IPv6 one, are
    // tried as a list.
    useList_ = addrs.size() > 1 || (!addrs.empty() && addrs.front().IsV6());
    bool started = false;
    if (!useList_) {
        if (!addrs.empty())
            irc::ShowText("", "",
                          "-- Connecting to " + addrs.front().WithPort(irc::ServerPort) +
                              (tls_ ? " (TLS)" : ""));
        // With no address found, a default IpAddress is still handed to the driver, so the failure
        // comes out of the open itself.
        const net::IpAddress addr = addrs.empty() ? net::IpAddress{} : addrs.front().Ipv4();
        started = net::TcpOpenStart(addr, 0, irc::ServerPort, options, irc::IrcSocket);
    } else {
        // Kept in a member because each later poll passes a pointer to it and OpenOver reads the
        // attempts from it.
        list_ = net::TDriverAddressList::Of(net::AlternateFamilies(addrs));
        started = net::TcpOpenListStart(list_, 0, irc::ServerPort, options, irc::IrcSocket);
    }
    if (!started) {
        phase_ = Phase::Over;
        OpenOver();
    }
}

void TServerConnect::PollOpen() {
    switch (net::TcpOpenPoll(irc::IrcSocket, useList_ ? &list_ : nullptr)) {
    case net::OpenProgress::Opening:
        return;
    case net::OpenProgress::Open:
        connected_ = true;
        break;
    case net::OpenProgress::Failed:
        break;
    }
    phase_ = Phase::Over;
    OpenOver();
}

void TServerConnect::OpenOver() {
    const std::vector<net::HostAddress>& addrs = irc::ServerAddrs;
    // A list is reported whether or not it connected; a single address gets a line only on
    // failure, and only when the driver has no error text of its own. Both go after any lines from
    // OfferClientCertificate.
    if (useList_) {
        const std::vector<std::string> attempts = ConnectReport(list_, irc::ServerPort);
        report_.insert(report_.end(), attempts.begin(), attempts.end());
    } else if (!addrs.empty() && !connected_ &&
               (driver_ == nullptr || driver_->LastOpenError().empty())) {
        report_.push_back(
            OpenFailureLine(addrs.front().WithPort(irc::ServerPort), irc::IrcSocket.ResultCode));
    }
}

void TServerConnect::Wants(std::vector<pollfd>& fds) const {
    if (phase_ == Phase::LookUp) {
        lookup_->Wants(fds);
        return;
    }
    if (phase_ != Phase::Open)
        return;
    net::TDriverWaits waits;
    net::DriverWaits(irc::IrcSocket.Handle, waits);
    for (std::size_t i = 0; i < waits.Count; ++i)
        fds.push_back({waits.Fds[i].fd, waits.Fds[i].events, 0});
}

std::int64_t TServerConnect::WakeMs() const {
    if (phase_ == Phase::LookUp)
        return lookup_->WakeMs();
    if (phase_ != Phase::Open)
        return net::TStepped::NoWake;
    net::TDriverWaits waits;
    net::DriverWaits(irc::IrcSocket.Handle, waits);
    if (waits.WakeInMs < 0)
        return net::TStepped::NoWake;
    // Turns the driver's relative wait into a clock time: at 10000 ms, a wait of 250 gives 10250.
    return platform::clock().MonotonicMs() + waits.WakeInMs;
}

} // namespace app
