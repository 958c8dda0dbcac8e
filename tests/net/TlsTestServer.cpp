/*
 * Makes certificates in memory and runs a TLS server for one connection on a thread of its own. A
 * TestAuthority signs the identities it issues, and its Pem text lets a client trust them.
 * TlsTestServer loads such an identity, accepts one client and passes the encrypted session to the
 * test's script, which talks through LineReader and WriteAll. What a script writes into the test's
 * variables may be read after Join.
 */
#include "TlsTestServer.h"

#include "net/SocketBio.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <sys/socket.h>
#include <vector>

namespace nettest {
namespace {

Key MakeKey() {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!key)
        throw std::runtime_error("cannot make a key");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Subject and issuer are given as context because some extension values are worked out from
    // them.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr)
        throw std::runtime_error("bad certificate extension");
    // X509_add_ext stores a copy, at the end for position -1, so the original is still ours to
    // free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

struct Extension {
    int nid;
    std::string value;
};

// A certificate for `key`, signed by `signer` in the name of `issuer` (itself when null).
Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* signer, long serial,
              const std::vector<Extension>& extensions) {
    Cert cert(X509_new());
    X509* c = cert.get();
    // The field counts from zero: 2 means version 3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Valid from an hour ago until a day from now, so a small clock difference does not matter.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    for (const Extension& e : extensions)
        AddExtension(c, issuer ? issuer : c, e.nid, e.value.c_str());
    // Signing comes last because the signature covers all the fields set above; a later change
    // would invalidate it.
    if (X509_sign(c, signer, EVP_sha256()) == 0)
        throw std::runtime_error("cannot sign a certificate");
    return cert;
}

} // namespace

// A null issuer makes the certificate self-signed. It is signed with key_, so key_ has to be
// declared before cert_ in the class.
TestAuthority::TestAuthority(const char* name)
    : key_(MakeKey()), cert_(MakeCert(key_.get(), name, nullptr, key_.get(), 1,
                                      {{NID_basic_constraints, "critical,CA:TRUE"},
                                       {NID_key_usage, "critical,keyCertSign,cRLSign"}})) {}

std::string TestAuthority::Pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert_.get());
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return pem;
}

ServerIdentity TestAuthority::Issue(const std::string& altNames) const {
    Key key = MakeKey();
    Cert cert = MakeCert(key.get(), "test server", cert_.get(), key_.get(), 2,
                         {{NID_subject_alt_name, altNames}, {NID_ext_key_usage, "serverAuth"}});
    return {std::move(key), std::move(cert)};
}

ServerIdentity TestAuthority::IssueCommonNameOnly(const char* commonName) const {
    Key key = MakeKey();
    Cert cert = MakeCert(key.get(), commonName, cert_.get(), key_.get(), 3,
                         {{NID_ext_key_usage, "serverAuth"}});
    return {std::move(key), std::move(cert)};
}

TlsTestServer::TlsTestServer(const ServerIdentity& identity, Script script)
    : context_(SSL_CTX_new(TLS_server_method())) {
    // The context takes its own references to certificate and key, so identity may be a temporary.
    if (context_ == nullptr || SSL_CTX_use_certificate(context_, identity.cert.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context_, identity.key.get()) != 1)
        throw std::runtime_error("cannot set up the test server");
    // The thread starts last, since Serve uses the context straight away.
    thread_ = std::thread([this, s = std::move(script)] { Serve(s); });
}

TlsTestServer::~TlsTestServer() {
    // The thread must have ended before the context it uses is freed.
    Join();
    SSL_CTX_free(context_);
}

void TlsTestServer::Join() {
    // The check allows repeated calls: a test may join early and the destructor joins again.
    if (thread_.joinable())
        thread_.join();
}

void TlsTestServer::Serve(Script script) {
    net::FileDescriptor peer = listener_.Accept();
    if (!peer.Valid())
        return;
    // A read or write stuck for five seconds fails, so a silent client cannot hold up Join for
    // ever.
    const timeval limit{5, 0};
    ::setsockopt(peer.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(peer.Get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(context_);
    // The driver's own BIO, so that a client that has gone cannot end the test by SIGPIPE.
    BIO* bio = net::NewSocketBio(peer.Get());
    // One BIO serves both directions; the session now owns it, and SSL_free releases it.
    SSL_set_bio(ssl, bio, bio);
    if (SSL_accept(ssl) == 1) {
        handshakeDone_ = true;
        script(ssl);
    }
    // SSL_free sends no close notice; a script that wants one calls SSL_shutdown itself.
    SSL_free(ssl);
}

// One read may bring several lines, so the rest stays in buffer_ for the next call: "a\r\nb\n"
// gives "a", then "b" without reading again. When the stream ends, an unfinished line is not
// returned.
bool LineReader::Next(std::string& line) {
    for (;;) {
        if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
            line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        char chunk[16384];
        const int n = SSL_read(ssl_, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

void WriteAll(SSL* ssl, std::string_view bytes) {
    while (!bytes.empty()) {
        const int n = SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
        // A client that has gone ends the writing quietly; the test sees it by what did not
        // arrive.
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace nettest
