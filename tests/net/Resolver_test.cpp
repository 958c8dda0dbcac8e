/*
 * Checks name resolution from its text and message parsers up to complete host lookups. The parser
 * tests pass literal text, built messages or temporary files straight to the functions. The lookup
 * tests mostly start a local DNS server with a scripted handler, put its address in a resolver
 * configuration, install a driver that reads it, choose a hosts file and then resolve a name. They
 * judge the result by the address and port written, the console text and the queries the server
 * recorded. Addresses start from a marker value, so a failed lookup can be seen to have written
 * nothing.
 */
#include "DnsTestServer.h"
#include "TestSupport.h"

#include "net/DnsMessage.h"
#include "net/HostsFile.h"
#include "net/IpText.h"
#include "net/Resolver.h"
#include "net/ResolverConfig.h"
#include "net/SocketDriver.h"
#include "net/TcpDriver.h"
#include "platform/VectorTable.h"
#include "support/FakeClock.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace net;
using nettest::Bytes;
using nettest::DnsResponse;

namespace {

constexpr IpAddress Unset = {9, 9, 9, 9};

// Every resolver test starts from a clean program-wide state and leaves one behind.
class ResolverState : public ::testing::Test, protected support::CleanProgramState {
protected:
    // Installs the socket driver with this resolver configuration and finds it.
    void UseDriver(const std::string& resolvConf) {
        // The file has to exist first, since the driver is constructed with its path.
        conf_ = std::make_unique<nettest::TempFile>(resolvConf);
        driver_ = std::make_unique<SocketDriver>(conf_->Path());
        ASSERT_TRUE(driver_->Install());
        ASSERT_TRUE(FindTcpDriver());
    }

    nettest::CapturedConsole console_;
    // Holds a name, an alias, mixed case, a trailing comment and a name with only an IPv6 address,
    // one for each rule that the hosts file tests check.
    nettest::TempFile hosts_{"127.0.0.1 localhost\n10.9.8.7 MyHost myhost.example # lab\n"
                             "::1 ip6only\n"};
    // Members are destroyed in reverse order, so the driver goes before the configuration file it
    // was given.
    std::unique_ptr<nettest::TempFile> conf_;
    std::unique_ptr<SocketDriver> driver_;
};

} // namespace

TEST_F(ResolverState, NumericTextsAndPorts) {
    struct Case {
        const char* text;
        IpAddress addr;
        std::uint16_t port;
    };
    // Numbers wrap instead of failing: 300 becomes 300 - 256 = 44, and port 99999 becomes 99999 -
    // 65536 = 34463. Missing parts leave their bytes alone and a fifth part is ignored. A colon
    // with no digits gives port 0, but a space before the colon ends the address, so port 6667
    // stays.
    const Case cases[] = {
        {"10.1.2.3", {10, 1, 2, 3}, 6667},   {"10.1.2.3:7000", {10, 1, 2, 3}, 7000},
        {"300.1.2.3", {44, 1, 2, 3}, 6667},  {"10.1", {10, 1, 9, 9}, 6667},
        {"10.1.2.3.4", {10, 1, 2, 3}, 6667}, {"3x", {3, 9, 9, 9}, 6667},
        {"10.1.2.3:", {10, 1, 2, 3}, 0},     {"10.1.2.3:99999", {10, 1, 2, 3}, 34463},
        {"10.1.2.3:80x", {10, 1, 2, 3}, 80}, {"1.2.3.4 :5", {1, 2, 3, 4}, 6667},
    };
    // No driver is installed: a numeric text must never need one.
    for (const Case& c : cases) {
        IpAddress addr = Unset;
        // The caller's port acts as the default, which remains when the text gives none.
        std::uint16_t port = 6667;
        ResolveHostPort(c.text, addr, port);
        EXPECT_EQ(addr, c.addr) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
    EXPECT_EQ(console_.Text(), "");
}

TEST(IpText, ParseNumberAndPositions) {
    struct Case {
        const char* text;
        std::uint16_t from, value, to;
    };
    // Positions count from 1, and the result position is that of the first character not consumed:
    // "123abc" read from 1 stops at 4. Without a digit the value is 0 and the position does not
    // move, also at 0 or past the end. 65536 wraps to 0, yet all its digits are consumed.
    const Case cases[] = {
        {"123abc", 1, 123, 4}, {"abc", 1, 0, 1}, {"x65536", 2, 0, 7},
        {"12", 3, 0, 3},       {"7", 0, 0, 0},   {"99999", 1, 34463, 6},
    };
    for (const Case& c : cases) {
        std::uint16_t pos = c.from;
        EXPECT_EQ(ParseNumber(c.text, pos), c.value) << c.text;
        EXPECT_EQ(pos, c.to) << c.text;
    }
    IpAddress addr = Unset;
    // Starts at 5 to show that the parser sets the position itself. A result of 0 means the text
    // does not begin with a number, and the address is then untouched.
    std::uint16_t pos = 5;
    ParseDottedQuad("host", addr, pos);
    EXPECT_EQ(pos, 0);
    ParseDottedQuad("", addr, pos);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(addr, Unset);
    ParseDottedQuad("1.2.3.4:9", addr, pos);
    // Position 8 is the colon, counted from 1, which is where a caller goes on to read the port.
    EXPECT_EQ(pos, 8);
}

TEST(DnsMessage, QueryBytes) {
    DnsBuffer b{};
    // Twelve header bytes, 3 for "ab" with its length, 2 for "c" with its length, 1 closing zero
    // and 4 for type and class make 22.
    ASSERT_EQ(BuildDnsQuery("ab.c", 0x0102, b), 22u);
    const Bytes expected = {0x01, 0x02, 0x01, 0x00, 0, 1,   0, 0, 0, 0, 0,
                            0,    2,    'a',  'b',  1, 'c', 0, 0, 1, 0, 1};
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 22), expected);
    // Names no server could take are not sent.
    for (const std::string& bad :
         std::vector<std::string>{"", "a..b", ".a", "a.", std::string(64, 'x') + ".com"}) {
        // Empty labels and labels of 64 bytes give length 0, which means there is nothing to send.
        // "a." is refused as well, so a trailing dot has to be removed before this call.
        DnsBuffer untouched{};
        EXPECT_EQ(BuildDnsQuery(bad, 1, untouched), 0u) << bad;
    }
    // 63 bytes is the longest label allowed. The total is 85: 12 header bytes, 4 for type and
    // class, 66 letters, two length bytes and the closing zero.
    EXPECT_EQ(BuildDnsQuery(std::string(63, 'x') + ".com", 1, b), 16u + 63 + 1 + 3 + 2);
}

namespace {

// The fixed ID 7 makes the bytes repeatable. The name must be one that BuildDnsQuery accepts, or
// the result is empty.
Bytes Query(const std::string& name) {
    DnsBuffer b{};
    const std::size_t n = BuildDnsQuery(name, 7, b);
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
}

// Reads from a heap copy of exactly the response's size, so a read past it is caught. The
// question is that of Query("chat.example").
bool Read(const Bytes& response, IpAddress& addr) {
    // An empty response works too, since a zero-length array allocation is valid and the span over
    // it is empty.
    const auto copy = std::make_unique<std::uint8_t[]>(response.size());
    std::copy(response.begin(), response.end(), copy.get());
    const Bytes q = Query("chat.example");
    const DnsQuestion question = *ReadDnsQuestion(q);
    return ReadDnsResponse(std::span<const std::uint8_t>(copy.get(), response.size()), question,
                           addr);
}

} // namespace

TEST(DnsMessage, ResponsesThatCarryAnAddress) {
    struct Case {
        const char* what;
        Bytes response;
        bool ok;
        IpAddress addr;
    };
    const Bytes q = Query("chat.example");
    Bytes fullName = DnsResponse(q, 0x8180).Build();
    // An answer whose name is written out in labels rather than as a pointer.
    const Bytes named = {4, 'c', 'h', 'a', 't', 7, 'e', 'x', 'a', 'm', 'p', 'l', 'e', 0,
                         0, 1,   0,   1,   0,   0, 0,   60,  0,   4,   5,   6,   7,   8};
    // The record is appended by hand to a response without answers, so the answer count in byte 7
    // has to be set as well.
    fullName.insert(fullName.end(), named.begin(), named.end());
    fullName[7] = 1;
    const Case cases[] = {
        {"plain", DnsResponse(q, 0x8180).Address({1, 2, 3, 4}).Build(), true, {1, 2, 3, 4}},
        {"name error", DnsResponse(q, 0x8183).Address({1, 2, 3, 4}).Build(), false, Unset},
        {"not a response", DnsResponse(q, 0x0100).Address({1, 2, 3, 4}).Build(), false, Unset},
        // A truncated answer is not used: the part that came may not be the whole of it.
        {"truncated", DnsResponse(q, 0x8380).Address({1, 2, 3, 4}).Build(), false, Unset},
        {"alias first",
         DnsResponse(q, 0x8180)
             .Answer(5, {3, 'w', 'w', 'w', 0xC0, 0x0C})
             .Address({5, 6, 7, 8})
             .Build(),
         true,
         {5, 6, 7, 8}},
        {"two addresses",
         DnsResponse(q, 0x8180).Address({1, 1, 1, 1}).Address({2, 2, 2, 2}).Build(),
         true,
         {2, 2, 2, 2}},
        {"alias only", DnsResponse(q, 0x8180).Answer(5, {0xC0, 0x0C}).Build(), false, Unset},
        {"no answer", DnsResponse(q, 0x8180).Build(), false, Unset},
        {"long address data", DnsResponse(q, 0x8180).Answer(1, {4, 3, 2, 1, 0, 0}).Build(), false,
         Unset},
        {"full answer name", fullName, true, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        IpAddress addr = Unset;
        EXPECT_EQ(Read(c.response, addr), c.ok) << c.what;
        EXPECT_EQ(addr, c.addr) << c.what;
    }
}

TEST(DnsMessage, HostileResponsesFailWithoutReadingPastTheData) {
    const Bytes q = Query("chat.example");
    const Bytes good = DnsResponse(q, 0x8180).Address({1, 2, 3, 4}).Build();
    // Copies the good response and changes a single byte, so each case has exactly one fault.
    auto with = [&](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    const std::size_t answer = q.size();        // the answer record starts after the question
    // The owner pointer takes 2 bytes, type and class 2 each and the time to live 4, which makes
    // 10. For chat.example the question ends at 30, so the length word is at 40 and its low byte
    // at 41.
    const std::size_t dataLength = answer + 10; // its data length word
    // The counts and lengths are set just past or far past what is there: a data length of 5 is
    // one byte too many, and 0xFF in the high byte makes it 65284. The list is not const because
    // one entry is adjusted below.
    std::vector<std::pair<const char*, Bytes>> cases = {
        {"answer count past the data", with(7, 3)},
        {"question count past the data", with(5, 9)},
        {"data length past the end", with(dataLength + 1, 5)},
        {"data length huge", with(dataLength, 0xFF)},
        {"address shorter than 4 bytes", with(dataLength + 1, 2)},
        {"question label past the end", with(12, 0xBF)},
        {"header only", Bytes(good.begin(), good.begin() + 12)},
        {"short header", Bytes(good.begin(), good.begin() + 7)},
        {"empty", Bytes{}},
        {"cut inside the address", Bytes(good.begin(), good.end() - 1)},
        {"cut inside a pointer", Bytes(good.begin(), good.begin() + static_cast<long>(answer) + 1)},
    };
    // Index 6 is "header only", so a case inserted before it would shift this line to the wrong
    // entry. The header then claims an answer with no bytes behind it.
    cases[6].second[7] = 1;
    for (const auto& [what, response] : cases) {
        IpAddress addr = Unset;
        EXPECT_FALSE(Read(response, addr)) << what;
        EXPECT_EQ(addr, Unset) << what;
    }
    // Bytes past 512 never count, even when the caller hands more over.
    Bytes padded(600, 0);
    Bytes longQuery =
        DnsResponse(Query(std::string(60, 'a') + "." + std::string(60, 'b')), 0x8180).Build();
    std::copy(longQuery.begin(), longQuery.end(), padded.begin());
    padded[7] = 1;
    const std::uint8_t record[] = {0xC0, 0x0C, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4, 1, 2, 3, 4};
    // The 16-byte record starts at 508, so its address lies in bytes 520 to 523, beyond the limit
    // of 512.
    std::copy(std::begin(record), std::end(record), padded.begin() + 508);
    padded[5] = 1;
    // Fill the space between question and answer with a name of labels up to byte 508.
    std::size_t at = longQuery.size();
    while (at < 508) {
        // One byte is kept for the label's length, so the last label ends exactly at 508. From
        // 139, six labels of 60 bytes reach 505, and a label of 2 bytes fills the rest.
        const std::size_t len = std::min<std::size_t>(508 - at - 1, 60);
        padded[at] = static_cast<std::uint8_t>(len);
        at += 1 + len;
    }
    IpAddress addr = Unset;
    EXPECT_FALSE(Read(padded, addr)) << "the answer runs past byte 512";
}

TEST(ResolverConfig, NameServerAndSearchDomains) {
    struct Case {
        const char* text;
        IpAddress server;
        const char* domains;
    };
    const Case cases[] = {
        {"nameserver ::1\nnameserver 127.0.0.9\nnameserver 127.0.0.10\n", {127, 0, 0, 9}, ""},
        {"# comment\nsearch a.example  b.example\n", {0, 0, 0, 0}, "a.example b.example"},
        {"domain d.example\nsearch s.example\n", {0, 0, 0, 0}, "s.example"},
        {"search s.example\ndomain d.example ; note\n", {0, 0, 0, 0}, "d.example"},
        {"nameserver 10.0.0.300\nnameserver bogus\n", {0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        nettest::TempFile f(c.text);
        const TDriverInfo info = ReadResolverConfig(f.Path());
        EXPECT_EQ(info.NameServer(), c.server) << c.text;
        EXPECT_EQ(info.Domains().view(), c.domains) << c.text;
    }
    // A file that cannot be opened gives the same empty server address as one that names no
    // server.
    EXPECT_EQ(ReadResolverConfig("/nonexistent/resolv.conf").NameServer(), IpAddress{});
}

TEST_F(ResolverState, HostsFileLookups) {
    struct Case {
        const char* name;
        bool found;
        IpAddress addr;
    };
    // Names match in any letter case, by first name or alias. "lab" stands behind the comment sign
    // and "ip6only" has no IPv4 address, so neither is found, and an empty name matches no line.
    const Case cases[] = {
        {"localhost", true, {127, 0, 0, 1}},
        {"myhost", true, {10, 9, 8, 7}},
        {"MYHOST.Example", true, {10, 9, 8, 7}},
        {"lab", false, Unset},
        {"ip6only", false, Unset},
        {"", false, Unset},
    };
    for (const Case& c : cases) {
        IpAddress addr = Unset;
        EXPECT_EQ(LookupHostsFile(hosts_.Path(), c.name, addr), c.found) << c.name;
        EXPECT_EQ(addr, c.addr) << c.name;
    }
}

namespace {

// Answers only for the names listed, with a name error for every other.
nettest::DnsTestServer::Handler AnswerFor(std::vector<std::pair<std::string, IpAddress>> names) {
    // The list is captured by value, because the handler is called after this function and its
    // argument are gone.
    return [names](const Bytes& q) -> std::optional<Bytes> {
        // The comparison is exact, so the listed names must be spelled as the resolver sends them.
        for (const auto& [name, addr] : names)
            if (nettest::QueryName(q) == name)
                return DnsResponse(q, 0x8180).Address(addr).Build();
        return DnsResponse(q, 0x8183).Build();
    };
}

// The names of the A queries, in the order sent (an AAAA query follows a name that answered).
std::vector<std::string> Names(const nettest::DnsTestServer& s) {
    std::vector<std::string> names;
    for (const Bytes& q : s.Queries())
        if (q.size() >= 4 && q[q.size() - 3] == DnsTypeA)
            names.push_back(nettest::QueryName(q));
    return names;
}

} // namespace

TEST_F(ResolverState, SearchDomainsInOrderThenTheBareName) {
    // Only the bare name is known, so every search domain has to fail before the lookup can
    // succeed. The domains are separated by a comma and by a space to cover both.
    nettest::DnsTestServer server(AnswerFor({{"chat", {10, 0, 0, 5}}}));
    UseDriver("nameserver " + server.AddressText() + "\nsearch alpha,beta gamma\n");
    SetHostsFile(hosts_.Path());
    IpAddress addr = Unset;
    std::uint16_t port = 6667;
    ResolveHostPort("chat:7000", addr, port);
    EXPECT_EQ(addr, (IpAddress{10, 0, 0, 5}));
    EXPECT_EQ(port, 7000);
    EXPECT_EQ(Names(server),
              (std::vector<std::string>{"chat.alpha", "chat.beta", "chat.gamma", "chat"}));
    // The three failed names on the way are not reported, since the search as a whole succeeded.
    EXPECT_EQ(console_.Text(), "");
}

TEST_F(ResolverState, FirstDomainThatAnswersEndsTheSearch) {
    // The bare name would answer with 1.1.1.1. This shows that a dot in the name does not make the
    // resolver try it before the search domains.
    nettest::DnsTestServer server(
        AnswerFor({{"irc.net.beta", {10, 0, 0, 6}}, {"irc.net", {1, 1, 1, 1}}}));
    UseDriver("nameserver " + server.AddressText() + "\nsearch alpha beta\n");
    SetHostsFile(hosts_.Path());
    IpAddress addr = Unset;
    std::uint16_t port = 6667;
    ResolveHostPort("irc.net", addr, port);
    EXPECT_EQ(addr, (IpAddress{10, 0, 0, 6}));
    EXPECT_EQ(port, 6667);
    EXPECT_EQ(Names(server), (std::vector<std::string>{"irc.net.alpha", "irc.net.beta"}));
}

TEST_F(ResolverState, TrailingDotMakesOneQueryAndTheMessageNamesTheHost) {
    nettest::DnsTestServer server(AnswerFor({}));
    UseDriver("nameserver " + server.AddressText() + "\nsearch alpha beta\n");
    SetHostsFile(hosts_.Path());
    IpAddress addr = Unset;
    std::uint16_t port = 6667;
    // The trailing dot marks the name as complete: it is sent once without either search domain,
    // and the dot appears neither in the query nor in the message.
    ResolveHostPort("ab.c.:6668", addr, port);
    EXPECT_EQ(addr, Unset);
    EXPECT_EQ(port, 6668) << "a port is taken even when the name is not found";
    EXPECT_EQ(console_.Text(), "Error - unable to locate ab.c\n");
    // Stops the test if the count is wrong, since the first query is indexed below.
    ASSERT_EQ(server.Queries().size(), 1u);
    // The ID is drawn at random; every other byte is fixed.
    const Bytes expected = {0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0, 2, 'a', 'b', 1, 'c', 0, 0, 1, 0, 1};
    const Bytes sent = server.Queries()[0];
    EXPECT_EQ(Bytes(sent.begin() + 2, sent.end()), expected);
}

TEST_F(ResolverState, ResponseFlagsOverTheWire) {
    struct Case {
        std::uint16_t flags;
        bool found;
    };
    std::uint16_t flags = 0;
    // The handler refers to the variable outside, so one server can serve all the cases as the
    // loop changes the flags before each query.
    nettest::DnsTestServer server([&flags](const Bytes& q) -> std::optional<Bytes> {
        return DnsResponse(q, flags).Address({10, 1, 1, 1}).Build();
    });
    UseDriver("nameserver " + server.AddressText() + "\n");
    SetHostsFile(hosts_.Path());
    // Every response carries the same address, so only the flags decide. The success stands
    // between failures, which shows that one outcome does not carry over to the next lookup.
    for (const Case c : {Case{0x8183, false}, Case{0x0100, false}, Case{0x8380, false},
                         Case{0x8180, true}, Case{0x8182, false}}) {
        flags = c.flags;
        IpAddress addr = Unset;
        EXPECT_EQ(DnsQuery("host.example", addr), c.found) << std::hex << c.flags;
        // The parentheses are needed: without them the preprocessor would split the macro's
        // arguments at the commas inside the braces.
        EXPECT_EQ(addr, (c.found ? IpAddress{10, 1, 1, 1} : Unset)) << std::hex << c.flags;
    }
}

TEST_F(ResolverState, HostileResponseOverTheWireFailsCleanly) {
    nettest::DnsTestServer server([](const Bytes& q) -> std::optional<Bytes> {
        Bytes r = DnsResponse(q, 0x8180).Address({10, 1, 1, 1}).Build();
        r[6] = 0x40; // claims 16384 answers
        return r;
    });
    UseDriver("nameserver " + server.AddressText() + "\n");
    SetHostsFile(hosts_.Path());
    IpAddress addr = Unset;
    std::uint16_t port = 1;
    ResolveHostPort("evil", addr, port);
    // The first record is a usable address, yet it must not be written when the message as a whole
    // turns out to be malformed.
    EXPECT_EQ(addr, Unset);
    EXPECT_EQ(console_.Text(), "Error - unable to locate evil\n");
}

TEST_F(ResolverState, HostsFileHitMakesNoQuery) {
    // The server has another address for the same name, so an answer taken from it and not from
    // the hosts file would show.
    nettest::DnsTestServer server(AnswerFor({{"myhost", {1, 1, 1, 1}}}));
    UseDriver("nameserver " + server.AddressText() + "\nsearch alpha\n");
    SetHostsFile(hosts_.Path());
    // Covers mixed case, a trailing dot, and an alias with a port. The dot and the port have to be
    // split off before the hosts file is searched.
    for (const char* text : {"MyHost", "myhost.", "MYHOST.EXAMPLE:6697"}) {
        IpAddress addr = Unset;
        std::uint16_t port = 6667;
        ResolveHostPort(text, addr, port);
        EXPECT_EQ(addr, (IpAddress{10, 9, 8, 7})) << text;
    }
    EXPECT_TRUE(server.Queries().empty());
    EXPECT_EQ(console_.Text(), "");
}

TEST_F(ResolverState, NoNameServerFailsWithoutTraffic) {
    nettest::DnsTestServer server(AnswerFor({{"chat", {1, 1, 1, 1}}}));
    // The server runs but the configuration does not mention it, so any query it recorded would
    // mean that the resolver had asked an address nobody gave it.
    UseDriver("search alpha\n");
    SetHostsFile(hosts_.Path());
    IpAddress addr = Unset;
    std::uint16_t port = 6667;
    ResolveHostPort("chat", addr, port);
    EXPECT_EQ(addr, Unset);
    EXPECT_EQ(console_.Text(), "Error - unable to locate chat\n");
    EXPECT_TRUE(server.Queries().empty());
}

TEST_F(ResolverState, EmptyHostIsNotSentAndIsReported) {
    nettest::DnsTestServer server(AnswerFor({}));
    UseDriver("nameserver " + server.AddressText() + "\nsearch alpha\n");
    SetHostsFile(hosts_.Path());
    IpAddress addr = Unset;
    std::uint16_t port = 6667;
    // The host part is empty but the port is still taken. The search domain must not be queried by
    // itself, and the message ends with an empty name after the space.
    ResolveHostPort(":6668", addr, port);
    EXPECT_EQ(port, 6668);
    EXPECT_EQ(console_.Text(), "Error - unable to locate \n");
    EXPECT_TRUE(server.Queries().empty());
}

TEST_F(ResolverState, SilentServerTimesOut) {
    // The ten-second receive time-out passes on the test's clock, which moves on a minute at
    // every reading, so the wait for the answer is over as soon as it begins.
    nettest::DnsTestServer server([](const Bytes&) { return std::optional<Bytes>(); });
    UseDriver("nameserver " + server.AddressText() + "\n");
    SetHostsFile(hosts_.Path());
    support::FakeClock clock;
    clock.stepMs = 60'000;
    IpAddress addr = Unset;
    std::uint16_t port = 6667;
    // The trailing dot keeps this to a single name, and so to a single wait.
    ResolveHostPort("quiet.", addr, port);
    // The resolver gives up at once, perhaps before the server has recorded the datagram. Waiting
    // here keeps the count below from depending on that race.
    server.AwaitQueries(1);
    EXPECT_EQ(addr, Unset);
    // A time-out has its own wording, unlike the plain message for a name that a server said does
    // not exist.
    EXPECT_EQ(console_.Text(), "Error - unable to locate quiet: no name server answered\n");
    EXPECT_EQ(server.Queries().size(), 1u);
}
