// The name look-up and the TCP open in steps, as the event loop drives them: nothing waits, each
// says what it waits on, and the time-outs are those of the installed clock.

#include "ResolverFixture.h"
#include "TestSupport.h"

#include "net/ServerLookup.h"
#include "net/TcpDriver.h"
#include "platform/TickRates.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

using namespace net;

namespace {

constexpr IpAddress Loopback = {127, 0, 0, 1};

// Time-outs run on the fake clock, which moves only through Advance, while packets travel over
// loopback in real time. A test can thus pass a ten-second time-out at once.
class SteppedOpen : public nettest::ResolverFixture {
protected:
    void Advance(std::int64_t ms) {
        // A tick is about 55 ms, so milliseconds do not convert exactly. The extra tick makes sure
        // that at least ms have gone by.
        clock.ticks += static_cast<std::int32_t>(platform::MsToTicks(ms)) + 1;
    }
    // Turns the driver's waits for one handle into a list ready for ::poll. For a handle that is
    // no longer in use the list is empty.
    static std::vector<pollfd> WaitsOf(std::uint16_t handle, std::int32_t& wakeInMs) {
        TDriverWaits waits;
        DriverWaits(handle, waits);
        wakeInMs = waits.WakeInMs;
        std::vector<pollfd> fds;
        for (std::size_t i = 0; i < waits.Count; ++i)
            fds.push_back({waits.Fds[i].fd, waits.Fds[i].events, 0});
        return fds;
    }
    // Polls the open until it waits for something other than the connect (its TLS handshake),
    // or it is over; real time passes here only for loopback packets.
    OpenProgress PollUntilPastTheConnect(TSocketRec& rec) {
        // At most 500 waits of 10 ms. Waiting for POLLOUT means that the connect is still under
        // way; POLLIN alone means that the handshake is waiting for the peer. The fake clock
        // stands still meanwhile, so the open cannot time out here.
        for (int i = 0; i < 500; ++i) {
            const OpenProgress p = TcpOpenPoll(rec);
            std::int32_t wake = 0;
            std::vector<pollfd> fds = WaitsOf(rec.Handle, wake);
            if (p != OpenProgress::Opening || (fds.size() == 1 && fds[0].events == POLLIN))
                return p;
            ::poll(fds.data(), fds.size(), 10);
        }
        return TcpOpenPoll(rec);
    }

    support::FakeClock clock;
};

TEST_F(SteppedOpen, ASilentNameServerIsGivenUpAfterTenSecondsAndTheNextOneAsked) {
    nettest::DnsTestServer first(
        [](const nettest::Bytes&) { return std::optional<nettest::Bytes>(); });
    nettest::DnsTestServer second(
        [](const nettest::Bytes&) { return std::optional<nettest::Bytes>(); });
    UseDriver(NameServer(first) + NameServer(second));

    TServerLookup lookup(base::String("chat.example."), IpAddress{});
    EXPECT_FALSE(lookup.Step());
    std::vector<pollfd> fds;
    lookup.Wants(fds);
    ASSERT_EQ(fds.size(), 1u) << "the answer is waited for on the query's socket";
    EXPECT_EQ(fds[0].events, POLLIN);
    // WakeMs is a point in time on the clock, unlike WakeInMs of the driver waits, which is a span
    // from now.
    EXPECT_EQ(lookup.WakeMs(), clock.MonotonicMs() + 10'000);
    // Waits in real time until the server has the query, before the fake clock moves on.
    ASSERT_TRUE(first.AwaitQueries(1));

    // Just over nine seconds, extra tick included, is still within the ten. The next Advance takes
    // the total past them.
    Advance(9'000);
    EXPECT_FALSE(lookup.Step());
    EXPECT_TRUE(second.Queries().empty()) << "the first server still has time";
    Advance(1'000);
    EXPECT_FALSE(lookup.Step());
    ASSERT_TRUE(second.AwaitQueries(1)) << "its silence hands the query on";
    EXPECT_EQ(first.Queries().size(), 1u);

    // The second server has used up its time too and there is no third, so the look-up is over.
    // The failure text gives the name without its final dot.
    Advance(10'000);
    EXPECT_TRUE(lookup.Step());
    EXPECT_TRUE(lookup.Addresses().empty());
    EXPECT_EQ(lookup.Failure(), "Error - unable to locate chat.example: no name server answered");
    EXPECT_TRUE(console_.Text().empty()) << "a stepped look-up leaves the telling to its owner";
}

TEST_F(SteppedOpen, AnAnswerEndsTheLookUpAtTheStepAfterItArrives) {
    nettest::DnsTestServer server([](const nettest::Bytes& q) -> std::optional<nettest::Bytes> {
        // Only the plain name gets an answer. The name with the search domain added meets silence.
        if (q.size() > 3 && nettest::QueryName(q) == "chat.example")
            return nettest::Message(q, 0x8180).A("", {192, 0, 2, 7}).Build();
        return std::nullopt;
    });
    UseDriver(NameServer(server) + "search corp.example\n");
    TServerLookup lookup(base::String("chat.example"), IpAddress{});
    // The search domain first: the name server is silent on it.
    EXPECT_FALSE(lookup.Step());
    ASSERT_TRUE(server.AwaitQueries(1));
    // Gives up on the search-domain name, so the following steps ask for the plain one.
    Advance(10'000);
    std::vector<pollfd> fds;
    // Up to four seconds of real time. If the answer fails to come, the address check below
    // reports it.
    for (int i = 0; i < 200 && !lookup.Step(); ++i) {
        fds.clear();
        lookup.Wants(fds);
        ASSERT_EQ(fds.size(), 1u);
        ::poll(fds.data(), fds.size(), 20);
    }
    ASSERT_TRUE(lookup.Failure().empty()) << lookup.Failure();
    ASSERT_EQ(lookup.Addresses(), (std::vector{HostAddress::V4({192, 0, 2, 7})}));
    EXPECT_EQ(nettest::QueryName(server.Queries().front()), "chat.example.corp.example");
}

TEST_F(SteppedOpen, AConnectThatNeverCompletesTimesOutOnTheClockAndFreesTheHandle) {
    nettest::FullListener full;
    UseDriver("");

    TSocketRec rec;
    ASSERT_TRUE(TcpOpenStart(Loopback, 0, full.Port(), 0, rec));
    // Kept aside because rec.Handle becomes NoHandle when the open fails, and the last check asks
    // about the old number.
    const std::uint16_t handle = rec.Handle;
    ASSERT_NE(handle, NoHandle);
    EXPECT_EQ(TcpOpenPoll(rec), OpenProgress::Opening);
    std::int32_t wake = 0;
    const std::vector<pollfd> fds = WaitsOf(rec.Handle, wake);
    ASSERT_EQ(fds.size(), 1u);
    EXPECT_EQ(fds[0].events, POLLOUT) << "a connect under way waits for room to write";
    // The clock has not moved since the start, so the full time-out is left; 1 ms allows for
    // rounding.
    EXPECT_NEAR(wake, platform::TicksToMs(OpenCloseTimeout), 1);

    // A little over 20 seconds leaves the open running, and 10 more end it.
    Advance(20'000);
    EXPECT_EQ(TcpOpenPoll(rec), OpenProgress::Opening);
    Advance(10'000);
    EXPECT_EQ(TcpOpenPoll(rec), OpenProgress::Failed);
    EXPECT_EQ(rec.ResultCode, drTimedOut);
    EXPECT_EQ(rec.Handle, NoHandle);
    TDriverWaits gone;
    DriverWaits(handle, gone);
    EXPECT_EQ(gone.Count, 0) << "the handle is free again";
}

TEST_F(SteppedOpen, ATlsPeerThatStallsMidHandshakeTimesOutWithTheReason) {
    nettest::Listener listener;
    UseDriver("");
    // Names the host for the handshake; the same name appears in the error text at the end.
    driver_->ExpectTlsHost("irc.test");
    TSocketRec rec;
    ASSERT_TRUE(TcpOpenStart(Loopback, 0, listener.Port(), OpenTls, rec));
    const FileDescriptor peer = listener.Accept();
    ASSERT_TRUE(peer.Valid());
    // Connected, the client has sent its hello and waits for an answer that never comes.
    ASSERT_EQ(PollUntilPastTheConnect(rec), OpenProgress::Opening);
    std::int32_t wake = 0;
    const std::vector<pollfd> fds = WaitsOf(rec.Handle, wake);
    ASSERT_EQ(fds.size(), 1u);
    EXPECT_EQ(fds[0].events, POLLIN);
    EXPECT_GT(wake, 0);

    // Advances by the time that the driver itself asked for, so the test holds whatever the
    // handshake's time-out is, and it shows that the wake time is long enough.
    Advance(wake);
    EXPECT_EQ(TcpOpenPoll(rec), OpenProgress::Failed);
    EXPECT_EQ(rec.ResultCode, drTimedOut);
    EXPECT_EQ(driver_->LastOpenError(), "TLS: no handshake with irc.test in time");
}

TEST_F(SteppedOpen, ARefusedConnectEndsTheOpenWithItsResult) {
    UseDriver("");
    std::uint16_t closedPort = 0;
    {
        // The listener claims a port and gives it up at the end of the block, which leaves a port
        // number that nobody listens on.
        nettest::Listener gone;
        closedPort = gone.Port();
    }
    TSocketRec rec;
    // The start succeeds even though the connect is bound to be refused; the refusal shows only in
    // a later poll.
    ASSERT_TRUE(TcpOpenStart(Loopback, 0, closedPort, 0, rec));
    OpenProgress p = OpenProgress::Opening;
    for (int i = 0; i < 500 && p == OpenProgress::Opening; ++i) {
        std::int32_t wake = 0;
        std::vector<pollfd> fds = WaitsOf(rec.Handle, wake);
        ::poll(fds.data(), fds.size(), 10);
        p = TcpOpenPoll(rec);
    }
    EXPECT_EQ(p, OpenProgress::Failed);
    EXPECT_EQ(rec.ResultCode, drRefused);
}

} // namespace
