// "host:+port" asks for an encrypted connection; the plain reading of the same text is kept.

#include "TestSupport.h"

#include "net/Resolver.h"
#include "net/TcpDriver.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

using namespace net;

namespace {

// An address that no case resolves to, so a result left untouched can be told from one that was
// written.
constexpr IpAddress Unset = {9, 9, 9, 9};

// No driver is installed: a name outside the hosts file makes no traffic.
class TlsPort : public ::testing::Test, protected support::CleanProgramState {
protected:
    void SetUp() override { SetHostsFile(hosts_.Path()); }

    // These two names resolve without a name server; any other name counts as missing.
    nettest::TempFile hosts_{"127.0.0.1 localhost\n10.9.8.7 irc.example.net\n"};
    nettest::CapturedConsole console_;
};

struct PortCase {
    const char* text;
    bool tls;
    IpAddress addr;
    std::uint16_t port; // the caller's default is 6667
};

// Whether TLS is asked for and whether the port is usable are separate results: ":+" and ":++6697"
// still ask for TLS but give port 0. A number too large for 16 bits wraps, so 99999 becomes 99999
// - 65536 = 34463. Without a colon the caller's default stays.
const PortCase PortCases[] = {
    {"localhost:+6697", true, {127, 0, 0, 1}, 6697},
    {"irc.example.net:+7000", true, {10, 9, 8, 7}, 7000},
    {"10.1.2.3:+6697", true, {10, 1, 2, 3}, 6697},
    {"10.1.2.3:6697", false, {10, 1, 2, 3}, 6697},
    {"10.1.2.3", false, {10, 1, 2, 3}, 6667},
    {"10.1.2.3:+", true, {10, 1, 2, 3}, 0},
    {"10.1.2.3:++6697", true, {10, 1, 2, 3}, 0},
    {"10.1.2.3:+99999", true, {10, 1, 2, 3}, 34463},
    // A "+" that does not follow the colon is no request for TLS.
    {"10.1.2.3+6697", false, {10, 1, 2, 3}, 6667},
    {"10.1.2.3: +6697", false, {10, 1, 2, 3}, 0},
};

TEST_F(TlsPort, PlusBeforeThePortAsksForTls) {
    for (const PortCase& c : PortCases) {
        SCOPED_TRACE(c.text);
        IpAddress addr = Unset;
        std::uint16_t port = 6667;
        EXPECT_EQ(ResolveHostPortTls(c.text, addr, port), c.tls);
        EXPECT_EQ(addr, c.addr);
        EXPECT_EQ(port, c.port);
    }
    // None of the cases, odd ports included, may print a message.
    EXPECT_EQ(console_.Text(), "");
}

// ResolveHostPort does not take "+6697" as a number, so the port becomes 0 and not the default of
// 6667.
TEST_F(TlsPort, ThePlainReadingGivesPortZeroAsBefore) {
    IpAddress addr = Unset;
    std::uint16_t port = 6667;
    ResolveHostPort("localhost:+6697", addr, port);
    EXPECT_EQ(addr, (IpAddress{127, 0, 0, 1}));
    EXPECT_EQ(port, 0);
}

// A failed lookup leaves the address as the caller set it, yet the TLS request and the port are
// still returned. The caller therefore has to judge the lookup by the address.
TEST_F(TlsPort, AMissingNameIsReportedAndThePortStillTaken) {
    IpAddress addr = Unset;
    std::uint16_t port = 6667;
    EXPECT_TRUE(ResolveHostPortTls("nowhere.test:+6697", addr, port));
    EXPECT_EQ(addr, Unset);
    EXPECT_EQ(port, 6697);
    EXPECT_EQ(console_.Text(), "Error - unable to locate nowhere.test\n");
}

// The port and a trailing dot are dropped, and empty text gives an empty host.
TEST(TlsHostName, TheHostPartIsWhatTheCertificateMustName) {
    const std::pair<const char*, const char*> cases[] = {
        {"irc.example.net:+6697", "irc.example.net"},
        {"irc.example.net.:+6697", "irc.example.net"},
        {"127.0.0.1:+6697", "127.0.0.1"},
        {"localhost", "localhost"},
        {"", ""},
    };
    for (const auto& [text, host] : cases)
        EXPECT_EQ(HostOfHostPort(text).str(), host) << text;
}

} // namespace
