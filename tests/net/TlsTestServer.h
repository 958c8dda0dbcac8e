#pragma once

#include "TestSupport.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <openssl/ssl.h>
#include <string>
#include <string_view>
#include <thread>

namespace nettest {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// A server's key and its certificate.
struct ServerIdentity {
    Key key;
    Cert cert;
};

// A certificate authority made for one test, with the server certificates it signs.
class TestAuthority {
public:
    explicit TestAuthority(const char* name = "Zendrel test CA");
    // The authority's certificate in PEM, for SSL_CERT_FILE.
    std::string Pem() const;
    // A server certificate whose subjectAltName is `altNames` ("DNS:localhost", "IP:...").
    ServerIdentity Issue(const std::string& altNames) const;
    // A server certificate that names its host only as the subject's common name.
    ServerIdentity IssueCommonNameOnly(const char* commonName) const;

private:
    Key key_;
    Cert cert_;
};

// A TLS server on 127.0.0.1 for one connection. A thread accepts, completes the handshake
// and hands the session to the test's script; blocking calls give up after five seconds, so
// a client that never comes cannot hang the test.
class TlsTestServer {
public:
    using Script = std::function<void(SSL*)>;
    TlsTestServer(const ServerIdentity& identity, Script script);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    std::uint16_t Port() const { return listener_.Port(); }
    // Waits for the thread to end.
    void Join();
    bool HandshakeDone() const { return handshakeDone_; }

private:
    void Serve(Script script);

    Listener listener_;
    SSL_CTX* context_ = nullptr;
    std::atomic<bool> handshakeDone_{false};
    std::thread thread_;
};

// Lines read from a session, without their CR LF.
class LineReader {
public:
    explicit LineReader(SSL* ssl) : ssl_(ssl) {}
    // False when the stream ended (or failed) before a whole line came.
    bool Next(std::string& line);

private:
    SSL* ssl_;
    std::string buffer_;
};

void WriteAll(SSL* ssl, std::string_view bytes);

} // namespace nettest
