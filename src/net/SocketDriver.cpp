/*
 * Serves a register-based TCP and UDP interface with host sockets. Install puts the object into a
 * free interrupt vector, and Interrupt then picks a handler by AH; the handler takes its arguments
 * from the registers and writes its answer back into them. A handle is a slot's index plus one,
 * and a slot holds a connection, a UDP endpoint or an opening still under way. A TCP open is
 * either run to its end in TcpOpen or started there and carried on by TcpOpenPoll, and both hand
 * the finished opening to OpenOver. The TLS host and client certificate must be set before the
 * open they are meant for, because the next TcpOpen uses them up.
 */
#include "net/SocketDriver.h"

#include "net/FileDescriptor.h"
#include "net/ResolverConfig.h"
#include "net/TcpDriver.h"
#include "net/Waiting.h"
#include "platform/Clock.h"

#include <algorithm>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <utility>

namespace net {
namespace {

// A short jump over the signature, which stands 3 bytes past the entry point.
constexpr std::array<std::uint8_t, 11> Entry = {0xEB, 0x09, 0x90, 'T', 'C', 'P',
                                                '_',  'D',  'R',  'V', 'R'};

// Only tries to create an IPv4 datagram socket; nothing is bound or sent, so the answer does not
// depend on a working network.
bool HostHasIpv4Sockets() {
    const FileDescriptor probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    return probe.Valid();
}

IpAddress AddressFromRegisters(const platform::Registers& regs) {
    return {static_cast<std::uint8_t>(regs.DI & 0xFF), static_cast<std::uint8_t>(regs.DI >> 8),
            static_cast<std::uint8_t>(regs.SI & 0xFF), static_cast<std::uint8_t>(regs.SI >> 8)};
}

// Writes back how each attempt of an address-list open went.
void Report(const std::vector<ConnectAttempt>& attempts, TDriverAddressList& list) {
    list.Winner = TDriverAddressList::NoWinner;
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        list.Entries[i].Tried = attempts[i].tried ? 1 : 0;
        // An attempt that was not made also reports drOk, so Result has a meaning only where Tried
        // is 1.
        list.Entries[i].Result = attempts[i].tried ? attempts[i].result : drOk;
        if (attempts[i].tried && attempts[i].result == drOk)
            list.Winner = static_cast<std::uint8_t>(i);
    }
}

} // namespace

SocketDriver::SocketDriver(std::string resolverConfig)
    : resolverConfig_(std::move(resolverConfig)) {}

// The vector table holds a plain pointer to this object, which must be gone before the object is.
SocketDriver::~SocketDriver() {
    Uninstall();
}

bool SocketDriver::Install() {
    // A second call keeps the vector already held and does not read the configuration again.
    if (vector_)
        return true;
    if (!HostHasIpv4Sockets())
        return false;
    platform::VectorTable& table = platform::Vectors();
    for (unsigned n = FirstDriverVector; n <= LastDriverVector; ++n) {
        const auto v = static_cast<std::uint8_t>(n);
        if (table.Get(v) == nullptr) {
            // The record is filled before the vector is set, so an identify call that finds the
            // driver finds its information too.
            info_ = ReadResolverConfig(resolverConfig_);
            table.Set(v, this);
            vector_ = v;
            return true;
        }
    }
    return false;
}

void SocketDriver::Uninstall() {
    // The table entry is cleared only while it still points here; a handler that has since taken
    // the vector over is left alone. Open slots are not touched.
    if (vector_ && platform::Vectors().Get(*vector_) == this)
        platform::Vectors().Set(*vector_, nullptr);
    vector_.reset();
}

std::span<const std::uint8_t> SocketDriver::EntryBytes() const {
    return Entry;
}

// A handle whose open is still under way also gives -1, since it has no connection yet; Waits
// reports the descriptors of such a handle.
int SocketDriver::Descriptor(std::uint16_t handle) const {
    const TcpConnection* c = Tcp(handle);
    return c ? c->Descriptor() : -1;
}

void SocketDriver::NoteReadable(std::uint16_t handle, bool readable) {
    if (TcpConnection* c = Tcp(handle))
        c->NoteReadable(readable);
}

// The lowest free slot is used first, so a closed handle's number can soon stand for something
// else. The first slot gives handle 1, which leaves 0 as a number that is never valid.
std::uint16_t SocketDriver::Allocate(Slot slot) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].Free()) {
            slots_[i] = std::move(slot);
            return static_cast<std::uint16_t>(i + 1);
        }
    }
    // A new slot would get the handle size + 1, which must stay below NoHandle. On refusal the
    // slot passed in is destroyed with whatever it owns.
    if (slots_.size() + 1 >= NoHandle)
        return NoHandle;
    slots_.push_back(std::move(slot));
    return static_cast<std::uint16_t>(slots_.size());
}

// Null for 0, for a number past the table, and for a slot that is free, holds a UDP endpoint or is
// still opening. Callers can therefore pass a register value unchecked.
TcpConnection* SocketDriver::Tcp(std::uint16_t handle) const {
    if (handle == 0 || handle > slots_.size())
        return nullptr;
    return slots_[handle - 1].tcp.get();
}

UdpEndpoint* SocketDriver::Udp(std::uint16_t handle) const {
    if (handle == 0 || handle > slots_.size())
        return nullptr;
    return slots_[handle - 1].udp.get();
}

// Serves the close functions of both protocols, and also gives up an open that is still under way.
void SocketDriver::Release(std::uint16_t handle, platform::Registers& regs) {
    if (handle == 0 || handle > slots_.size() || slots_[handle - 1].Free()) {
        regs.SetDL(drBadHandle);
        return;
    }
    // The assignment destroys what the slot owned. The slot itself stays in the vector, so that
    // higher handles keep their numbers.
    slots_[handle - 1] = Slot{};
    regs.SetDL(drOk);
}

void SocketDriver::Interrupt(platform::Registers& regs) {
    switch (regs.AH()) {
    case fnIdentify:
        return Identify(regs);
    case fnTcpOpen:
        return TcpOpen(regs);
    case fnTcpClose:
        return Release(regs.BX, regs);
    case fnTcpRead:
        return TcpRead(regs);
    case fnTcpWrite:
        return TcpWrite(regs);
    case fnTcpStatus:
        return TcpStatus(regs);
    case fnTcpFlush:
        return TcpFlush(regs);
    case fnTcpOpenPoll:
        return TcpOpenPoll(regs);
    case fnWaits:
        return Waits(regs);
    case fnUdpOpen:
        return UdpOpen(regs);
    case fnUdpClose:
        return Release(regs.BX, regs);
    case fnUdpReceive:
        return UdpReceive(regs);
    case fnUdpSend:
        return UdpSend(regs);
    default:
        regs.SetDL(drBadFunction);
    }
}

void SocketDriver::Identify(platform::Registers& regs) {
    regs.SetAL(0);
    // The caller gets the address of the driver's own record, not a copy, so it must not outlive
    // this object.
    regs.EsDi = &info_;
}

std::optional<TlsPeer> SocketDriver::TlsPeerFor(const platform::Registers& regs,
                                                const HostAddress& firstAddress) {
    // All three are taken before the option is looked at, so that a plain open also uses them up
    // and they cannot reach a later connection.
    std::string host = std::exchange(tlsHost_, {});
    std::string certPem = std::exchange(clientCertPem_, {});
    std::string keyPem = std::exchange(clientKeyPem_, {});
    if ((regs.AL() & OpenTls) == 0)
        return std::nullopt;
    // With no name given, the text of the first address to be tried becomes the name to check
    // against.
    if (host.empty())
        host = firstAddress.Text();
    return TlsPeer{std::move(host), TlsVerifyWanted(), std::move(certPem), std::move(keyPem)};
}

// Without OpenAddressList there is one attempt, from DI and SI. With it, DS:SI points at a list
// whose Count is capped at MaxEntries, so that a larger count does not read past the entries. A
// null list gives no attempts.
std::vector<ConnectAttempt> SocketDriver::AttemptsOf(const platform::Registers& regs) {
    std::vector<ConnectAttempt> attempts;
    if ((regs.AL() & OpenAddressList) == 0) {
        attempts.push_back({HostAddress::V4(AddressFromRegisters(regs))});
    } else if (const auto* list = static_cast<const TDriverAddressList*>(regs.DsSi)) {
        const std::size_t count =
            std::min<std::size_t>(list->Count, TDriverAddressList::MaxEntries);
        for (std::size_t i = 0; i < count; ++i)
            attempts.push_back({TDriverAddressList::AddressOf(list->Entries[i])});
    }
    return attempts;
}

void SocketDriver::TcpOpen(platform::Registers& regs) {
    std::vector<ConnectAttempt> attempts = AttemptsOf(regs);
    // The first address must be read before the attempts are moved into the opening below.
    const std::optional<TlsPeer> tls =
        TlsPeerFor(regs, attempts.empty() ? HostAddress{} : attempts.front().address);
    auto opening = std::make_unique<TcpOpening>(std::move(attempts), regs.CX, regs.BX,
                                                TicksToMs(regs.DX), tls);
    if ((regs.AL() & OpenStart) != 0) {
        // The first step starts the first connect at once; the rest comes with the polls.
        opening->Step();
        lastOpenError_.clear();
        // No local port is reported yet. Even when the first step has already decided the outcome,
        // the caller learns it from TcpOpenPoll.
        regs.AX = 0;
        regs.BX = Allocate(Slot{nullptr, nullptr, std::move(opening)});
        regs.SetDL(regs.BX == NoHandle ? drFailed : drOk);
        return;
    }
    auto* list =
        (regs.AL() & OpenAddressList) != 0 ? static_cast<TDriverAddressList*>(regs.DsSi) : nullptr;
    StepToEnd(*opening);
    OpenOver(NoHandle, *opening, list, regs);
}

// A handle of NoHandle means a blocking open, which still needs a slot; any other value is the
// polled handle, which keeps its number on success and becomes free on failure.
void SocketDriver::OpenOver(std::uint16_t handle, TcpOpening& opening, TDriverAddressList* list,
                            platform::Registers& regs) {
    if (list != nullptr)
        Report(opening.Attempts(), *list);
    TcpConnection::Opened opened = opening.TakeResult();
    lastOpenError_ = std::move(opened.error);
    if (handle != NoHandle)
        slots_[handle - 1] = Slot{}; // the opening is gone from here on
    // The registers are set to the failure answer first, and BX, AX and DH change only once the
    // connection has its slot.
    regs.BX = NoHandle;
    regs.AX = 0;
    regs.SetDH(csNone);
    if (!opened.connection) {
        regs.SetDL(opened.result);
        return;
    }
    // The port is read now because the connection is moved into its slot next.
    const std::uint16_t localPort = TDriverConnInfo::Port(opened.connection->Info().LocalPort);
    if (handle == NoHandle)
        handle = Allocate(Slot{std::move(opened.connection), nullptr, nullptr});
    else
        slots_[handle - 1].tcp = std::move(opened.connection);
    if (handle == NoHandle) {
        regs.SetDL(drFailed);
        return;
    }
    regs.BX = handle;
    regs.AX = localPort;
    regs.SetDH(csEstablished);
    regs.SetDL(drOk);
}

void SocketDriver::TcpOpenPoll(platform::Registers& regs) {
    const std::uint16_t handle = regs.BX;
    TcpOpening* opening =
        handle == 0 || handle > slots_.size() ? nullptr : slots_[handle - 1].opening.get();
    if (opening == nullptr) {
        // A handle whose open is over answers as established, so a poll too many is harmless.
        regs.SetDH(Tcp(handle) ? csEstablished : csNone);
        regs.SetDL(Tcp(handle) ? drOk : drBadHandle);
        return;
    }
    if (!opening->Step()) {
        regs.SetDH(csOpening);
        regs.SetDL(drOk);
        return;
    }
    // The slot owns the opening: it must live until its result is taken.
    std::unique_ptr<TcpOpening> over = std::move(slots_[handle - 1].opening);
    // The report goes to the list DS:SI points at during this last poll, whatever the open was
    // given; null means no report.
    OpenOver(handle, *over, static_cast<TDriverAddressList*>(regs.DsSi), regs);
}

// Works for a handle of any kind: an opening may wait for several descriptors and a wake-up time,
// while a connection or endpoint waits for its one socket.
void SocketDriver::Waits(platform::Registers& regs) {
    auto* waits = static_cast<TDriverWaits*>(regs.EsDi);
    const std::uint16_t handle = regs.BX;
    if (waits == nullptr || handle == 0 || handle > slots_.size() || slots_[handle - 1].Free()) {
        regs.SetDL(drBadHandle);
        return;
    }
    const Slot& slot = slots_[handle - 1];
    std::vector<pollfd> fds;
    std::int64_t wake = TStepped::NoWake;
    if (slot.opening) {
        slot.opening->Wants(fds);
        wake = slot.opening->WakeMs();
    } else if (slot.tcp) {
        fds.push_back({slot.tcp->Descriptor(), slot.tcp->WaitEvents(), 0});
    } else {
        fds.push_back({slot.udp->Descriptor(), POLLIN, 0});
    }
    *waits = TDriverWaits{};
    // Descriptors beyond the room in the caller's record are left out.
    for (const pollfd& p : fds) {
        if (waits->Count == waits->Fds.size())
            break;
        waits->Fds[waits->Count++] = {p.fd, p.events};
    }
    // The record takes a delay, not a clock time: a step due at 5000 with the clock at 4800 gives
    // 200. The upper bound keeps the value within 32 bits. With NoWake the field keeps its
    // default.
    if (wake != TStepped::NoWake)
        waits->WakeInMs = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            wake - platform::clock().MonotonicMs(), 0, std::int64_t{1} << 30));
    regs.SetDL(drOk);
}

void SocketDriver::TcpRead(platform::Registers& regs) {
    TcpConnection* c = Tcp(regs.BX);
    if (c == nullptr || regs.EsDi == nullptr) {
        regs.SetAL(0);
        // The line is reported as complete on a bad handle too, so a caller that reads until the
        // end of a line stops.
        regs.SetDH(LineCompleteBit);
        regs.SetDL(drBadHandle);
        return;
    }
    // The count goes back in AL, a single byte, so a request for 1000 bytes reads at most 255.
    const std::size_t most = std::min<std::size_t>(regs.CX, 255);
    const std::span<char> out(static_cast<char*>(regs.EsDi), most);
    const TcpConnection::ReadResult r = c->Read(out, most, TicksToMs(regs.DX));
    regs.SetAL(static_cast<std::uint8_t>(r.count));
    regs.SetDH(r.complete ? LineCompleteBit : 0);
    regs.SetDL(r.result);
}

// Without WriteQueued the line is written at once, which may wait for room in the socket. DL is
// then drOk even if the connection breaks; the break shows in TcpStatus.
void SocketDriver::TcpWrite(platform::Registers& regs) {
    TcpConnection* c = Tcp(regs.BX);
    if (c == nullptr || regs.EsDi == nullptr) {
        regs.SetDL(drBadHandle);
        return;
    }
    const std::size_t len = std::min<std::size_t>(regs.CX, MaxWriteBytes);
    const std::span<const char> text(static_cast<const char*>(regs.EsDi), len);
    if ((regs.AL() & WriteQueued) == 0) {
        c->WriteLine(text);
        regs.SetDL(drOk);
        return;
    }
    // A refused line is not queued at all, so the caller can offer the whole line again later. CX
    // reports the bytes still waiting, capped to fit the register.
    const bool taken = c->QueueLine(text);
    regs.CX = static_cast<std::uint16_t>(std::min<std::size_t>(c->Unsent(), 0xFFFF));
    regs.SetDL(taken ? drOk : drBufferFull);
}

// Sends what the socket takes now, without waiting. If sending fails the queue is emptied, so a CX
// of 0 alone does not prove delivery; the state from TcpStatus tells the two apart.
void SocketDriver::TcpFlush(platform::Registers& regs) {
    TcpConnection* c = Tcp(regs.BX);
    if (c == nullptr) {
        regs.CX = 0;
        regs.SetDL(drBadHandle);
        return;
    }
    c->FlushQueued();
    regs.CX = static_cast<std::uint16_t>(std::min<std::size_t>(c->Unsent(), 0xFFFF));
    regs.SetDL(drOk);
}

// Gives 0 for a handle that is still opening, as for an unknown one.
short SocketDriver::WaitEvents(std::uint16_t handle) const {
    const TcpConnection* c = Tcp(handle);
    return c ? c->WaitEvents() : 0;
}

void SocketDriver::TcpStatus(platform::Registers& regs) {
    TcpConnection* c = Tcp(regs.BX);
    if (c == nullptr) {
        // Even a bad handle gets a readable record, so ES:DI is not left pointing at something
        // else.
        regs.EsDi = &noConnection_;
        regs.AX = 0;
        regs.CX = 0;
        regs.SetDH(csNone);
        regs.SetDL(drBadHandle);
        return;
    }
    // Poll may itself receive from the socket when no input is buffered, so a status call can move
    // the connection on to closed or reset.
    const TcpConnection::Status s = c->Poll();
    // The record lives as long as the connection and is filled once, at connect time.
    regs.EsDi = const_cast<TDriverConnInfo*>(&c->Info());
    regs.AX = s.waiting;
    regs.CX = s.unsent;
    regs.SetDH(s.state);
    regs.SetDL(drOk);
}

void SocketDriver::UdpOpen(platform::Registers& regs) {
    UdpEndpoint::Opened opened = UdpEndpoint::Open(AddressFromRegisters(regs), regs.CX, regs.BX);
    // BX brought in an argument, so it is overwritten only after the open has used it; NoHandle
    // stands if the open fails.
    regs.BX = NoHandle;
    if (!opened.endpoint) {
        regs.SetDL(opened.result);
        return;
    }
    regs.BX = Allocate(Slot{nullptr, std::move(opened.endpoint), nullptr});
    regs.SetDL(regs.BX == NoHandle ? drFailed : drOk);
}

void SocketDriver::UdpReceive(platform::Registers& regs) {
    UdpEndpoint* u = Udp(regs.BX);
    // Cleared before any check, so a failed call does not leave old values in these registers. BP
    // and SI stay 0 on success as well.
    regs.AX = 0;
    regs.BP = 0;
    regs.SI = 0;
    if (u == nullptr || (regs.EsDi == nullptr && regs.CX > 0)) {
        regs.SetDL(drBadHandle);
        return;
    }
    const std::span<std::uint8_t> into(static_cast<std::uint8_t*>(regs.EsDi), regs.CX);
    const UdpEndpoint::Received r = u->Receive(into, TicksToMs(regs.DX));
    regs.AX = static_cast<std::uint16_t>(r.count);
    regs.SetDL(r.result);
}

void SocketDriver::UdpSend(platform::Registers& regs) {
    UdpEndpoint* u = Udp(regs.BX);
    // A null pointer is accepted only with CX = 0, where it makes an empty span.
    if (u == nullptr || (regs.EsDi == nullptr && regs.CX > 0)) {
        regs.SetDL(drBadHandle);
        return;
    }
    const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(regs.EsDi), regs.CX);
    regs.SetDL(u->Send(data));
}

} // namespace net
