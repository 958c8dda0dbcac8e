// Encrypted connections through the driver's registers, as the start-up sequence opens them,
// against a TLS server in the test with certificates of a test authority.

#include "TestSupport.h"
#include "TlsTestServer.h"

#include "net/SocketDriver.h"
#include "net/TcpConnection.h"
#include "net/TcpDriver.h"
#include "net/TlsTransport.h"
#include "platform/VectorTable.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

using namespace net;

namespace {

constexpr IpAddress Loopback = {127, 0, 0, 1};

// Each test gets a fresh authority, a driver and the environment that makes the authority's
// certificate the trusted one. Tests reach the driver through TcpOpen, TcpRead and the like, and
// use driver_ directly for the expected host, the error text and the descriptor.
class TlsDriverTest : public ::testing::Test, protected support::CleanProgramState {
protected:
    void SetUp() override {
        ::setenv("SSL_CERT_FILE", caFile_.Path().c_str(), 1);
        ::unsetenv(NoVerifyVariable);
        // The environment is prepared first, so the driver cannot see a certificate path or a
        // verification setting left over from another test.
        driver_ = std::make_unique<SocketDriver>(resolvConf_.Path());
        ASSERT_TRUE(driver_->Install());
        ASSERT_TRUE(FindTcpDriver());
    }
    void TearDown() override {
        // The driver goes while the temporary files it was given still exist; those are removed
        // later, with the fixture's members.
        driver_.reset();
        ::unsetenv("SSL_CERT_FILE");
        ::unsetenv(NoVerifyVariable);
    }

    bool Open(const nettest::TlsTestServer& server, const std::string& host, TSocketRec& rec) {
        // With an empty host no name is handed over, and the certificate is then checked against
        // the dotted address, 127.0.0.1.
        if (!host.empty())
            driver_->ExpectTlsHost(host);
        return TcpOpen(Loopback, 0, server.Port(), OpenTls, rec);
    }

    // Polls up to 400 times with 5 ms between tries, so it gives up after about two seconds. Tests
    // need it because the server thread answers at its own pace.
    static bool AwaitData(TSocketRec& rec) {
        for (int i = 0; i < 400; ++i) {
            if (TcpDataWaiting(rec))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    struct Line {
        std::string text;
        bool complete;
        bool ok;
    };
    // Bundles the three results of TcpRead so that a test can check text, completeness and success
    // separately. A wait of 0 seconds suits data that must already be there.
    static Line Read(TSocketRec& rec, std::uint16_t seconds = 5) {
        base::String text;
        bool complete = false;
        const bool ok = TcpRead(text, 255, seconds, complete, rec);
        return {text.str(), complete, ok};
    }

    // The order of these members matters: caFile_ is filled from authority_, so the authority has
    // to be constructed first.
    nettest::TestAuthority authority_;
    nettest::TempFile caFile_{authority_.Pem()};
    nettest::TempFile resolvConf_{"nameserver 127.0.0.9\n"};
    std::unique_ptr<SocketDriver> driver_;
};

TEST_F(TlsDriverTest, VerifiedConnectionCarriesLinesBothWays) {
    std::vector<std::string> received;
    nettest::TlsTestServer server(authority_.Issue("DNS:localhost"), [&](SSL* ssl) {
        nettest::LineReader reader(ssl);
        std::string line;
        if (!reader.Next(line))
            return;
        received.push_back(line);
        // The two lines end differently, one in CR LF and one in a bare LF; the client must strip
        // both endings.
        nettest::WriteAll(ssl, "welcome\r\nsecond line\n");
        // Runs until the client closes: Next then returns false and the script ends, which lets
        // the Join below return.
        while (reader.Next(line))
            received.push_back(line);
    });
    TSocketRec rec;
    ASSERT_TRUE(Open(server, "localhost", rec));
    EXPECT_EQ(driver_->LastOpenError(), "");
    EXPECT_GE(driver_->Descriptor(rec.Handle), 0);
    TcpWrite("NICK annie", true, false, rec);
    ASSERT_TRUE(AwaitData(rec));
    Line l = Read(rec);
    EXPECT_EQ(l.text, "welcome");
    EXPECT_TRUE(l.complete);
    l = Read(rec);
    EXPECT_EQ(l.text, "second line");
    EXPECT_TRUE(l.ok);
    TcpWrite("QUIT", true, false, rec);
    TcpClose(rec);
    // The script fills received on the server's thread, so the vector may be compared only after
    // the join.
    server.Join();
    EXPECT_EQ(received, (std::vector<std::string>{"NICK annie", "QUIT"}));
}

struct CheckCase {
    const char* what;
    const char* altNames; // what the server certificate names
    const char* host;     // what the caller expects; empty: the dotted address
    bool trusted;         // issued by the authority in SSL_CERT_FILE
    const char* noVerify; // the environment variable, when set
    const char* error;    // empty when the connection opens
};

// An error text names the host that was checked, which is the dotted address when host is empty.
// The row with checks turned off has both a wrong name and an unknown issuer and still opens. The
// row with "yes" keeps a trusted issuer, so the name is the one thing left to fail.
const CheckCase CheckCases[] = {
    {"the name the caller expects", "DNS:localhost", "localhost", true, nullptr, ""},
    {"another name", "DNS:wronghost", "localhost", true, nullptr,
     "TLS: certificate verification failed for localhost: hostname mismatch"},
    {"an authority the store does not hold", "DNS:localhost", "localhost", false, nullptr,
     "TLS: certificate verification failed for localhost: unable to get local issuer "
     "certificate"},
    {"the dotted address when no name is given", "IP:127.0.0.1", "", true, nullptr, ""},
    {"the dotted address the caller names", "IP:127.0.0.1", "127.0.0.1", true, nullptr, ""},
    {"an IPv6 address the caller names", "IP:::1", "::1", true, nullptr, ""},
    {"another IPv6 address", "IP:::1", "2001:db8::1", true, nullptr,
     "TLS: certificate verification failed for 2001:db8::1: IP address mismatch"},
    {"a name only, where the address is checked", "DNS:localhost", "", true, nullptr,
     "TLS: certificate verification failed for 127.0.0.1: IP address mismatch"},
    {"any certificate with checks turned off", "DNS:wronghost", "localhost", false, "1", ""},
    {"another value of the variable keeps the checks", "DNS:wronghost", "localhost", true, "yes",
     "TLS: certificate verification failed for localhost: hostname mismatch"},
};

TEST_F(TlsDriverTest, CertificateChecks) {
    for (const CheckCase& c : CheckCases) {
        SCOPED_TRACE(c.what);
        // Set or cleared for each row, so that no row runs with the value of the one before.
        if (c.noVerify)
            ::setenv(NoVerifyVariable, c.noVerify, 1);
        else
            ::unsetenv(NoVerifyVariable);
        // This authority has its own key and is not in the file SSL_CERT_FILE points to, so
        // certificates it issues have no known issuer.
        const nettest::TestAuthority stranger("Some other CA");
        const nettest::TestAuthority& issuer = c.trusted ? authority_ : stranger;
        std::string greeting;
        nettest::TlsTestServer server(issuer.Issue(c.altNames), [&](SSL* ssl) {
            nettest::LineReader reader(ssl);
            reader.Next(greeting);
        });
        TSocketRec rec;
        const bool opened = Open(server, c.host, rec);
        EXPECT_EQ(driver_->LastOpenError(), c.error);
        EXPECT_EQ(opened, std::string(c.error).empty());
        if (opened) {
            TcpWrite("hello", true, false, rec);
            TcpClose(rec);
        } else {
            EXPECT_NE(rec.ResultCode, 0);
        }
        // Joining first makes greeting and the handshake flag final. A refused certificate must
        // stop the handshake itself: the server then never runs its script, and greeting stays
        // empty.
        server.Join();
        EXPECT_EQ(server.HandshakeDone(), opened);
        EXPECT_EQ(greeting, opened ? "hello" : "");
    }
}

TEST_F(TlsDriverTest, TheExpectedNameServesOneOpenOnly) {
    nettest::Listener plain;
    driver_->ExpectTlsHost("localhost");
    TSocketRec first;
    // Nothing calls Accept on the plain listener; the kernel completes the connection from the
    // backlog, which is enough for the open to succeed.
    ASSERT_TRUE(TcpOpen(Loopback, 0, plain.Port(), 0, first));
    TcpClose(first);
    // The name was handed over before the plain open and is gone: the address is checked.
    nettest::TlsTestServer server(authority_.Issue("DNS:localhost"), [](SSL*) {});
    TSocketRec second;
    EXPECT_FALSE(TcpOpen(Loopback, 0, server.Port(), OpenTls, second));
    EXPECT_EQ(driver_->LastOpenError(),
              "TLS: certificate verification failed for 127.0.0.1: IP address mismatch");
}

TEST_F(TlsDriverTest, DecryptedLinesCountAsWaitingWhileTheSocketIsQuiet) {
    // Forty lines make 350 bytes (10 of 8 bytes and 30 of 9), far below the 16384 bytes a TLS
    // record can hold.
    constexpr int Lines = 40;
    nettest::TlsTestServer server(authority_.Issue("DNS:localhost"), [&](SSL* ssl) {
        std::string burst;
        for (int i = 0; i < Lines; ++i)
            burst += "line " + std::to_string(i) + "\r\n";
        nettest::WriteAll(ssl, burst); // one record
        std::string done;
        // Waiting for the client's "done" keeps the connection open. If the script returned at
        // once, the closing socket would count as readable and spoil the poll below.
        nettest::LineReader(ssl).Next(done);
    });
    TSocketRec rec;
    ASSERT_TRUE(Open(server, "localhost", rec));
    ASSERT_TRUE(AwaitData(rec));
    EXPECT_EQ(Read(rec).text, "line 0");
    // Everything has left the socket; what is still to read is held by the driver, and the
    // status must say so or the event loop would go to sleep on it.
    pollfd p{driver_->Descriptor(rec.Handle), POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    for (int i = 1; i < Lines; ++i) {
        ASSERT_TRUE(TcpDataWaiting(rec)) << i;
        // With no time to wait, the line has to come from what is already decrypted.
        const Line l = Read(rec, 0);
        ASSERT_EQ(l.text, "line " + std::to_string(i));
        EXPECT_TRUE(l.ok && l.complete);
    }
    EXPECT_FALSE(TcpDataWaiting(rec));
    TcpWrite("done", true, false, rec);
    TcpClose(rec);
}

// The server sends one whole line and one without an ending, then goes away. Both ways of leaving
// must look the same to the reader: the text stays available, and only then does the connection
// count as ended.
TEST_F(TlsDriverTest, PeerCloseLeavesTheLastLinesReadable) {
    for (const bool notice : {true, false}) {
        SCOPED_TRACE(notice ? "with a close notice" : "socket closed without one");
        nettest::TlsTestServer server(authority_.Issue("DNS:localhost"), [&](SSL* ssl) {
            nettest::WriteAll(ssl, "bye\r\npartial");
            if (notice)
                SSL_shutdown(ssl);
        });
        TSocketRec rec;
        ASSERT_TRUE(Open(server, "localhost", rec));
        // Once the server has finished, everything it will ever send is on its way, so the checks
        // below do not race with its writes.
        server.Join();
        ASSERT_TRUE(AwaitData(rec));
        // The peer has gone, but unread text remains, so the connection must still be reported as
        // alive.
        EXPECT_TRUE(TcpAlive(rec));
        EXPECT_EQ(Read(rec).text, "bye");
        const Line last = Read(rec);
        EXPECT_EQ(last.text, "partial");
        // "partial" never got a line ending; the end of the stream completes it instead.
        EXPECT_TRUE(last.complete);
        EXPECT_FALSE(TcpAlive(rec));
        EXPECT_FALSE(Read(rec).ok);
        TcpClose(rec);
    }
}

TEST_F(TlsDriverTest, LargeWriteToASlowReaderArrivesWholeAndInOrder) {
    // Each line is a number, a space and 200 bytes, so the whole comes to about 4.1 million bytes,
    // far more than the small send buffer takes at once. Writes must therefore cope with a full
    // socket.
    constexpr int Lines = 20000;
    const std::string body(200, 'x');
    int inOrder = 0;
    nettest::TlsTestServer server(authority_.Issue("DNS:localhost"), [&](SSL* ssl) {
        // The client fills its small send buffer before anything is read here.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        nettest::LineReader reader(ssl);
        std::string line;
        while (inOrder < Lines && reader.Next(line) && line == std::to_string(inOrder) + " " + body)
            ++inOrder;
    });
    TSocketRec rec;
    ASSERT_TRUE(Open(server, "localhost", rec));
    const int small = 4096;
    ::setsockopt(driver_->Descriptor(rec.Handle), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    for (int i = 0; i < Lines; ++i)
        TcpWrite(base::String(std::to_string(i) + " " + body), true, false, rec);
    // The join comes before TcpClose, so the lines have to arrive without a close to push them
    // out.
    server.Join();
    EXPECT_EQ(inOrder, Lines);
    TcpClose(rec);
}

TEST_F(TlsDriverTest, WritingToAServerThatHasGoneEndsTheConnectionNotTheProgram) {
    // The empty script makes the server leave as soon as the handshake is done.
    nettest::TlsTestServer server(authority_.Issue("DNS:localhost"), [](SSL*) {});
    TSocketRec rec;
    ASSERT_TRUE(Open(server, "localhost", rec));
    server.Join();
    // The first writes may still be taken by the socket; later ones meet the reset connection,
    // which without care would raise SIGPIPE.
    for (int i = 0; i < 50; ++i) {
        TcpWrite("PRIVMSG #zendrel :anyone there?", true, false, rec);
        // The pauses add up to at least 250 ms, time for the reset to come back and be noticed by
        // a later write.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(TcpAlive(rec));
    TcpClose(rec);
}

// The kernel completes the TCP connect from the backlog, so the limit of 300 can run out only
// while waiting for the server's side of the handshake. The result must be a time-out, not a
// general TLS failure.
TEST(TlsConnect, TheOpenTimeOutCoversTheHandshake) {
    nettest::Listener silent; // completes TCP connections and never says a word
    const TcpConnection::Opened opened =
        TcpConnection::Connect(Loopback, silent.Port(), 0, 300, TlsPeer{"localhost", true, {}, {}});
    EXPECT_EQ(opened.connection, nullptr);
    EXPECT_EQ(opened.result, drTimedOut);
    EXPECT_EQ(opened.error, "TLS: no handshake with localhost in time");
}

// The listener is there to be reached, so the missing name is what the open fails on. The error
// text pins the cause; the result code just has to differ from drOk.
TEST(TlsConnect, ANameOrAddressToCheckIsRequired) {
    nettest::Listener listener;
    const TcpConnection::Opened opened =
        TcpConnection::Connect(Loopback, listener.Port(), 0, 1000, TlsPeer{"", true, {}, {}});
    EXPECT_EQ(opened.connection, nullptr);
    EXPECT_NE(opened.result, drOk);
    EXPECT_EQ(opened.error, "TLS: no server name to check the certificate against");
}

std::string PemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own memory, so the text is copied before the BIO is freed.
    std::string pem(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return pem;
}

std::string PemOf(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted and needs no passphrase to load.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return pem;
}

// A client certificate that cannot be used stops the open before the handshake, with the
// reason; a passphrase is never asked for on the terminal.
TEST(TlsConnect, AClientCertificateThatCannotBeUsedIsRefusedWithTheReason) {
    const nettest::TestAuthority authority;
    const nettest::ServerIdentity mine = authority.Issue("DNS:annie");
    // A second identity from the same authority supplies a valid key that belongs to another
    // certificate, for the mismatch case.
    const nettest::ServerIdentity other = authority.Issue("DNS:bob");
    const std::string cert = PemOf(mine.cert.get());
    const std::string key = PemOf(mine.key.get());
    struct Case {
        std::string certPem, keyPem, reason;
    };
    const std::vector<Case> cases = {
        {"not a certificate", key, "no certificate in it"},
        {cert, "not a key", "no private key"},
        {cert, "", "no private key"},
        {cert, PemOf(other.key.get()), "the private key does not belong to the certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // This listener never answers a handshake. If the certificate were looked at too late, the
        // open would end in a time-out instead of drTlsFailed.
        nettest::Listener listener;
        const TcpConnection::Opened opened = TcpConnection::Connect(
            Loopback, listener.Port(), 0, 1000, TlsPeer{"localhost", true, c.certPem, c.keyPem});
        EXPECT_EQ(opened.connection, nullptr);
        EXPECT_EQ(opened.result, drTlsFailed);
        // Only the beginning is compared, which leaves room for further detail after the reason.
        EXPECT_TRUE(
            opened.error.starts_with("TLS: the client certificate cannot be used: " + c.reason))
            << opened.error;
    }
}

} // namespace
