/*
 * Exercises the socket driver over real loopback connections. The fixture installs a driver into
 * an interrupt vector and lets FindTcpDriver discover it; the Tcp and Udp calls then reach it
 * through that vector, with TSocketRec carrying handle, ports, state and result code from call to
 * call. The far end is a plain socket that the tests read and write directly, so they choose how
 * lines are split and when the peer closes. The vector table, TcpDriverInt and DriverInfo are
 * program-wide, so Install has to come before the search, and the search before the other calls.
 */
#include "TestSupport.h"

#include "net/SocketDriver.h"
#include "net/TcpDriver.h"
#include "platform/VectorTable.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <vector>

using namespace net;

namespace {

constexpr IpAddress Loopback = {127, 0, 0, 1};

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Members are destroyed in reverse order and before the bases, so the driver goes first, while the
// listener, the resolver file and the program state are still there.
class SocketDriverTest : public ::testing::Test, protected support::CleanProgramState {
protected:
    SocketDriverTest() : resolvConf_("nameserver 127.0.0.9\nsearch alpha beta\n") {}

    void SetUp() override {
        // The driver reads the fixture's own resolver file, so the results do not depend on how
        // the host is set up. An ASSERT that fails here makes gtest skip the test body.
        driver_ = std::make_unique<SocketDriver>(resolvConf_.Path());
        ASSERT_TRUE(driver_->Install());
        ASSERT_TRUE(FindTcpDriver());
    }

    // Opens a connection from the driver to the listener and returns the accepted peer.
    FileDescriptor Connect(TSocketRec& rec) {
        // This is EXPECT because ASSERT only works in functions that return void. The open can
        // finish before Accept is called, since the kernel completes the handshake for a listening
        // socket by itself. Callers check Valid() when they depend on the peer.
        EXPECT_TRUE(TcpOpen(Loopback, 0, listener_.Port(), 0, rec));
        return listener_.Accept();
    }

    // Polls the status until data is waiting; false if none came within two seconds.
    static bool AwaitData(TSocketRec& rec) {
        // 400 tries 5 ms apart make up the two seconds. The last status stays in rec, so a caller
        // can look at rec.Waiting right after.
        for (int i = 0; i < 400; ++i) {
            if (TcpDataWaiting(rec))
                return true;
            Pause(5);
        }
        return false;
    }

    // The three results of one TcpRead: the text, whether the line ended within it, and the return
    // value.
    struct Line {
        std::string text;
        bool complete;
        bool ok;
    };
    static Line Read(TSocketRec& rec, std::uint8_t most = 255, std::uint16_t seconds = 5) {
        base::String text;
        bool complete = false;
        // The call needs a statement of its own: braced initialisers run left to right, so inside
        // the return the text would be copied before the read had filled it.
        const bool ok = TcpRead(text, most, seconds, complete, rec);
        return {text.str(), complete, ok};
    }

    nettest::TempFile resolvConf_;
    nettest::Listener listener_;
    std::unique_ptr<SocketDriver> driver_;
};

} // namespace

TEST_F(SocketDriverTest, IdentifyGivesTheResolverConfiguration) {
    EXPECT_EQ(TcpDriverInt, *driver_->Vector());
    ASSERT_NE(DriverInfo, nullptr);
    EXPECT_EQ(DriverInfo->NameServer(), (IpAddress{127, 0, 0, 9}));
    EXPECT_EQ(DriverInfo->Domains().view(), "alpha beta");
}

TEST_F(SocketDriverTest, InstallsIntoTheLowestFreeVectorAndLeavesOnDestruction) {
    // An empty resolver file does not stop a driver from installing.
    nettest::TempFile conf("");
    SocketDriver second(conf.Path());
    ASSERT_TRUE(second.Install());
    EXPECT_EQ(*second.Vector(), *driver_->Vector() + 1);
    EXPECT_EQ(platform::Vectors().Get(*second.Vector()), &second);
    // The number is copied out first because reset() destroys the driver that holds it.
    const std::uint8_t v = *driver_->Vector();
    driver_.reset();
    EXPECT_EQ(platform::Vectors().Get(v), nullptr);
}

// Makes every later socket(AF_INET, ...) of this process fail as on a host without IPv4.
bool ForbidIpv4Sockets() {
    // Jump offsets count from the next instruction. A call other than socket skips 3 from the
    // second instruction and lands on the final ALLOW; a family other than AF_INET skips 1 and
    // lands there too. Adding or removing an instruction means recounting both. The low bits of
    // the ERRNO action carry the errno that the caller sees.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_INET, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAFNOSUPPORT),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // The kernel lets an unprivileged process install a filter only after no_new_privs is set, so
    // the order matters. A filter cannot be taken off again, which is why this may only run in a
    // child process.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Runs in a child process, where IPv4 sockets cannot be made.
int InstallWithoutIpv4() {
    // With the table emptied first, a handler found after Install can only have come from that
    // Install.
    platform::Vectors().Clear();
    // The exit codes tell the outcomes apart: 2 means the filter could not be set up, 1 that the
    // driver behaved wrongly, 0 that it refused and left the table empty.
    if (!ForbidIpv4Sockets())
        return 2;
    SocketDriver driver("/nonexistent");
    const bool installed = driver.Install();
    bool anyVector = false;
    // Covers the whole range that FindTcpDriver searches, 0x60 to 0x7F inclusive.
    for (unsigned n = 0x60; n <= 0x7F; ++n)
        anyVector = anyVector || platform::Vectors().Get(static_cast<std::uint8_t>(n)) != nullptr;
    return !installed && !anyVector ? 0 : 1;
}

TEST(SocketDriverInstall, RefusesWhenTheHostCannotMakeSockets) {
    // The threadsafe style runs the test binary afresh for the child instead of only forking, so
    // threads of the parent do not matter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit ends the child at once, without static destructors or exit handlers, and hands the
    // result over as the exit status.
    EXPECT_EXIT(std::_Exit(InstallWithoutIpv4()), ::testing::ExitedWithCode(0), "");
}

TEST_F(SocketDriverTest, OpenReportsPortsAndTheDescriptorForPoll) {
    TSocketRec rec;
    FileDescriptor peer = Connect(rec);
    ASSERT_TRUE(peer.Valid());
    EXPECT_NE(rec.Handle, NoHandle);
    EXPECT_NE(rec.LocalPort, 0);
    EXPECT_EQ(rec.RemotePort, listener_.Port());

    // Up to here the ports came from the open. The status call fills the record again, now with
    // both addresses, the state and the waiting count.
    TcpStatus(rec);
    EXPECT_EQ(rec.ResultCode, 0);
    EXPECT_EQ(rec.State, StateEstablished);
    EXPECT_EQ(rec.Waiting, 0);
    EXPECT_EQ(rec.RemoteAddr, Loopback);
    EXPECT_EQ(rec.RemotePort, listener_.Port());
    EXPECT_EQ(rec.LocalAddr, Loopback);

    const int fd = driver_->Descriptor(rec.Handle);
    ASSERT_GE(fd, 0);
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    // Asking the kernel for the port shows that the descriptor belongs to this very connection.
    // The port comes in network order, hence ntohs.
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len), 0);
    EXPECT_EQ(ntohs(sa.sin_port), rec.LocalPort);
    // A handle that was not given out yields -1, the same as a closed one below.
    EXPECT_EQ(driver_->Descriptor(rec.Handle + 100), -1);

    TcpClose(rec);
    EXPECT_EQ(rec.ResultCode, 0);
    EXPECT_EQ(driver_->Descriptor(rec.Handle), -1);
    char byte;
    // recv blocks until the close arrives, then returns 0, the end of the stream.
    EXPECT_EQ(::recv(peer.Get(), &byte, 1, 0), 0) << "the peer sees the close";
}

TEST_F(SocketDriverTest, StatusOfAHandleThatIsNotOpenStillPointsAtARecord) {
    TSocketRec rec;
    rec.Handle = 4321;
    // A port of 1 is planted so that the 0 expected below proves a record was read. Without a
    // record, TcpStatus would leave the port as it was.
    rec.RemotePort = 1;
    TcpStatus(rec);
    EXPECT_NE(rec.ResultCode, 0);
    EXPECT_NE(rec.State, StateEstablished);
    EXPECT_EQ(rec.RemotePort, 0);
    EXPECT_FALSE(TcpAlive(rec));
}

TEST_F(SocketDriverTest, RefusedConnect) {
    // A bound socket that does not listen holds the port, and the kernel refuses connects.
    FileDescriptor holder(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still zero, so the kernel picks a free port; getsockname then reports which one.
    ASSERT_EQ(::bind(holder.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    ::getsockname(holder.Get(), reinterpret_cast<sockaddr*>(&sa), &len);

    TSocketRec rec;
    EXPECT_FALSE(TcpOpen(Loopback, 0, ntohs(sa.sin_port), 0, rec));
    EXPECT_EQ(rec.ResultCode, drRefused);
    // A failed open leaves no handle behind, so the caller has nothing to close.
    EXPECT_EQ(rec.Handle, NoHandle);
}

TEST_F(SocketDriverTest, TheUnspecifiedAddressReachesNoServer) {
    // A host that was never resolved leaves 0.0.0.0, which the kernel would take as this
    // machine and connect to the listener.
    TSocketRec rec;
    EXPECT_FALSE(TcpOpen(IpAddress{}, 0, listener_.Port(), 0, rec));
    EXPECT_EQ(rec.ResultCode, drFailed);
    EXPECT_EQ(rec.Handle, NoHandle);
}

TEST_F(SocketDriverTest, ConnectTimesOutAgainstAFullBacklog) {
    nettest::FullListener full;

    // The registers are filled by hand because TcpOpen passes its own time-out of 546 ticks, about
    // 30 seconds. Here AH is 0x10, the open, and DX holds the shorter time.
    platform::Registers regs;
    regs.AX = 0x1000;
    regs.CX = full.Port();
    regs.DX = 9; // about half a second
    AddressToRegisters(Loopback, regs);
    platform::Vectors().Call(TcpDriverInt, regs);
    EXPECT_EQ(regs.DL(), drTimedOut);
    EXPECT_EQ(regs.BX, NoHandle);
}

TEST_F(SocketDriverTest, LineEndsAndSegments) {
    TSocketRec rec;
    FileDescriptor peer = Connect(rec);
    ASSERT_TRUE(peer.Valid());
    // One line in several segments, its CR and LF apart, then LF alone and a lone CR.
    for (const char* part : {"PRIV", "MSG #a", " :hi\r"}) {
        nettest::SendAll(peer.Get(), part);
        Pause(20);
    }
    // The leading LF belongs to the CR sent just before, so together they end one line. After it,
    // "second" ends in LF alone, "third" in CR alone and "fourth" in both, which makes four lines
    // and no empty one.
    nettest::SendAll(peer.Get(), "\nsecond\nthird\rfourth\r\n");
    for (const char* expected : {"PRIVMSG #a :hi", "second", "third", "fourth"}) {
        const Line l = Read(rec);
        EXPECT_EQ(l.text, expected);
        EXPECT_TRUE(l.complete);
        EXPECT_TRUE(l.ok);
    }
    TcpStatus(rec);
    EXPECT_EQ(rec.Waiting, 0) << "no empty line is left over from a split CR LF";
}

TEST_F(SocketDriverTest, LongLineIsReadInPieces) {
    TSocketRec rec;
    FileDescriptor peer = Connect(rec);
    // The long line has 600 characters. The first read takes 255 and leaves 45 a and 300 b; the
    // second takes 45 + 210 = 255 and leaves 90 b. The third may take 100, so it reaches the line
    // end and is complete. Only then does "end" follow.
    nettest::SendAll(peer.Get(), std::string(300, 'a') + std::string(300, 'b') + "\r\nend\r\n");
    const Line first = Read(rec);
    EXPECT_EQ(first.text, std::string(255, 'a'));
    EXPECT_FALSE(first.complete);
    const Line second = Read(rec);
    EXPECT_EQ(second.text, std::string(45, 'a') + std::string(210, 'b'));
    EXPECT_FALSE(second.complete);
    const Line third = Read(rec, 100);
    EXPECT_EQ(third.text, std::string(90, 'b'));
    EXPECT_TRUE(third.complete);
    EXPECT_EQ(Read(rec).text, "end");
}

TEST_F(SocketDriverTest, WaitingCountsOnlyWholeLines) {
    TSocketRec rec;
    FileDescriptor peer = Connect(rec);
    nettest::SendAll(peer.Get(), "abc\r\nPRIV");
    ASSERT_TRUE(AwaitData(rec));
    // "abc" and its CR LF make 5. The 4 bytes of "PRIV" have arrived too but are left out until
    // their line ends.
    EXPECT_EQ(rec.Waiting, 5);
    EXPECT_EQ(Read(rec).text, "abc");
    EXPECT_FALSE(TcpDataWaiting(rec)) << "half a line is not waiting";
    EXPECT_TRUE(TcpAlive(rec));
    nettest::SendAll(peer.Get(), "MSG x :y\r\n");
    ASSERT_TRUE(AwaitData(rec));
    const Line l = Read(rec);
    EXPECT_EQ(l.text, "PRIVMSG x :y");
    EXPECT_TRUE(l.complete);
}

TEST_F(SocketDriverTest, StatusTrustsAQuietPollUntilAPollSeesTheSocketReadable) {
    TSocketRec rec;
    FileDescriptor peer = Connect(rec);
    // Tells the driver that a poll found nothing to read on this socket, so the status calls below
    // answer without looking at it.
    driver_->NoteReadable(rec.Handle, false);
    nettest::SendAll(peer.Get(), "one\r\ntwo\r\n");
    // Gives the bytes ample time to reach the socket, so the false that follows comes from the
    // note and not from a slow delivery.
    Pause(50);
    EXPECT_FALSE(TcpDataWaiting(rec)) << "status asked the socket after a quiet poll";
    driver_->NoteReadable(rec.Handle, true);
    ASSERT_TRUE(AwaitData(rec));

    // Lines already received stay waiting whatever a poll says, and a read still takes what
    // the socket holds.
    driver_->NoteReadable(rec.Handle, false);
    EXPECT_EQ(Read(rec).text, "one");
    EXPECT_TRUE(TcpDataWaiting(rec));
    EXPECT_EQ(Read(rec).text, "two");
    // The last note still says quiet, and this line is sent after it, so the read has to go to the
    // socket itself.
    nettest::SendAll(peer.Get(), "three\r\n");
    EXPECT_EQ(Read(rec).text, "three");
}

TEST_F(SocketDriverTest, PeerCloseLeavesUnreadLinesReadable) {
    TSocketRec rec;
    FileDescriptor peer = Connect(rec);
    nettest::SendAll(peer.Get(), "one\r\ntwo\r\nlast without end");
    peer.Reset();
    ASSERT_TRUE(AwaitData(rec));
    // AwaitData can return before the close is noticed, because two whole lines are enough for it.
    // This loop allows up to another second for the state to change; until then Waiting would
    // leave out the unfinished last line.
    for (int i = 0; i < 200 && rec.State == StateEstablished; ++i) {
        Pause(5);
        TcpStatus(rec);
    }
    EXPECT_NE(rec.State, StateEstablished);
    // 5 for "one" with its CR LF, 5 for "two", and 16 for the text without an end.
    EXPECT_EQ(rec.Waiting, 26) << "after the close every byte counts, the last line too";
    // A closed connection counts as alive while bytes are left to read. Once the last read has
    // emptied it, TcpAlive turns false.
    EXPECT_TRUE(TcpAlive(rec));
    EXPECT_EQ(Read(rec).text, "one");
    EXPECT_EQ(Read(rec).text, "two");
    const Line last = Read(rec);
    EXPECT_EQ(last.text, "last without end");
    // No line end arrived, but none can follow after the close, so the piece is reported as
    // complete.
    EXPECT_TRUE(last.complete);
    EXPECT_TRUE(last.ok);
    EXPECT_FALSE(TcpAlive(rec));
    const Line after = Read(rec);
    EXPECT_EQ(after.text, "");
    EXPECT_TRUE(after.complete) << "a read on a closed connection never asks to read on";
    EXPECT_FALSE(after.ok);
}

TEST_F(SocketDriverTest, ReadTimesOut) {
    TSocketRec rec;
    FileDescriptor peer = Connect(rec);
    // A partial line is delivered when time is up; a read that got nothing fails and ends.
    nettest::SendAll(peer.Get(), "stalled");
    const Line partial = Read(rec, 255, 1);
    EXPECT_EQ(partial.text, "stalled");
    EXPECT_FALSE(partial.complete);
    EXPECT_TRUE(partial.ok);
    // Nothing is left to deliver. The read fails yet reports complete, so a caller that loops
    // until a line is complete stops. The connection itself stays open.
    const Line none = Read(rec, 255, 1);
    EXPECT_EQ(none.text, "");
    EXPECT_TRUE(none.complete);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(rec.ResultCode, drTimedOut);
    EXPECT_TRUE(TcpAlive(rec));
}

TEST_F(SocketDriverTest, WriteAddsTheLineEnd) {
    TSocketRec rec;
    FileDescriptor peer = Connect(rec);
    TcpWrite("NICK zed", true, false, rec);
    // An empty text still sends its line end, so the total is 8 + 2 + 2 = 12 bytes.
    TcpWrite("", true, false, rec);
    std::string got;
    char buf[64];
    // TCP keeps no message borders, so the two writes may arrive in one piece or in several.
    while (got.size() < 12) {
        const ssize_t n = ::recv(peer.Get(), buf, sizeof buf, 0);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, "NICK zed\r\n\r\n");
}

// A line may be as long as a server takes (510 bytes and the line end), written at once or
// queued; a longer one is cut there.
TEST_F(SocketDriverTest, LinesUpTo510BytesGoOutWholeWrittenOrQueued) {
    TSocketRec rec;
    FileDescriptor peer = Connect(rec);
    // The lengths sit around the limits: 400 is beyond a single 255-byte piece, 510 is exactly the
    // longest line, and 600 is over it. A cut line keeps its CR LF, so it takes 512 bytes on the
    // wire.
    const std::string a(400, 'a'), b(510, 'b'), c(600, 'c');
    TcpWrite(a, true, false, rec);
    ASSERT_TRUE(TcpWriteQueued(b, rec));
    ASSERT_TRUE(TcpWriteQueued(c, rec));
    // Written directly behind two queued lines, this one must still come out last.
    TcpWrite(c, true, false, rec);
    const std::string expected =
        a + "\r\n" + b + "\r\n" + c.substr(0, 510) + "\r\n" + c.substr(0, 510) + "\r\n";
    std::string got;
    char buf[4096];
    while (got.size() < expected.size()) {
        const ssize_t n = ::recv(peer.Get(), buf, sizeof buf, 0);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, expected);
}

TEST_F(SocketDriverTest, LargeWriteToASlowReaderArrivesWholeAndInOrder) {
    TSocketRec rec;
    FileDescriptor peer = Connect(rec);
    ASSERT_TRUE(peer.Valid());
    // Each line is 255 characters and CR LF, 257 bytes, so about 10 MiB make 40800 lines.
    constexpr int Lines = 10 * 1024 * 1024 / 257;
    auto lineOf = [](int i) {
        std::string s = std::to_string(i);
        // The number makes each line unique and the fill letter changes from one line to the next,
        // so a lost, doubled or swapped line shows up in the comparison.
        s.resize(255, static_cast<char>('a' + i % 26));
        return s;
    };
    // Written by the reader thread alone and looked at here only after join(), so it needs no
    // lock.
    std::string received;
    std::thread reader([&] {
        Pause(200); // let the socket buffers fill first
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(peer.Get(), buf, sizeof buf, 0);
            if (n <= 0)
                return;
            received.append(buf, static_cast<std::size_t>(n));
            // Pauses whenever the total has just passed a multiple of 256 KiB. One recv adds at
            // most the buffer's size, so no multiple is jumped over.
            if (received.size() % (256 * 1024) < sizeof buf)
                Pause(1);
        }
    });
    for (int i = 0; i < Lines; ++i)
        TcpWrite(base::String(std::string_view(lineOf(i))), true, false, rec);
    TcpStatus(rec);
    // This has to be EXPECT: returning before join() would destroy a running thread object, which
    // ends the program.
    EXPECT_EQ(rec.State, StateEstablished);
    // The close must come before join(), since the reader stops only when recv reports the end.
    // Bytes still on their way at this point have to arrive as well, as the size check shows.
    TcpClose(rec);
    reader.join();

    ASSERT_EQ(received.size(), static_cast<std::size_t>(Lines) * 257);
    for (int i = 0; i < Lines; ++i) {
        const std::string_view got(received.data() + static_cast<std::size_t>(i) * 257, 257);
        if (got != lineOf(i) + "\r\n") {
            ADD_FAILURE() << "line " << i << " differs";
            // One failure is enough; a shift in the stream would make every later line differ too.
            break;
        }
    }
}

TEST_F(SocketDriverTest, UdpExchangeAndTimeOut) {
    FileDescriptor peer(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(peer.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    ::getsockname(peer.Get(), reinterpret_cast<sockaddr*>(&sa), &len);

    TSocketRec rec;
    ASSERT_TRUE(UdpOpen(Loopback, 0, ntohs(sa.sin_port), rec));
    const std::uint8_t ping[] = {'p', 'i', 'n', 'g'};
    ASSERT_TRUE(UdpSend(ping, 4, 0, 0, rec));

    char got[16];
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    // The sender's address is kept in from, and the reply goes there, so the driver's local port
    // need not be known.
    const ssize_t n =
        ::recvfrom(peer.Get(), got, sizeof got, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(got, 4), "ping");
    ASSERT_EQ(
        ::sendto(peer.Get(), "pong-and-more", 13, 0, reinterpret_cast<sockaddr*>(&from), fromLen),
        13);

    std::uint8_t buffer[8] = {};
    std::uint16_t length = 0, e1 = 0, e2 = 0;
    ASSERT_TRUE(UdpReceive(buffer, 4, 5, length, e1, e2, rec));
    EXPECT_EQ(length, 4) << "a datagram is cut to the most asked for";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "pong");
    // The fifth byte is untouched: the driver wrote no more than the 4 asked for, though the
    // buffer holds 8.
    EXPECT_EQ(buffer[4], 0);

    // This receive finds nothing, so the 9 bytes cut from the first datagram were dropped and not
    // kept for later.
    EXPECT_FALSE(UdpReceive(buffer, 8, 1, length, e1, e2, rec));
    EXPECT_EQ(rec.ResultCode, drTimedOut);
    EXPECT_EQ(length, 0);

    UdpClose(rec);
    EXPECT_EQ(rec.ResultCode, 0);
    UdpClose(rec);
    EXPECT_NE(rec.ResultCode, 0) << "a handle is released once";
}
