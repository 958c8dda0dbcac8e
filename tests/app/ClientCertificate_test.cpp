/*
 * Checks what app::OfferClientCertificate tells the user for different settings, file permissions
 * and kinds of connection. Each test sets irc::Config, calls the function with a socket driver and
 * a flag for TLS, and looks at the returned messages; an empty list means there was nothing to
 * say.
 */
#include "app/ClientCertificate.h"

#include "irc/ClientConfig.h"
#include "irc/Settings.h"
#include "net/SocketDriver.h"
#include "support/TempHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using support::TempHome;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ClientCertificateTest : public ::testing::Test {
protected:
    // irc::Config is shared by the whole process, so it is reset on both sides of a test: no
    // setting leaks in or out.
    void SetUp() override { irc::ResetSettings(); }
    void TearDown() override { irc::ResetSettings(); }

    // The mode is set by chmod after writing, so the umask has no say in it. The table below
    // writes the same names again, which works because its modes all leave the owner write
    // permission. The content is only a header line, not a real certificate.
    std::string File(const std::string& name, mode_t mode) const {
        const std::filesystem::path path = home.Root() / name;
        TempHome::Write(path, "-----BEGIN CERTIFICATE-----\n");
        ::chmod(path.c_str(), mode);
        return path.string();
    }

    TempHome home;
    net::SocketDriver driver;
};

TEST_F(ClientCertificateTest, NothingIsSaidWithoutACertificateOrForAPlainConnection) {
    EXPECT_THAT(app::OfferClientCertificate(driver, true), IsEmpty());
    irc::Config.saslCertFile = File("cert.pem", 0644);
    EXPECT_THAT(app::OfferClientCertificate(driver, false), IsEmpty())
        << "a certificate kept for another use is no business of a plain connection";
}

TEST_F(ClientCertificateTest, ExternalOverAPlainConnectionIsToldItNeedsTls) {
    irc::Config.saslMechanism = irc::SaslMechanism::External;
    irc::Config.saslCertFile = File("cert.pem", 0600);
    EXPECT_THAT(app::OfferClientCertificate(driver, false),
                ElementsAre(HasSubstr("SASL EXTERNAL needs a TLS connection")));
}

TEST_F(ClientCertificateTest, AFileHoldingTheKeyMustBeClosedToOthers) {
    struct Case {
        std::string name;
        mode_t certMode;
        mode_t keyMode; // 0: the key is in the certificate file
        bool refused;
    };
    const std::vector<Case> cases = {
        {"key inside, private", 0600, 0, false},
        {"key inside, readable by group", 0640, 0, true},
        {"key apart, certificate public", 0644, 0600, false},
        {"key apart, readable by others", 0600, 0604, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        irc::Config.saslCertFile = File("cert.pem", c.certMode);
        // The empty name clears a key file left by an earlier row, so that the certificate file is
        // the one judged.
        irc::Config.saslKeyFile = c.keyMode == 0 ? "" : File("key.pem", c.keyMode);
        const std::vector<std::string> told = app::OfferClientCertificate(driver, true);
        if (!c.refused) {
            EXPECT_THAT(told, IsEmpty());
            continue;
        }
        // Stops the test here when the count is wrong, because front() on an empty list is
        // undefined.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_THAT(told.front(), HasSubstr("Client certificate not used: "));
        EXPECT_THAT(told.front(), HasSubstr("too open"));
    }
}

} // namespace
