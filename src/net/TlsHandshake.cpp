#include "net/TlsHandshake.h"

#include "net/SocketBio.h"
#include "platform/Clock.h"

#include <arpa/inet.h>
#include <memory>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <string>

namespace net {
namespace {

// A server written as an address ("203.0.113.5", or "2001:db8::1" from "[2001:db8::1]") proves
// that address, not a name.
bool IsAddressText(const std::string& host) {
    in6_addr addr{};
    return ::inet_pton(AF_INET, host.c_str(), &addr) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), &addr) == 1;
}

// The newest OpenSSL error in words, or what a handshake without one most likely met.
std::string OpenSslReason() {
    const unsigned long e = ERR_peek_last_error();
    if (e != 0) {
        if (const char* reason = ERR_reason_error_string(e))
            return reason;
        char text[256];
        ERR_error_string_n(e, text, sizeof text);
        return text;
    }
    return "the server closed the connection";
}

// Names the server for SNI and tells OpenSSL what the certificate must match.
bool ExpectPeer(SSL* ssl, const TlsPeer& peer) {
    if (IsAddressText(peer.host))
        return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), peer.host.c_str()) == 1;
    // The common name is no place for the server name: a certificate that names the host only
    // there was never made for the name check, so the name must be in subjectAltName.
    SSL_set_hostflags(ssl,
                      X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS | X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
    return SSL_set_tlsext_host_name(ssl, peer.host.c_str()) == 1 &&
           SSL_set1_host(ssl, peer.host.c_str()) == 1;
}

struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

Bio MemoryBio(const std::string& text) {
    return Bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

// A key protected by a passphrase is refused rather than asked about: OpenSSL's own prompt
// would read the terminal under the full-screen display.
int NoPassphrase(char*, int, int, void*) {
    return -1;
}

// Loads the certificate, any chain certificates after it, and the key; why not, in words.
std::string UseClientCertificate(SSL_CTX* ctx, const TlsPeer& peer) {
    const Bio certs = MemoryBio(peer.clientCertPem);
    const std::unique_ptr<X509, X509Free> cert(
        certs ? PEM_read_bio_X509(certs.get(), nullptr, NoPassphrase, nullptr) : nullptr);
    if (!cert || SSL_CTX_use_certificate(ctx, cert.get()) != 1)
        return "no certificate in it (" + OpenSslReason() + ")";
    while (X509* extra = PEM_read_bio_X509(certs.get(), nullptr, NoPassphrase, nullptr))
        if (SSL_CTX_add0_chain_cert(ctx, extra) != 1)
            X509_free(extra);
    ERR_clear_error();
    const Bio keyText =
        MemoryBio(peer.clientKeyPem.empty() ? peer.clientCertPem : peer.clientKeyPem);
    const std::unique_ptr<EVP_PKEY, KeyFree> key(
        keyText ? PEM_read_bio_PrivateKey(keyText.get(), nullptr, NoPassphrase, nullptr) : nullptr);
    if (!key)
        return "no private key, or one with a passphrase (" + OpenSslReason() + ")";
    if (SSL_CTX_use_PrivateKey(ctx, key.get()) != 1 || SSL_CTX_check_private_key(ctx) != 1)
        return "the private key does not belong to the certificate";
    return {};
}

// Why the session cannot be set up, in words; empty when it is.
std::string SetUp(SSL_CTX* ctx, const TlsPeer& peer) {
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(ctx);
    SSL_CTX_set_verify(ctx, peer.verify ? SSL_VERIFY_PEER : SSL_VERIFY_NONE, nullptr);
    // Many IRC servers drop the connection without a close notice. Every line carries its own
    // end, so a missing notice can only cut an unfinished last line; it counts as a close.
    SSL_CTX_set_options(ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (!peer.clientCertPem.empty())
        if (const std::string why = UseClientCertificate(ctx, peer); !why.empty())
            return "TLS: the client certificate cannot be used: " + why;
    return {};
}

} // namespace

TlsHandshake::TlsHandshake(FileDescriptor socket, const TlsPeer& peer, std::int64_t deadlineMs)
    : socket_(std::move(socket)), host_(peer.host), verify_(peer.verify), deadlineMs_(deadlineMs) {
    // Without a name or address to match, any certificate the store trusts would pass.
    if (peer.verify && peer.host.empty()) {
        Fail(drTlsFailed, "TLS: no server name to check the certificate against");
        return;
    }
    context_.reset(SSL_CTX_new(TLS_client_method()));
    if (!context_) {
        Fail(drTlsFailed, "TLS: cannot set up OpenSSL: " + OpenSslReason());
        return;
    }
    if (std::string why = SetUp(context_.get(), peer); !why.empty()) {
        Fail(drTlsFailed, std::move(why));
        return;
    }
    session_.reset(SSL_new(context_.get()));
    BIO* bio = session_ ? NewSocketBio(socket_.Get()) : nullptr;
    if (bio == nullptr) {
        Fail(drTlsFailed, "TLS: cannot set up OpenSSL: " + OpenSslReason());
        return;
    }
    SSL_set_bio(session_.get(), bio, bio);
    if (!ExpectPeer(session_.get(), peer)) {
        Fail(drTlsFailed, "TLS: cannot check the certificate against " + peer.host);
        return;
    }
}

void TlsHandshake::Fail(DriverResult result, std::string error) {
    ERR_clear_error();
    result_ = {nullptr, result, std::move(error)};
    over_ = true;
}

bool TlsHandshake::Step() {
    if (over_)
        return true;
    SSL* ssl = session_.get();
    ERR_clear_error();
    const int r = SSL_connect(ssl);
    if (r == 1) {
        result_ = {std::make_unique<TlsTransport>(std::move(socket_), std::move(context_),
                                                  std::move(session_)),
                   drOk,
                   {}};
        over_ = true;
        return true;
    }
    const int error = SSL_get_error(ssl, r);
    events_ = error == SSL_ERROR_WANT_READ ? POLLIN : error == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
    if (events_ == 0) {
        const long verified = SSL_get_verify_result(ssl);
        if (verify_ && verified != X509_V_OK)
            Fail(drTlsFailed, "TLS: certificate verification failed for " + host_ + ": " +
                                  X509_verify_cert_error_string(verified));
        else
            Fail(drTlsFailed, "TLS: handshake with " + host_ + " failed: " + OpenSslReason());
    } else if (platform::clock().MonotonicMs() >= deadlineMs_) {
        Fail(drTimedOut, "TLS: no handshake with " + host_ + " in time");
    }
    return over_;
}

void TlsHandshake::Wants(std::vector<pollfd>& fds) const {
    if (!over_ && events_ != 0)
        fds.push_back({socket_.Get(), events_, 0});
}

} // namespace net
