// IPv6 from the host text to the connection: bracketed literals, the hosts file, AAAA answers
// of our own resolver, the order of the attempts and connections to IPv6 addresses.
#include "ResolverFixture.h"

#include "net/AddressOrder.h"
#include "net/ConnectRace.h"
#include "net/DnsMessage.h"
#include "net/HostPort.h"
#include "net/HostsFile.h"
#include "net/SocketAddress.h"
#include "net/Waiting.h"
#include "platform/Clock.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace net;
using nettest::Bytes;
using nettest::Message;

namespace {

// Dereferences the parse result unchecked, so pass it only text that is known to be an address.
HostAddress V6(const char* text) {
    return *HostAddress::Parse(text);
}
HostAddress V4(const IpAddress& a) {
    return HostAddress::V4(a);
}

// A TCP listener on [::1] (or 127.0.0.1) with a port of the kernel's choice; with a backlog of
// 0 and one connection left unaccepted, the next connect to it hangs, as to a host whose
// packets are dropped.
class Listener6 {
public:
    explicit Listener6(bool v6, int backlog = 8) {
        fd_ = FileDescriptor(::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const HostAddress at = v6 ? V6("::1") : V4({127, 0, 0, 1});
        const AnySockAddr sa = ToSockAddr(at, 0);
        if (::bind(fd_.Get(), sa.Get(), sa.length) != 0 || ::listen(fd_.Get(), backlog) != 0) {
            // An invalid descriptor is how the failure shows: Valid() is false and the port stays
            // 0. HasIpv6Loopback relies on it.
            fd_.Reset();
            return;
        }
        sockaddr_storage bound{};
        socklen_t len = sizeof bound;
        ::getsockname(fd_.Get(), reinterpret_cast<sockaddr*>(&bound), &len);
        // Port 0 was asked for, so the real port has to be read back. The port field sits at the
        // same place in sockaddr_in and sockaddr_in6, so this reads it for both families.
        port_ = ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
    }
    bool Valid() const { return fd_.Valid(); }
    std::uint16_t Port() const { return port_; }
    // Fills the queue of a listener made with backlog 0.
    void Fill(bool v6) {
        // Nobody accepts this connection, so it goes on taking the one place that a backlog of 0
        // leaves on Linux. It is a member so that it stays open as long as the listener object.
        filler_ = FileDescriptor(::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const AnySockAddr sa = ToSockAddr(v6 ? V6("::1") : V4({127, 0, 0, 1}), port_);
        ::connect(filler_.Get(), sa.Get(), sa.length);
    }

private:
    FileDescriptor fd_;
    FileDescriptor filler_;
    std::uint16_t port_ = 0;
};

bool HasIpv6Loopback() {
    return Listener6(true).Valid();
}

} // namespace

TEST(HostPortText, SplitsBracketedLiteralsAndHostsAtTheirColon) {
    struct Case {
        const char* text;
        const char* host;
        bool bracketed, hasPort;
        const char* port;
    };
    // Text after the closing bracket counts as a port only behind a colon, so [::1]6667 has none.
    // Without brackets the first colon splits: ::1 gives an empty host and the port text :1, which
    // is why IPv6 needs the brackets. Text with no closing bracket still counts as bracketed.
    const Case cases[] = {
        {"[2001:db8::1]:+6697", "2001:db8::1", true, true, "+6697"},
        {"[::1]:6667", "::1", true, true, "6667"},
        {"[::1]", "::1", true, false, ""},
        {"[::1]6667", "::1", true, false, ""},
        {"[::1", "::1", true, false, ""},
        {"[]:7", "", true, true, "7"},
        {"irc.example:7000", "irc.example", false, true, "7000"},
        {"irc.example", "irc.example", false, false, ""},
        {"::1", "", false, true, ":1"},
        {"", "", false, false, ""},
    };
    for (const Case& c : cases) {
        const HostPort p = SplitHostPort(c.text);
        EXPECT_EQ(p.host, c.host) << c.text;
        EXPECT_EQ(p.bracketed, c.bracketed) << c.text;
        EXPECT_EQ(p.hasPort, c.hasPort) << c.text;
        EXPECT_EQ(p.port, c.port) << c.text;
    }
}

class Ipv6Resolution : public nettest::ResolverFixture {};

TEST_F(Ipv6Resolution, BracketedLiteralsNeedNoLookUpAndOnlyHoldIpv6) {
    struct Case {
        const char* text;
        std::vector<HostAddress> addrs;
        std::uint16_t port;
        bool tls;
        const char* message;
    };
    const std::vector<HostAddress> before = {V4({9, 9, 9, 9})};
    const Case cases[] = {
        {"[2001:db8::1]:+6697", {V6("2001:db8::1")}, 6697, true, ""},
        {"[::1]:6667", {V6("::1")}, 6667, false, ""},
        {"[::1]", {V6("::1")}, 1, false, ""},
        {"[::FFFF:10.1.2.3]:7", {V6("::ffff:10.1.2.3")}, 7, false, ""},
        {"[::1", before, 1, false, "Error - unable to locate ::1: not an IPv6 address\n"},
        {"[chat]:7", before, 7, false, "Error - unable to locate chat: not an IPv6 address\n"},
        {"[10.1.2.3]", before, 1, false,
         "Error - unable to locate 10.1.2.3: not an IPv6 address\n"},
        {"10.1.2.3:8", {V4({10, 1, 2, 3})}, 8, false, ""},
        {"10.1", {V4({10, 1, 9, 9})}, 1, false, ""},
    };
    // Never replies, but keeps what it receives, so a literal wrongly sent out as a name would
    // show up in Queries().
    nettest::DnsTestServer server([](const Bytes&) { return std::optional<Bytes>(); });
    UseDriver(NameServer(server));
    for (const Case& c : cases) {
        const std::size_t seen = console_.Text().size();
        std::vector<HostAddress> addrs = before;
        std::uint16_t port = 1;
        EXPECT_EQ(ResolveServer(c.text, addrs, port), c.tls) << c.text;
        EXPECT_EQ(addrs, c.addrs) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
        // The console collects the output of the whole table; the part after seen belongs to this
        // case.
        EXPECT_EQ(console_.Text().substr(seen), c.message) << c.text;
    }
    EXPECT_TRUE(server.Queries().empty()) << "nothing in brackets is ever a name";
    EXPECT_EQ(HostOfHostPort("[2001:db8::1]:+6697").str(), "2001:db8::1");
    EXPECT_EQ(HostOfHostPort("irc.example.:+6697").str(), "irc.example");
}

TEST_F(Ipv6Resolution, TheHostsFileGivesBothFamiliesInItsOrder) {
    struct Case {
        const char* name;
        std::vector<HostAddress> addrs;
    };
    const Case cases[] = {
        {"dual", {V4({10, 9, 8, 7}), V6("2001:db8::7")}},
        {"DUAL", {V4({10, 9, 8, 7}), V6("2001:db8::7")}},
        {"ip6only", {V6("::1")}},
        {"zoned", {}},
        {"nowhere", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookupHostsFileAll(hosts_.Path(), c.name), c.addrs) << c.name;

    nettest::DnsTestServer server([](const Bytes&) { return std::optional<Bytes>(); });
    UseDriver(NameServer(server));
    std::vector<HostAddress> addrs;
    std::uint16_t port = 6667;
    ResolveServer("ip6only:7000", addrs, port);
    EXPECT_EQ(addrs, (std::vector<HostAddress>{V6("::1")}));
    EXPECT_EQ(port, 7000);
    // The hosts file settles the name, so the silent server is never asked.
    EXPECT_TRUE(server.Queries().empty());
    EXPECT_EQ(console_.Text(), "");
}

namespace {

// Answers A and AAAA queries for the names given, a name error for every other name.
struct Zone {
    std::string name;
    std::vector<IpAddress> a;
    std::vector<Ip6Address> aaaa;
};

// An empty answer and a name error mean different things to the resolver. A known name gets
// 0x8180, success, even with no record of the type asked; an unknown one gets 0x8183, whose low 3
// says the name does not exist. So six.alpha answers an A query with nothing and still invites the
// AAAA query.
std::optional<Bytes> Serve(const std::vector<Zone>& zones, const Bytes& q) {
    for (const Zone& z : zones) {
        if (nettest::QueryName(q) != z.name)
            continue;
        Message m(q, 0x8180);
        if (nettest::TypeOf(q) == DnsTypeA)
            for (const IpAddress& a : z.a)
                m.A("", a);
        if (nettest::TypeOf(q) == DnsTypeAaaa)
            for (const Ip6Address& a : z.aaaa)
                m.Record("", DnsTypeAaaa, 1, Bytes(a.begin(), a.end()));
        return m.Build();
    }
    return Message(q, 0x8183).Build();
}

} // namespace

TEST_F(Ipv6Resolution, AaaaIsAskedAfterAForTheNameThatAnswered) {
    const Ip6Address v6 = V6("2001:db8::5").Bytes();
    const std::vector<Zone> zones = {{"dual.example", {{10, 0, 0, 5}}, {v6}},
                                     {"six.alpha", {}, {v6}}};
    nettest::DnsTestServer server([&](const Bytes& q) { return Serve(zones, q); });
    // The search word makes six into six.alpha. A closing dot marks a name as complete, so
    // dual.example. and none. are asked as they stand, and QueryName shows them without the dot.
    UseDriver(NameServer(server) + "search alpha\n");
    struct Case {
        const char* text;
        std::vector<HostAddress> addrs;
        std::vector<std::pair<std::string, std::uint16_t>> queries;
    };
    const Case cases[] = {
        {"dual.example.",
         {V4({10, 0, 0, 5}), HostAddress::V6(v6)},
         {{"dual.example", DnsTypeA}, {"dual.example", DnsTypeAaaa}}},
        {"six", {HostAddress::V6(v6)}, {{"six.alpha", DnsTypeA}, {"six.alpha", DnsTypeAaaa}}},
        // A name error says the name has nothing at all: no AAAA follows it.
        {"none.", {}, {{"none", DnsTypeA}}},
    };
    std::size_t seen = 0;
    for (const Case& c : cases) {
        std::vector<HostAddress> addrs;
        std::uint16_t port = 6667;
        ResolveServer(c.text, addrs, port);
        EXPECT_EQ(addrs, c.addrs) << c.text;
        const std::vector<Bytes> all = server.Queries();
        std::vector<std::pair<std::string, std::uint16_t>> asked;
        // The server outlives the cases and its list grows, so only queries from seen on belong to
        // this one. Their order is compared too: A first, then AAAA.
        for (std::size_t i = seen; i < all.size(); ++i)
            asked.emplace_back(nettest::QueryName(all[i]), nettest::TypeOf(all[i]));
        EXPECT_EQ(asked, c.queries) << c.text;
        seen = all.size();
    }
    EXPECT_EQ(console_.Text(), "Error - unable to locate none\n");
}

TEST_F(Ipv6Resolution, AaaaAnswersGetTheSameChecks) {
    const Ip6Address good = V6("2001:db8::5").Bytes();
    struct Case {
        const char* what;
        std::function<std::vector<Bytes>(const Bytes&)> aaaa;
        std::vector<HostAddress> addrs;
        const char* message;
    };
    const Bytes goodData(good.begin(), good.end());
    // Sixteen bytes of 6 make up the wrong address, which must not turn up. XOR with 3 always
    // changes the ID, so the first datagram cannot match and the second has to be waited for. The
    // truncated case sets 0x0200, the TC bit, on top of 0x8180 and carries a good address that
    // still must not be used.
    const Case cases[] = {
        {"forged ID first",
         [&](const Bytes& q) {
             return std::vector<Bytes>{
                 Message(q, 0x8180)
                     .Record("", DnsTypeAaaa, 1, Bytes(16, 6))
                     .Id(nettest::IdOf(q) ^ 3)
                     .Build(),
                 Message(q, 0x8180).Record("", DnsTypeAaaa, 1, goodData).Build()};
         },
         {HostAddress::V6(good)},
         ""},
        {"unrelated owner",
         [&](const Bytes& q) {
             return std::vector<Bytes>{
                 Message(q, 0x8180).Record("evil.example", DnsTypeAaaa, 1, Bytes(16, 6)).Build()};
         },
         {},
         "Error - unable to locate six.example\n"},
        {"four bytes",
         [&](const Bytes& q) {
             return std::vector<Bytes>{
                 Message(q, 0x8180).Record("", DnsTypeAaaa, 1, {1, 2, 3, 4}).Build()};
         },
         {},
         "Error - unable to locate six.example: the name server's answer for six.example has an "
         "address of the wrong length\n"},
        {"truncated",
         [&](const Bytes& q) {
             return std::vector<Bytes>{
                 Message(q, 0x8380).Record("", DnsTypeAaaa, 1, goodData).Build()};
         },
         {},
         "Error - unable to locate six.example: the name server's answer for six.example was "
         "truncated\n"},
    };
    for (const Case& c : cases) {
        nettest::DnsTestServer server(
            nettest::DnsTestServer::Replies([&](const Bytes& q, const sockaddr_in&) {
                // The A query succeeds with no record in each case, so the outcome hangs on the
                // AAAA reply alone.
                if (nettest::TypeOf(q) == DnsTypeA)
                    return std::vector<Bytes>{Message(q, 0x8180).Build()};
                return c.aaaa(q);
            }));
        UseDriver(NameServer(server));
        const std::size_t seen = console_.Text().size();
        std::vector<HostAddress> addrs;
        std::uint16_t port = 6667;
        ResolveServer("six.example.", addrs, port);
        EXPECT_EQ(addrs, c.addrs) << c.what;
        EXPECT_EQ(console_.Text().substr(seen), c.message) << c.what;
        DropDriver();
    }
}

TEST(AddressOrder, FamiliesTakeTurnsBeginningWithTheFirst) {
    const HostAddress a = V4({1, 1, 1, 1}), b = V4({2, 2, 2, 2}), c = V4({3, 3, 3, 3});
    const HostAddress x = V6("2001:db8::1"), y = V6("2001:db8::2");
    struct Case {
        std::vector<HostAddress> in, out;
    };
    // With two IPv6 addresses among three IPv4 ones the turns run a, x, b, y, and c follows once
    // IPv6 has run out. The order inside a family stays, and {x, y, a} begins with IPv6 since its
    // first entry does.
    const Case cases[] = {
        {{a, b, c, x, y}, {a, x, b, y, c}},
        {{x, y, a}, {x, a, y}},
        {{a, b}, {a, b}},
        {{y, a, x, b}, {y, a, x, b}},
        {{}, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(AlternateFamilies(k.in), k.out);
}

class Ipv6Connection : public nettest::ResolverFixture {};

TEST_F(Ipv6Connection, AnIpv6ConnectionShowsItsAddressesInFieldsOfItsOwn) {
    if (!HasIpv6Loopback())
        GTEST_SKIP() << "this machine has no IPv6 loopback address";
    Listener6 listener(true);
    UseDriver("");
    TDriverAddressList list = TDriverAddressList::Of({V6("::1")});
    TSocketRec rec;
    ASSERT_TRUE(TcpOpenList(list, 0, listener.Port(), 0, rec));
    EXPECT_EQ(list.Winner, 0);
    EXPECT_EQ(DriverRegs.DsSi, nullptr) << "no later call finds the caller's list";
    TcpStatus(rec);
    EXPECT_EQ(rec.State, StateEstablished);
    // An IPv6 address does not fit the four-byte fields, so those stay zero and the Host fields
    // hold it.
    EXPECT_EQ(rec.RemoteAddr, IpAddress{}) << "the IPv4 field says 0.0.0.0";
    EXPECT_EQ(rec.LocalAddr, IpAddress{});
    EXPECT_EQ(rec.RemoteHost, V6("::1"));
    EXPECT_EQ(rec.LocalHost, V6("::1"));
    EXPECT_EQ(rec.RemotePort, listener.Port());
    EXPECT_NE(rec.LocalPort, 0);
    TcpClose(rec);
}

TEST_F(Ipv6Connection, AFailedAddressHandsOverToTheNextAtOnce) {
    Listener6 good(false);
    std::uint16_t closedPort = 0;
    {
        // Listens just long enough to learn a port and closes it at the end of the block, so a
        // later connect to that port is refused, as long as nothing else has taken it.
        Listener6 gone(false);
        closedPort = gone.Port();
    }
    UseDriver("");
    TDriverAddressList list = TDriverAddressList::Of({V4({0, 0, 0, 0}), V4({127, 0, 0, 1})});
    TSocketRec rec;
    ASSERT_TRUE(TcpOpenList(list, 0, good.Port(), 0, rec));
    EXPECT_EQ(list.Winner, 1);
    EXPECT_EQ(list.Entries[0].Tried, 1);
    EXPECT_EQ(list.Entries[0].Result, drFailed) << "0.0.0.0 names no host and is not dialled";
    TcpClose(rec);

    // The same address twice is tried twice: each entry keeps its own result, and with no winner
    // the record reports the refusal.
    TDriverAddressList refused = TDriverAddressList::Of({V4({127, 0, 0, 1}), V4({127, 0, 0, 1})});
    EXPECT_FALSE(TcpOpenList(refused, 0, closedPort, 0, rec));
    EXPECT_EQ(rec.ResultCode, drRefused);
    EXPECT_EQ(refused.Winner, TDriverAddressList::NoWinner);
    EXPECT_EQ(refused.Entries[1].Tried, 1);
    EXPECT_EQ(refused.Entries[1].Result, drRefused);
}

TEST(ConnectRaceTest, AnAttemptThatHangsIsOvertakenByTheNextAfterItsHeadStart) {
    Listener6 stuck(false, 0);
    stuck.Fill(false);
    // Every attempt dials the same port, so the answering listener takes that port on another
    // loopback address.
    FileDescriptor second(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Without this the bind could fail while an old connection on the port lingers in TIME_WAIT.
    const int one = 1;
    ::setsockopt(second.Get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const AnySockAddr at = ToSockAddr(V4({127, 0, 0, 2}), stuck.Port());
    if (::bind(second.Get(), at.Get(), at.length) != 0 || ::listen(second.Get(), 8) != 0)
        GTEST_SKIP() << "cannot listen on 127.0.0.2 beside 127.0.0.1";
    // The hanging address comes first, so the second can win only by starting while the first is
    // still pending.
    ConnectAttempt attempts[] = {{V4({127, 0, 0, 1})}, {V4({127, 0, 0, 2})}};
    // Five seconds: without the head start the hanging attempt would use them all up.
    const RaceOutcome r =
        RaceConnect(attempts, stuck.Port(), 0, platform::clock().MonotonicMs() + 5000);
    ASSERT_TRUE(r.winner.has_value());
    EXPECT_EQ(*r.winner, 1u);
    EXPECT_TRUE(r.socket.Valid());
    // The loser was neither refused nor timed out: it was still connecting when the second one
    // won.
    EXPECT_EQ(attempts[0].result, drAbandoned);
    EXPECT_EQ(attempts[1].result, drOk);
}
