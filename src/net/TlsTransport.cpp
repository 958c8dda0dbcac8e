#include "net/TlsTransport.h"

#include "net/SocketBio.h"
#include "net/Waiting.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <string_view>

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

TlsTransport::Started Refused(DriverResult result, std::string error) {
    ERR_clear_error();
    return {nullptr, result, std::move(error)};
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

} // namespace

bool TlsVerifyWanted() {
    const char* value = std::getenv(NoVerifyVariable);
    return value == nullptr || std::string_view(value) != "1";
}

void TlsTransport::ContextFree::operator()(ssl_ctx_st* ctx) const {
    SSL_CTX_free(ctx);
}

void TlsTransport::SessionFree::operator()(ssl_st* ssl) const {
    SSL_free(ssl);
}

TlsTransport::TlsTransport(FileDescriptor socket, Context context, Session session)
    : socket_(std::move(socket)), context_(std::move(context)), session_(std::move(session)) {}

TlsTransport::~TlsTransport() {
    // One try at the close notice; the socket is non-blocking, so this never waits.
    if (!broken_)
        SSL_shutdown(session_.get());
    ERR_clear_error();
}

TlsTransport::Started TlsTransport::Start(FileDescriptor socket, const TlsPeer& peer,
                                          std::int64_t deadlineMs) {
    // Without a name or address to match, any certificate the store trusts would pass.
    if (peer.verify && peer.host.empty())
        return Refused(drTlsFailed, "TLS: no server name to check the certificate against");
    Context context(SSL_CTX_new(TLS_client_method()));
    if (!context)
        return Refused(drTlsFailed, "TLS: cannot set up OpenSSL: " + OpenSslReason());
    SSL_CTX* ctx = context.get();
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(ctx);
    SSL_CTX_set_verify(ctx, peer.verify ? SSL_VERIFY_PEER : SSL_VERIFY_NONE, nullptr);
    // Many IRC servers drop the connection without a close notice. Every line carries its own
    // end, so a missing notice can only cut an unfinished last line; it counts as a close.
    SSL_CTX_set_options(ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (!peer.clientCertPem.empty())
        if (const std::string why = UseClientCertificate(ctx, peer); !why.empty())
            return Refused(drTlsFailed, "TLS: the client certificate cannot be used: " + why);

    Session session(SSL_new(ctx));
    BIO* bio = session ? NewSocketBio(socket.Get()) : nullptr;
    if (bio == nullptr)
        return Refused(drTlsFailed, "TLS: cannot set up OpenSSL: " + OpenSslReason());
    SSL* ssl = session.get();
    SSL_set_bio(ssl, bio, bio);
    if (!ExpectPeer(ssl, peer))
        return Refused(drTlsFailed, "TLS: cannot check the certificate against " + peer.host);

    for (;;) {
        ERR_clear_error();
        const int r = SSL_connect(ssl);
        if (r == 1)
            break;
        const int error = SSL_get_error(ssl, r);
        const short events = error == SSL_ERROR_WANT_READ    ? POLLIN
                             : error == SSL_ERROR_WANT_WRITE ? POLLOUT
                                                             : 0;
        if (events == 0) {
            const long verified = SSL_get_verify_result(ssl);
            if (peer.verify && verified != X509_V_OK)
                return Refused(drTlsFailed, "TLS: certificate verification failed for " +
                                                peer.host + ": " +
                                                X509_verify_cert_error_string(verified));
            return Refused(drTlsFailed,
                           "TLS: handshake with " + peer.host + " failed: " + OpenSslReason());
        }
        if (!WaitUntil(socket.Get(), events, deadlineMs))
            return Refused(drTimedOut, "TLS: no handshake with " + peer.host + " in time");
    }
    return {
        std::make_unique<TlsTransport>(std::move(socket), std::move(context), std::move(session)),
        drOk,
        {}};
}

Transport::Outcome TlsTransport::Failure(int ret, bool writing) {
    const int error = SSL_get_error(session_.get(), ret);
    const int savedErrno = errno;
    ERR_clear_error();
    switch (error) {
    case SSL_ERROR_WANT_READ:
        blockedOn_ = POLLIN;
        return {Result::WouldBlock, 0};
    case SSL_ERROR_WANT_WRITE:
        blockedOn_ = POLLOUT;
        return {Result::WouldBlock, 0};
    case SSL_ERROR_ZERO_RETURN:
        return {Result::Closed, 0};
    case SSL_ERROR_SYSCALL:
        // After a failed system call OpenSSL must not be used to send a close notice.
        broken_ = true;
        if (writing && (savedErrno == EPIPE || savedErrno == ECONNRESET))
            return {Result::Closed, 0, savedErrno};
        return {Result::Failed, 0, savedErrno};
    default:
        broken_ = true;
        return {Result::Failed, 0};
    }
}

Transport::Outcome TlsTransport::Receive(std::span<char> into) {
    if (into.empty())
        return {Result::Done, 0};
    ERR_clear_error();
    std::size_t n = 0;
    if (SSL_read_ex(session_.get(), into.data(), into.size(), &n) == 1) {
        blockedOn_ = 0;
        return {Result::Done, n};
    }
    return Failure(0, false);
}

Transport::Outcome TlsTransport::Send(std::span<const char> bytes) {
    if (bytes.empty())
        return {Result::Done, 0};
    ERR_clear_error();
    std::size_t n = 0;
    if (SSL_write_ex(session_.get(), bytes.data(), bytes.size(), &n) == 1) {
        blockedOn_ = 0;
        return {Result::Done, n};
    }
    return Failure(0, true);
}

bool TlsTransport::Pending() const {
    return SSL_pending(session_.get()) > 0;
}

short TlsTransport::WaitEvents(short wanted) const {
    return blockedOn_ != 0 ? blockedOn_ : wanted;
}

} // namespace net
