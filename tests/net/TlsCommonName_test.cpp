// A certificate that names the server only in its common name is refused: the name has to be
// in subjectAltName, where the name check looks.

#include "TestSupport.h"
#include "TlsTestServer.h"

#include "net/SocketDriver.h"
#include "net/TcpConnection.h"
#include "net/TcpDriver.h"
#include "net/TlsTransport.h"
#include "platform/VectorTable.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace net;

namespace {

class TlsCommonNameTest : public ::testing::Test, protected support::CleanProgramState {
protected:
    void SetUp() override {
        ::setenv("SSL_CERT_FILE", caFile_.Path().c_str(), 1);
        ::unsetenv(NoVerifyVariable);
        driver_ = std::make_unique<SocketDriver>(resolvConf_.Path());
        ASSERT_TRUE(driver_->Install());
        ASSERT_TRUE(FindTcpDriver());
    }
    void TearDown() override {
        driver_.reset();
        ::unsetenv("SSL_CERT_FILE");
    }

    // Opens an encrypted connection to a server showing `identity`, expecting `host`; gives the
    // driver's error text, empty when the connection opened.
    std::string OpenAgainst(const nettest::ServerIdentity& identity, const std::string& host) {
        std::string greeting;
        nettest::TlsTestServer server(identity, [&](SSL* ssl) {
            nettest::LineReader reader(ssl);
            reader.Next(greeting);
        });
        driver_->ExpectTlsHost(host);
        TSocketRec rec;
        const bool opened = TcpOpen({127, 0, 0, 1}, 0, server.Port(), OpenTls, rec);
        if (opened) {
            TcpWrite("hello", true, false, rec);
            TcpClose(rec);
        }
        server.Join();
        EXPECT_EQ(server.HandshakeDone(), opened);
        EXPECT_EQ(greeting, opened ? "hello" : "");
        return opened ? std::string() : driver_->LastOpenError();
    }

    nettest::TestAuthority authority_;
    nettest::TempFile caFile_{authority_.Pem()};
    nettest::TempFile resolvConf_{"nameserver 127.0.0.9\n"};
    std::unique_ptr<SocketDriver> driver_;
};

TEST_F(TlsCommonNameTest, TheNameOnlyInTheCommonNameIsRefused) {
    EXPECT_EQ(OpenAgainst(authority_.IssueCommonNameOnly("localhost"), "localhost"),
              "TLS: certificate verification failed for localhost: hostname mismatch");
}

TEST_F(TlsCommonNameTest, TheSameNameInSubjectAltNameIsTaken) {
    // The control for the case above: the same authority and name, placed where it counts.
    EXPECT_EQ(OpenAgainst(authority_.Issue("DNS:localhost"), "localhost"), "");
}

} // namespace
