// The resolver against answers that do not answer its question: forged from the path or off
// it, for another name, type or class, truncated, or with addresses it must not take.
#include "ResolverFixture.h"

#include "net/DnsMessage.h"
#include "net/ResolverConfig.h"

#include <cstring>

#include <arpa/inet.h>
#include <functional>
#include <random>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

using namespace net;
using nettest::Bytes;
using nettest::IdOf;
using nettest::Message;

namespace {

// Tests load this into an address before a lookup, so a lookup that must fail can be checked for
// having left it alone.
constexpr IpAddress Unset = {9, 9, 9, 9};
constexpr IpAddress Genuine = {10, 0, 0, 1};
constexpr IpAddress Forged = {6, 6, 6, 6};

// BuildDnsQuery fills a fixed buffer and returns the length used, so only that prefix is copied
// out. The fixed default ID keeps the parser tests repeatable.
Bytes QueryFor(const std::string& name, std::uint16_t type = DnsTypeA, std::uint16_t id = 0x4242) {
    DnsBuffer b{};
    const std::size_t n = BuildDnsQuery(name, id, type, b);
    return Bytes(b.begin(), b.begin() + static_cast<long>(n));
}

// Sends one datagram to `to` from port 53 of another loopback address than the name server's.
void SendFromElsewhere(const Bytes& datagram, const sockaddr_in& to) {
    // The source address is 127.78.x.y with x from 1 to 250 and y from 2 to 251, drawn anew for
    // each attempt.
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 20; ++attempt) {
        FileDescriptor fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(53);
        const std::uint8_t a[4] = {127, 78, static_cast<std::uint8_t>(random() % 250 + 1),
                                   static_cast<std::uint8_t>(random() % 250 + 2)};
        std::memcpy(&sa.sin_addr, a, 4);
        // A bind can fail, for instance when the address and port are already taken, so the next
        // attempt draws another address. The first successful bind leads to one send and ends the
        // function.
        if (::bind(fd.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
            continue;
        ::sendto(fd.Get(), datagram.data(), datagram.size(), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to);
        return;
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller still goes on to
    // send the genuine answer.
    ADD_FAILURE() << "no loopback address to forge from";
}

// Builds a question that differs from `query` only where the arguments do, as the ID is carried
// over. The name must be one BuildDnsQuery accepts, because the class is patched into the last two
// bytes of a non-empty query.
Bytes WithQuestion(const Bytes& query, const std::string& name, std::uint16_t type,
                   std::uint16_t rclass) {
    Bytes q = QueryFor(name, type, IdOf(query));
    // A query ends with the class word, high byte first, so class 3 is written as 00 03.
    q[q.size() - 2] = static_cast<std::uint8_t>(rclass >> 8);
    q[q.size() - 1] = static_cast<std::uint8_t>(rclass & 0xFF);
    return q;
}

} // namespace

class ResolverForgery : public nettest::ResolverFixture {};

// Each forgery arrives before the genuine answer: it must be dropped and the wait go on.
TEST_F(ResolverForgery, ForgedAnswersAreDroppedAndTheGenuineOneIsTaken) {
    using Forge = std::function<Bytes(const Bytes& query)>;
    // Each forgery is made from the query that arrived, because the resolver's ID is not known
    // beforehand.
    struct Case {
        const char* what;
        Forge forge;
        bool offPath = false; // sent from another address than the name server's
    };
    // Returns the message before Build, so that a case can still change its ID. Apart from that
    // and the forged address it is a proper answer to the query.
    const auto answer = [](const Bytes& q) { return Message(q, 0x8180).A("", Forged); };
    // Each case spoils one thing and keeps the rest right, so a pass shows that this one check
    // works. XOR with a non-zero mask gives an ID that differs from the query's whatever that was.
    // The last case sends 11 bytes, one short of the 12-byte DNS header.
    const Case cases[] = {
        {"another ID", [&](const Bytes& q) { return answer(q).Id(IdOf(q) ^ 0x5A5A).Build(); }},
        {"another name",
         [](const Bytes& q) {
             return Message(WithQuestion(q, "evil.example", DnsTypeA, 1), 0x8180)
                 .A("", Forged)
                 .Build();
         }},
        {"another type",
         [](const Bytes& q) {
             return Message(WithQuestion(q, "chat.example", DnsTypeAaaa, 1), 0x8180)
                 .A("", Forged)
                 .Build();
         }},
        {"another class",
         [](const Bytes& q) {
             return Message(WithQuestion(q, "chat.example", DnsTypeA, 3), 0x8180)
                 .A("", Forged)
                 .Build();
         }},
        {"not a response", [](const Bytes& q) { return Message(q, 0x0100).A("", Forged).Build(); }},
        {"no question",
         [](const Bytes& q) {
             // Keeps only the header, sets the response flags in bytes 2 and 3 and clears the low
             // byte of the question count. The record names chat.example itself, so the missing
             // question is what gives the forgery away.
             Bytes b(q.begin(), q.begin() + 12);
             b[2] = 0x81;
             b[3] = 0x80;
             b[5] = 0;
             return Message(b, 0x8180).A("chat.example", Forged).Build();
         }},
        {"two questions",
         [](const Bytes& q) {
             // Appends a second copy of everything after the header and sets the question count to
             // 2. Both questions are the one asked, so matching the first is not enough to accept
             // the message.
             Bytes b = q;
             b.insert(b.end(), q.begin() + 12, q.end());
             b[5] = 2;
             return Message(b, 0x8180).A("", Forged).Build();
         }},
        {"right ID and question, from another address",
         [&](const Bytes& q) { return answer(q).Build(); }, true},
        {"cut short", [&](const Bytes& q) { return Bytes(q.begin(), q.begin() + 11); }},
    };
    for (const Case& c : cases) {
        // Every case gets its own server and driver, and the driver is dropped before the server
        // goes out of scope at the end of the pass.
        nettest::DnsTestServer server(
            nettest::DnsTestServer::Replies([&](const Bytes& q, const sockaddr_in& from) {
                const Bytes forged = c.forge(q);
                const Bytes genuine = Message(q, 0x8180).A("", Genuine).Build();
                if (!c.offPath)
                    return std::vector<Bytes>{forged, genuine};
                // `from` is the socket the query came from, so the forgery reaches the waiting
                // resolver with the right ID and question. Only its source address is wrong.
                SendFromElsewhere(forged, from);
                // Time for the forgery to arrive first.
                ::usleep(50'000);
                return std::vector<Bytes>{genuine};
            }));
        UseDriver(NameServer(server));
        IpAddress addr = Unset;
        EXPECT_TRUE(DnsQuery("chat.example", addr)) << c.what;
        EXPECT_EQ(addr, Genuine) << c.what;
        DropDriver();
    }
    // Dropped forgeries are not reported to the user; the text covers all the cases together.
    EXPECT_EQ(console_.Text(), "");
}

TEST_F(ResolverForgery, TheQuestionsNameMatchesWithoutRegardToLetterCase) {
    nettest::DnsTestServer server([](const Bytes& q) -> std::optional<Bytes> {
        // Both the echoed question and the record's owner differ in case from the name asked, so
        // each of the two comparisons has to ignore case.
        return Message(WithQuestion(q, "CHAT.Example", DnsTypeA, 1), 0x8180)
            .A("Chat.EXAMPLE", Genuine)
            .Build();
    });
    UseDriver(NameServer(server));
    IpAddress addr = Unset;
    EXPECT_TRUE(DnsQuery("chat.example", addr));
    EXPECT_EQ(addr, Genuine);
}

TEST(DnsAnswerOwners, AddressesComeOnlyFromTheNameAskedOrTheEndOfItsAliasChain) {
    struct Case {
        const char* what;
        // Takes a response that already has its header and question, and returns it with the
        // records of the case added.
        std::function<Message(Message)> records;
        DnsStatus status;
        std::vector<HostAddress> addresses;
    };
    const HostAddress g = HostAddress::V4(Genuine);
    // Where an address must be refused it is the forged one or badly formed, and the expected list
    // is then empty. The status tells an answer without a usable address from one that is
    // malformed in its length.
    const Case cases[] = {
        {"unrelated owner",
         [](Message m) { return m.A("evil.example", Forged); },
         DnsStatus::NoAddress,
         {}},
        {"the name asked, written out",
         [](Message m) { return m.A("chat.example", Genuine); },
         DnsStatus::Found,
         {g}},
        {"end of the chain",
         [](Message m) {
             // Two aliases have to be followed before the name that holds the address is reached.
             return m.Cname("", "a.example")
                 .Cname("a.example", "srv.example")
                 .A("srv.example", Genuine);
         },
         DnsStatus::Found,
         {g}},
        {"chain end first in the message",
         [](Message m) { return m.A("srv.example", Genuine).Cname("", "srv.example"); },
         DnsStatus::Found,
         {g}},
        {"an address beside the chain",
         [](Message m) {
             // The stray address stands between the alias and the right address, so a reader that
             // took whatever A record follows an alias would fail here.
             return m.Cname("", "srv.example").A("other.example", Forged).A("srv.example", Genuine);
         },
         DnsStatus::Found,
         {g}},
        {"an alias of another owner",
         [](Message m) { return m.Cname("evil.example", "srv.example").A("srv.example", Forged); },
         DnsStatus::NoAddress,
         {}},
        {"alias loop",
         [](Message m) {
             // The second alias leads back to chat.example, so following the chain has to end by
             // itself. The only address belongs to a name outside the loop.
             return m.Cname("", "b.example")
                 .Cname("b.example", "chat.example")
                 .A("x.example", Forged);
         },
         DnsStatus::NoAddress,
         {}},
        {"another class",
         [](Message m) {
             // The data has a valid length, so the class alone makes this record count for
             // nothing. It is skipped, not reported as an error.
             return m.Record("", DnsTypeA, 3, {6, 6, 6, 6});
         },
         DnsStatus::NoAddress,
         {}},
        {"address of three bytes",
         [](Message m) {
             return m.Record("", DnsTypeA, 1, {1, 2, 3});
         },
         DnsStatus::BadAddressLength,
         {}},
        {"address of five bytes",
         [](Message m) {
             // One bad record spoils the whole answer: the good address in front of it is not
             // handed back either.
             return m.A("", Genuine).Record("", DnsTypeA, 1, {1, 2, 3, 4, 5});
         },
         DnsStatus::BadAddressLength,
         {}},
        {"several addresses in order",
         [](Message m) {
             return m.A("", Genuine).A("", {10, 0, 0, 2});
         },
         DnsStatus::Found,
         {g, HostAddress::V4({10, 0, 0, 2})}},
    };
    const Bytes q = QueryFor("chat.example");
    // The dereference relies on `q` being a well-formed query. The same question then serves for
    // every case.
    const DnsQuestion question = *ReadDnsQuestion(q);
    for (const Case& c : cases) {
        const Bytes response = c.records(Message(q, 0x8180)).Build();
        const DnsAnswer a = ReadDnsAnswer(response, question);
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_EQ(a.addresses, c.addresses) << c.what;
    }
}

TEST(DnsAnswerOwners, PointerLoopsAndPointersIntoTheHeaderAreRefused) {
    const Bytes q = QueryFor("chat.example");
    const DnsQuestion question = *ReadDnsQuestion(q);
    Bytes self = Message(q, 0x8180).Build();
    // The record is appended here, so this offset is where its owner name starts. With a 30-byte
    // message the first owner is C0 1E, a pointer to offset 30, which is itself. The offset has to
    // fit in one byte for this to work.
    const std::size_t at = self.size();
    // An owner that points at itself, and one that points into the header.
    for (const Bytes& owner : {Bytes{0xC0, static_cast<std::uint8_t>(at)}, Bytes{0xC0, 0x02}}) {
        Bytes m = self;
        m.insert(m.end(), owner.begin(), owner.end());
        // The rest of a valid A record: type 1, class 1, a time to live of 1, four data bytes and
        // the address. Only the owner name can make the message malformed.
        const Bytes rest = {0, 1, 0, 1, 0, 0, 0, 1, 0, 4, 6, 6, 6, 6};
        m.insert(m.end(), rest.begin(), rest.end());
        // The record was added by hand, so the answer count has to be raised by hand too, or
        // nothing would make the reader look at it.
        m[7] = 1;
        EXPECT_EQ(ReadDnsAnswer(m, question).status, DnsStatus::Malformed);
    }
}

TEST_F(ResolverForgery, ATruncatedAnswerOrAWrongLengthFailsClearlyAndEndsTheSearch) {
    struct Case {
        const char* what;
        std::function<Bytes(const Bytes&)> reply;
        const char* message;
    };
    const Case cases[] = {
        {"truncated", [](const Bytes& q) { return Message(q, 0x8380).A("", Forged).Build(); },
         "Error - unable to locate chat: the name server's answer for chat.alpha was truncated\n"},
        {"wrong length",
         [](const Bytes& q) {
             return Message(q, 0x8180).Record("", 1, 1, {6, 6, 6}).Build();
         },
         "Error - unable to locate chat: the name server's answer for chat.alpha has an address "
         "of the wrong length\n"},
    };
    for (const Case& c : cases) {
        nettest::DnsTestServer server([&](const Bytes& q) -> std::optional<Bytes> {
            if (nettest::QueryName(q) == "chat.alpha")
                return c.reply(q);
            return Message(q, 0x8180).A("", Genuine).Build();
        });
        UseDriver(NameServer(server) + "search alpha beta\n");
        // The console keeps the text of earlier cases, so only what this lookup adds is compared.
        const std::size_t before = console_.Text().size();
        IpAddress addr = Unset;
        std::uint16_t port = 6667;
        ResolveHostPort("chat", addr, port);
        EXPECT_EQ(addr, Unset) << c.what;
        EXPECT_EQ(console_.Text().substr(before), c.message) << c.what;
        EXPECT_EQ(server.Queries().size(), 1u) << c.what << ": no other name is tried";
        DropDriver();
    }
}

TEST(DnsQueryIds, EachQueryDrawsAFreshIdFromTheSystemsRandomSource) {
    std::set<std::uint16_t> ids;
    for (int i = 0; i < 256; ++i)
        ids.insert(NewDnsQueryId());
    // 256 draws from 65536 values repeat about half a value on average; a counter or a fixed
    // seed would not spread like this over the whole range.
    EXPECT_GT(ids.size(), 240u);
    // The set is sorted, so this is the largest ID less the smallest. Both are promoted to int
    // before the subtraction.
    EXPECT_GT(*ids.rbegin() - *ids.begin(), 50000);
}

TEST_F(ResolverForgery, QueriesOfOneSearchCarryUnrelatedIds) {
    // A name error for every name keeps the search going to its end, which yields the largest
    // number of queries.
    nettest::DnsTestServer server(
        [](const Bytes& q) -> std::optional<Bytes> { return Message(q, 0x8183).Build(); });
    UseDriver(NameServer(server) + "search a b c d e f g\n");
    IpAddress addr = Unset;
    std::uint16_t port = 6667;
    ResolveHostPort("chat", addr, port);
    std::vector<std::uint16_t> ids;
    for (const Bytes& q : server.Queries())
        ids.push_back(IdOf(q));
    // Seven search domains and then the bare name make eight queries.
    ASSERT_EQ(ids.size(), 8u);
    int steps = 0;
    // The cast keeps the difference in 16 bits, so a step from 65535 to 0 counts as 1 as well. Two
    // such steps among the seven differences are put down to chance.
    for (std::size_t i = 1; i < ids.size(); ++i)
        steps += static_cast<std::uint16_t>(ids[i] - ids[i - 1]) == 1 ? 1 : 0;
    EXPECT_LT(steps, 3) << "the IDs count up";
}

TEST_F(ResolverForgery, ANameServerThatDoesNotAnswerHandsOverToTheNext) {
    // The first refuses (nothing listens there), the second answers only with a forgery and so
    // never answers, the third answers. The one test here that waits out a time-out.
    nettest::DnsTestServer placeholder([](const Bytes&) { return std::optional<Bytes>(); });
    // Takes the last two bytes of the placeholder's address and puts them under 127.79.
    const std::string nobody = "127.79." + std::to_string(placeholder.Address()[2]) + "." +
                               std::to_string(placeholder.Address()[3]);
    nettest::DnsTestServer forger([](const Bytes& q) -> std::optional<Bytes> {
        // Flipping the lowest bit makes the ID wrong while the question stays right.
        return Message(q, 0x8180).A("", Forged).Id(IdOf(q) ^ 1).Build();
    });
    nettest::DnsTestServer good([](const Bytes& q) -> std::optional<Bytes> {
        return Message(q, 0x8180).A("", Genuine).Build();
    });
    UseDriver("nameserver " + nobody + "\n" + NameServer(forger) + NameServer(good));
    IpAddress addr = Unset;
    EXPECT_TRUE(DnsQuery("chat.example", addr));
    EXPECT_EQ(addr, Genuine);
    // The forged reply did not make the resolver ask the same server again.
    EXPECT_EQ(forger.Queries().size(), 1u);
    ASSERT_EQ(good.Queries().size(), 1u);
    // Whole datagrams are compared, ID included, so the ID belongs to the query and is not drawn
    // again for each server.
    EXPECT_EQ(good.Queries()[0], forger.Queries()[0]) << "the same query goes to each";
}

TEST(ResolverConfigServers, UpToThreeIpv4NameServersInOrder) {
    nettest::TempFile f("nameserver ::1\nnameserver 127.0.0.9\nnameserver 0.0.0.0\n"
                        "nameserver 127.0.0.10\nnameserver 127.0.0.11\nnameserver 127.0.0.12\n");
    const TDriverInfo info = ReadResolverConfig(f.Path());
    EXPECT_EQ(info.NameServer(), (IpAddress{127, 0, 0, 9}));
    EXPECT_EQ(info.NameServers(),
              (std::vector<IpAddress>{{127, 0, 0, 9}, {127, 0, 0, 10}, {127, 0, 0, 11}}));
}
