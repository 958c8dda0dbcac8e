#pragma once

#include "base/ShortString.h"
#include "net/DriverRecords.h"
#include "net/IpAddress.h"
#include "platform/Registers.h"
#include "platform/TickRates.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace net {

using TDriverRegs = platform::Registers;

// What the client keeps for one driver handle.
struct TSocketRec {
    std::uint16_t Handle = 0;
    std::uint8_t ResultCode = 0;
    IpAddress LocalAddr{};
    std::uint16_t LocalPort = 0;
    IpAddress RemoteAddr{};
    std::uint16_t RemotePort = 0;
    std::uint16_t Waiting = 0;
    std::uint8_t State = 0;
    std::uint16_t StatusCx = 0;
    // Our own addition: the addresses in either family, from the status call. An IPv6
    // connection leaves LocalAddr and RemoteAddr at 0.0.0.0.
    HostAddress LocalHost{};
    HostAddress RemoteHost{};
};

// Driver function codes (AH).
enum DriverFunction : std::uint8_t {
    fnIdentify = 0x00,
    fnTcpOpen = 0x10,
    fnTcpClose = 0x11,
    fnTcpRead = 0x12,
    fnTcpWrite = 0x13,
    fnTcpStatus = 0x14,
    // Sends what the socket takes now of the bytes queued by WriteQueued writes; CX returns the
    // bytes still unsent.
    fnTcpFlush = 0x15,
    // How an open started with OpenStart is going (BX the handle, DS:SI its address list if it
    // has one): DH is csOpening while it goes on, csEstablished with AX the local port once it
    // has connected; a failed open gives its result in DL and frees the handle.
    fnTcpOpenPoll = 0x16,
    // What a handle waits for: the TDriverWaits record at ES:DI is filled in.
    fnWaits = 0x17,
    fnUdpOpen = 0x20,
    fnUdpClose = 0x21,
    fnUdpReceive = 0x22,
    fnUdpSend = 0x23,
};

inline constexpr std::uint16_t OpenCloseTimeout = platform::SecondsToDriverTicks(30);
inline constexpr std::uint8_t StateEstablished = 4;
inline constexpr std::uint8_t LineCompleteBit = 0x02;
inline constexpr std::uint16_t NoHandle = 0xFFFF;
inline constexpr std::size_t MaxWriteBytes = 510;
inline constexpr std::uint8_t FirstDriverVector = 0x60;
inline constexpr std::uint8_t LastDriverVector = 0x7F;
// TCP open options (AL): the connection is encrypted with TLS and the server's certificate
// checked. Other bits are ignored.
inline constexpr std::uint8_t OpenTls = 0x01;
// TCP open option (AL): the addresses to try are the TDriverAddressList at DS:SI, not DI and SI.
// The driver starts the attempts in list order, each after the one before has failed or had a
// short head start, keeps the first that connects and writes back how each went.
inline constexpr std::uint8_t OpenAddressList = 0x02;
// TCP open option (AL): the call returns at once with the handle in BX and the open goes on in
// the driver, a step at each TCP open poll; fnWaits tells what it waits for meanwhile.
inline constexpr std::uint8_t OpenStart = 0x04;
// TCP write option (AL): the line joins the driver's send queue and what the socket takes goes
// out at once; the call never waits. DL is drBufferFull when the queue cannot take it, and CX
// returns the bytes still unsent, as TCP status does.
inline constexpr std::uint8_t WriteQueued = 0x10;

// Program-wide module state, set once by FindTcpDriver.
extern bool TcpDriverFound;
extern std::uint8_t TcpDriverInt;
extern const TDriverInfo* DriverInfo;
extern TDriverRegs DriverRegs;

// Puts the module state back to its start-of-run values (tests).
void ResetTcpDriverState();

// Time-outs handed to the driver: round(seconds x 18.2) ticks (TickRates.h), held at 0xFFFF
// above 3600 s.
std::uint16_t SecondsToTicks(std::uint16_t seconds);
// Puts an address into DI (first and second octet) and SI (third and fourth).
void AddressToRegisters(const IpAddress& addr, TDriverRegs& regs);

bool FindTcpDriver();
bool TcpOpen(const IpAddress& remote, std::uint16_t localPort, std::uint16_t remotePort,
             std::uint8_t options, TSocketRec& rec);
// A TCP open with OpenAddressList and the list at DS:SI; the list comes back with the outcome of
// every attempt. Other options are passed on.
bool TcpOpenList(TDriverAddressList& list, std::uint16_t localPort, std::uint16_t remotePort,
                 std::uint8_t options, TSocketRec& rec);
// Starts an open without waiting (OpenStart); false, and no handle, when it could not even be
// started. TcpOpenPoll then follows it.
bool TcpOpenStart(const IpAddress& remote, std::uint16_t localPort, std::uint16_t remotePort,
                  std::uint8_t options, TSocketRec& rec);
// As TcpOpenStart, with the address list; the list must stay until the open is over, when the
// poll writes back how each attempt went.
bool TcpOpenListStart(TDriverAddressList& list, std::uint16_t localPort, std::uint16_t remotePort,
                      std::uint8_t options, TSocketRec& rec);
enum class OpenProgress { Opening, Open, Failed };
// One step of a started open. Failed leaves the result code in rec and the handle freed.
OpenProgress TcpOpenPoll(TSocketRec& rec, TDriverAddressList* list = nullptr);
// What the handle waits for now, and when it wants its next step whatever comes.
void DriverWaits(std::uint16_t handle, TDriverWaits& waits);
void TcpClose(TSocketRec& rec);
bool TcpRead(base::String& text, std::uint8_t most, std::uint16_t seconds, bool& lineComplete,
             TSocketRec& rec);
// Sends one line; the driver adds CR LF. A line is at most MaxWriteBytes long, as servers take
// 512 bytes with the line end; the rest of a longer one is cut.
void TcpWrite(std::string_view text, bool firstOption, bool secondOption, TSocketRec& rec);
// Queues a line without waiting (WriteQueued), cut as TcpWrite cuts it; false when the driver's
// queue is full. rec.StatusCx then holds the bytes still unsent.
bool TcpWriteQueued(std::string_view text, TSocketRec& rec);
// Sends what the socket takes now of the queued bytes; rec.StatusCx holds the bytes still unsent.
void TcpFlush(TSocketRec& rec);
void TcpStatus(TSocketRec& rec);
bool TcpAlive(TSocketRec& rec);
bool TcpDataWaiting(TSocketRec& rec);
bool UdpOpen(const IpAddress& remote, std::uint16_t localPort, std::uint16_t remotePort,
             TSocketRec& rec);
void UdpClose(TSocketRec& rec);
// Accepts at most `most` bytes, and never more than the buffer holds.
bool UdpReceive(std::span<std::uint8_t> buffer, std::uint16_t most, std::uint16_t seconds,
                std::uint16_t& length, std::uint16_t& extra1, std::uint16_t& extra2,
                TSocketRec& rec);
// Sends `length` bytes of the data, and never more than it holds.
bool UdpSend(std::span<const std::uint8_t> data, std::uint16_t length, std::uint16_t extra1,
             std::uint16_t extra2, TSocketRec& rec);
void TcpDriverDone();

} // namespace net
