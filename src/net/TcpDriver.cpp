/*
 * Wraps a driver reached through a software interrupt vector in typed TCP and UDP calls.
 * FindTcpDriver must succeed first, since it sets the vector number that the other calls use. A
 * wrapper loads the shared DriverRegs, calls the driver and copies what came back into the
 * caller's records, where TSocketRec carries the handle from one call to the next. One register
 * set serves every call, so results must be taken before the next call and two calls must not
 * overlap.
 */
#include "net/TcpDriver.h"

#include "net/DriverResult.h"
#include "platform/Console.h"
#include "platform/TickRates.h"
#include "platform/VectorTable.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace net {

bool TcpDriverFound = false;
std::uint8_t TcpDriverInt = 0;
const TDriverInfo* DriverInfo = nullptr;
TDriverRegs DriverRegs;

namespace {

constexpr std::string_view Signature = "TCP_DRVR";
constexpr std::size_t SignatureOffset = 3;

bool CarriesSignature(const platform::InterruptHandler& handler) {
    const std::span<const std::uint8_t> entry = handler.EntryBytes();
    // The signature is 8 characters after 3 skipped bytes, so the handler must show at least 11; a
    // shorter one would make the comparison read past its end.
    if (entry.size() < SignatureOffset + Signature.size())
        return false;
    return std::equal(Signature.begin(), Signature.end(), entry.begin() + SignatureOffset);
}

void CallDriver() {
    platform::Vectors().Call(TcpDriverInt, DriverRegs);
}

void SetFunction(std::uint8_t function, std::uint8_t al) {
    DriverRegs.SetAH(function);
    DriverRegs.SetAL(al);
}

} // namespace

void ResetTcpDriverState() {
    TcpDriverFound = false;
    TcpDriverInt = 0;
    DriverInfo = nullptr;
    DriverRegs = TDriverRegs{};
}

std::uint16_t SecondsToTicks(std::uint16_t seconds) {
    // The tick count is worked out in 32 bits because it can pass the register's range: 3601
    // seconds is 65538 ticks, which a plain cast would turn into a 2-tick wait. The cap makes it
    // 65535.
    const std::uint32_t ticks = platform::SecondsToDriverTicks(seconds);
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(ticks, 0xFFFF));
}

void AddressToRegisters(const IpAddress& addr, TDriverRegs& regs) {
    // The earlier octet of a pair goes into the low byte: octets 1, 2, 3, 4 give DI 0x0201 and SI
    // 0x0403.
    regs.DI = static_cast<std::uint16_t>(addr[0] | (addr[1] << 8));
    regs.SI = static_cast<std::uint16_t>(addr[2] | (addr[3] << 8));
}

// Takes the first vector in the range whose handler carries the signature and also answers the
// identify call with AL 0. One that fails either test is passed over and the search goes on.
bool FindTcpDriver() {
    TcpDriverFound = false;
    for (unsigned n = FirstDriverVector; n <= LastDriverVector && !TcpDriverFound; ++n) {
        const platform::InterruptHandler* handler =
            platform::Vectors().Get(static_cast<std::uint8_t>(n));
        if (handler == nullptr || !CarriesSignature(*handler))
            continue;
        // Set before the call because CallDriver reads it. A failed search can leave the last
        // vector tried here, so TcpDriverFound is the one to test.
        TcpDriverInt = static_cast<std::uint8_t>(n);
        // AH 0 is the identify function. AL starts at 0xFF so that a handler which leaves the
        // registers alone is not mistaken for one that answered 0.
        DriverRegs.AX = 0x00FF;
        DriverRegs.EsDi = nullptr;
        CallDriver();
        if (DriverRegs.AL() == 0) {
            DriverInfo = static_cast<const TDriverInfo*>(DriverRegs.EsDi);
            TcpDriverFound = true;
        }
    }
    if (!TcpDriverFound)
        platform::console().WriteLine("Error - TCP not loaded");
    return TcpDriverFound;
}

namespace {

// Every open is called with the ports and the open time-out in ticks.
void SetOpenRegisters(std::uint8_t options, std::uint16_t localPort, std::uint16_t remotePort) {
    SetFunction(fnTcpOpen, options);
    DriverRegs.BX = localPort;
    DriverRegs.CX = remotePort;
    DriverRegs.DX = OpenCloseTimeout;
}

// The list lives with the caller: no later call may find it through the registers.
void CallWithList(TDriverAddressList& list) {
    DriverRegs.DsSi = &list;
    CallDriver();
    DriverRegs.DsSi = nullptr;
}

void TakeOpenResult(std::uint16_t remotePort, TSocketRec& rec) {
    rec.ResultCode = DriverRegs.DL();
    rec.Handle = DriverRegs.BX;
    rec.RemotePort = remotePort;
}

// An open run to its end: a handle the driver gave with a failure is closed again.
bool OpenFinished(std::uint16_t remotePort, TSocketRec& rec) {
    TakeOpenResult(remotePort, rec);
    rec.LocalPort = DriverRegs.AX;
    const bool ok = rec.ResultCode == 0;
    if (!ok && rec.Handle != NoHandle)
        TcpClose(rec);
    return ok;
}

// Needs a real handle as well as a zero result, because TcpOpenPoll follows the open by its
// handle. The local port is filled in by that poll.
bool OpenStarted(std::uint16_t remotePort, TSocketRec& rec) {
    TakeOpenResult(remotePort, rec);
    return rec.ResultCode == 0 && rec.Handle != NoHandle;
}

} // namespace

bool TcpOpen(const IpAddress& remote, std::uint16_t localPort, std::uint16_t remotePort,
             std::uint8_t options, TSocketRec& rec) {
    SetOpenRegisters(options, localPort, remotePort);
    AddressToRegisters(remote, DriverRegs);
    CallDriver();
    return OpenFinished(remotePort, rec);
}

bool TcpOpenList(TDriverAddressList& list, std::uint16_t localPort, std::uint16_t remotePort,
                 std::uint8_t options, TSocketRec& rec) {
    SetOpenRegisters(static_cast<std::uint8_t>(options | OpenAddressList), localPort, remotePort);
    CallWithList(list);
    return OpenFinished(remotePort, rec);
}

bool TcpOpenStart(const IpAddress& remote, std::uint16_t localPort, std::uint16_t remotePort,
                  std::uint8_t options, TSocketRec& rec) {
    // The list option is masked out because this form passes its address in DI and SI: options
    // 0x03 become 0x05.
    SetOpenRegisters(static_cast<std::uint8_t>((options | OpenStart) & ~OpenAddressList), localPort,
                     remotePort);
    AddressToRegisters(remote, DriverRegs);
    CallDriver();
    return OpenStarted(remotePort, rec);
}

bool TcpOpenListStart(TDriverAddressList& list, std::uint16_t localPort, std::uint16_t remotePort,
                      std::uint8_t options, TSocketRec& rec) {
    SetOpenRegisters(static_cast<std::uint8_t>(options | OpenStart | OpenAddressList), localPort,
                     remotePort);
    CallWithList(list);
    return OpenStarted(remotePort, rec);
}

OpenProgress TcpOpenPoll(TSocketRec& rec, TDriverAddressList* list) {
    SetFunction(fnTcpOpenPoll, 0);
    DriverRegs.BX = rec.Handle;
    DriverRegs.DsSi = list;
    CallDriver();
    // The list lives with the caller: no later call may find it through the registers.
    DriverRegs.DsSi = nullptr;
    rec.ResultCode = DriverRegs.DL();
    // The driver has already freed the handle of a failed open, so rec forgets it too and no later
    // call can use the stale number.
    if (rec.ResultCode != 0) {
        rec.Handle = NoHandle;
        return OpenProgress::Failed;
    }
    if (DriverRegs.DH() == csOpening)
        return OpenProgress::Opening;
    // AX is taken as the local port only once the open has left csOpening.
    rec.LocalPort = DriverRegs.AX;
    return OpenProgress::Open;
}

void DriverWaits(std::uint16_t handle, TDriverWaits& waits) {
    waits = TDriverWaits{};
    SetFunction(fnWaits, 0);
    DriverRegs.BX = handle;
    DriverRegs.EsDi = &waits;
    CallDriver();
    DriverRegs.EsDi = nullptr;
    // A refused call may leave the record partly filled, so it is blanked again. The count is then
    // held to the size of Fds, so that a loop over Count entries stays inside the array.
    if (DriverRegs.DL() != 0)
        waits = TDriverWaits{};
    waits.Count = static_cast<std::uint8_t>(std::min<std::size_t>(waits.Count, waits.Fds.size()));
}

void TcpClose(TSocketRec& rec) {
    SetFunction(fnTcpClose, 0);
    DriverRegs.BX = rec.Handle;
    DriverRegs.DX = OpenCloseTimeout;
    CallDriver();
    rec.ResultCode = DriverRegs.DL();
}

bool TcpRead(base::String& text, std::uint8_t most, std::uint16_t seconds, bool& lineComplete,
             TSocketRec& rec) {
    SetFunction(fnTcpRead, 2);
    DriverRegs.BX = rec.Handle;
    DriverRegs.CX = most;
    DriverRegs.DX = SecondsToTicks(seconds);
    DriverRegs.EsDi = text.data();
    CallDriver();
    rec.ResultCode = DriverRegs.DL();
    // A driver never delivers more than it was asked for; the cut guards the string anyway.
    text.resize(std::min<std::size_t>(DriverRegs.AL(), most));
    lineComplete = (DriverRegs.DH() & LineCompleteBit) != 0;
    return rec.ResultCode == 0;
}

void TcpWrite(std::string_view text, bool firstOption, bool secondOption, TSocketRec& rec) {
    std::uint8_t al = firstOption ? 6 : 2;
    if (secondOption)
        al = static_cast<std::uint8_t>(al + 8);
    SetFunction(fnTcpWrite, al);
    // The driver is handed a copy of its own, as it was given one when lines were short strings.
    std::string line(text.substr(0, MaxWriteBytes));
    DriverRegs.BX = rec.Handle;
    DriverRegs.CX = static_cast<std::uint16_t>(line.size());
    DriverRegs.DX = 0xFFFF;
    // The pointer stays in ES:DI after line is gone, so a call that reads ES:DI as an output has
    // to clear it first, as TcpStatus does.
    DriverRegs.EsDi = line.data();
    CallDriver();
}

bool TcpWriteQueued(std::string_view text, TSocketRec& rec) {
    SetFunction(fnTcpWrite, static_cast<std::uint8_t>(WriteQueued | 6));
    // The driver is handed a copy of its own, as for TcpWrite.
    std::string line(text.substr(0, MaxWriteBytes));
    DriverRegs.BX = rec.Handle;
    DriverRegs.CX = static_cast<std::uint16_t>(line.size());
    DriverRegs.DX = 0;
    DriverRegs.EsDi = line.data();
    CallDriver();
    rec.ResultCode = DriverRegs.DL();
    // CX took the length in and now gives the unsent total. It is stored on refusal too, so the
    // caller can see how much is still to drain before it tries the line again.
    rec.StatusCx = DriverRegs.CX;
    return rec.ResultCode == 0;
}

void TcpFlush(TSocketRec& rec) {
    SetFunction(fnTcpFlush, 0);
    DriverRegs.BX = rec.Handle;
    CallDriver();
    rec.ResultCode = DriverRegs.DL();
    rec.StatusCx = DriverRegs.CX;
}

void TcpStatus(TSocketRec& rec) {
    SetFunction(fnTcpStatus, 0);
    DriverRegs.BX = rec.Handle;
    // ES:DI is an output here; a pointer left by an earlier call (a text copy long gone) must
    // never be taken for the connection record.
    DriverRegs.EsDi = nullptr;
    CallDriver();
    rec.ResultCode = DriverRegs.DL();
    // Without a record the addresses and ports of an earlier call stay in rec, while the state and
    // counts below are refreshed either way.
    if (const auto* info = static_cast<const TDriverConnInfo*>(DriverRegs.EsDi)) {
        rec.LocalAddr = info->LocalAddr;
        rec.RemoteAddr = info->RemoteAddr;
        rec.LocalPort = TDriverConnInfo::Port(info->LocalPort);
        rec.RemotePort = TDriverConnInfo::Port(info->RemotePort);
        rec.LocalHost = info->Local();
        rec.RemoteHost = info->Remote();
    }
    rec.State = DriverRegs.DH();
    rec.Waiting = DriverRegs.AX;
    rec.StatusCx = DriverRegs.CX;
}

bool TcpAlive(TSocketRec& rec) {
    TcpStatus(rec);
    // Bytes that arrived before the connection ended keep it alive until they are read: a closed
    // state with Waiting at 12 gives true, and false once Waiting is 0.
    return rec.State == StateEstablished || rec.Waiting > 0;
}

bool TcpDataWaiting(TSocketRec& rec) {
    TcpStatus(rec);
    return rec.Waiting > 0;
}

bool UdpOpen(const IpAddress& remote, std::uint16_t localPort, std::uint16_t remotePort,
             TSocketRec& rec) {
    SetFunction(fnUdpOpen, 0);
    DriverRegs.BX = localPort;
    DriverRegs.CX = remotePort;
    AddressToRegisters(remote, DriverRegs);
    CallDriver();
    rec.ResultCode = DriverRegs.DL();
    rec.Handle = DriverRegs.BX;
    return rec.ResultCode == 0;
}

void UdpClose(TSocketRec& rec) {
    SetFunction(fnUdpClose, 0);
    DriverRegs.BX = rec.Handle;
    CallDriver();
    rec.ResultCode = DriverRegs.DL();
}

bool UdpReceive(std::span<std::uint8_t> buffer, std::uint16_t most, std::uint16_t seconds,
                std::uint16_t& length, std::uint16_t& extra1, std::uint16_t& extra2,
                TSocketRec& rec) {
    // With most at 1500 and a buffer of 512 the driver is offered 512. The same figure caps the
    // length it reports, so length stays within the buffer.
    const std::uint16_t room =
        static_cast<std::uint16_t>(std::min<std::size_t>(most, buffer.size()));
    SetFunction(fnUdpReceive, 0);
    DriverRegs.BX = rec.Handle;
    DriverRegs.CX = room;
    DriverRegs.DX = SecondsToTicks(seconds);
    DriverRegs.EsDi = buffer.data();
    CallDriver();
    rec.ResultCode = DriverRegs.DL();
    length = std::min(DriverRegs.AX, room);
    extra1 = DriverRegs.BP;
    extra2 = DriverRegs.SI;
    return rec.ResultCode == 0;
}

bool UdpSend(std::span<const std::uint8_t> data, std::uint16_t length, std::uint16_t extra1,
             std::uint16_t extra2, TSocketRec& rec) {
    SetFunction(fnUdpSend, 0);
    DriverRegs.BX = rec.Handle;
    // Held to the data's real size: a length of 600 with 512 bytes given sends 512.
    DriverRegs.CX = static_cast<std::uint16_t>(std::min<std::size_t>(length, data.size()));
    // The driver only reads through this pointer.
    DriverRegs.EsDi = const_cast<std::uint8_t*>(data.data());
    DriverRegs.BP = extra1;
    DriverRegs.SI = extra2;
    CallDriver();
    rec.ResultCode = DriverRegs.DL();
    return rec.ResultCode == 0;
}

void TcpDriverDone() {}

} // namespace net
