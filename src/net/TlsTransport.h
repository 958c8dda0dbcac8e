#pragma once

#include "net/DriverResult.h"
#include "net/FileDescriptor.h"
#include "net/Transport.h"

#include <cstdint>
#include <memory>
#include <string>

struct ssl_st;
struct ssl_ctx_st;

namespace net {

// Turns certificate checks off for servers with certificates of their own making (test
// servers): set to 1 in the environment. Anything else leaves verification on.
inline constexpr const char* NoVerifyVariable = "ZIRC_TLS_NOVERIFY";
bool TlsVerifyWanted();

// What an encrypted connection expects of its server.
struct TlsPeer {
    // The name the certificate must carry, sent as the server name too; a dotted address is
    // checked against the certificate's IP entries instead.
    std::string host;
    bool verify = true;
    // A certificate to show the server (for SASL EXTERNAL), as PEM text, and its private key;
    // the key may be in the certificate's text instead. Empty: the client shows none.
    std::string clientCertPem;
    std::string clientKeyPem;
};

// TLS over a connected non-blocking socket, through Debian's OpenSSL. The server certificate
// is checked against the system's certificate store (or the file SSL_CERT_FILE names).
class TlsTransport final : public Transport {
public:
    struct ContextFree {
        void operator()(ssl_ctx_st* ctx) const;
    };
    struct SessionFree {
        void operator()(ssl_st* ssl) const;
    };
    using Context = std::unique_ptr<ssl_ctx_st, ContextFree>;
    using Session = std::unique_ptr<ssl_st, SessionFree>;

    struct Started {
        std::unique_ptr<TlsTransport> transport;
        DriverResult result = drFailed;
        std::string error; // why it failed, in words for the user
    };
    // Runs the handshake, waiting on the socket until the deadline (the installed clock's
    // milliseconds) at most.
    static Started Start(FileDescriptor socket, const TlsPeer& peer, std::int64_t deadlineMs);

    TlsTransport(FileDescriptor socket, Context context, Session session);
    ~TlsTransport() override;
    TlsTransport(const TlsTransport&) = delete;
    TlsTransport& operator=(const TlsTransport&) = delete;

    Outcome Receive(std::span<char> into) override;
    Outcome Send(std::span<const char> bytes) override;
    int Descriptor() const override { return socket_.Get(); }
    bool Pending() const override;
    short WaitEvents(short wanted) const override;

private:
    // Sorts a failed OpenSSL call into the transport's results.
    Outcome Failure(int ret, bool writing);

    // Declared first so that the socket outlives the session that writes its close notice.
    FileDescriptor socket_;
    Context context_;
    Session session_;
    short blockedOn_ = 0; // what the last operation that could not go on waits for
    bool broken_ = false; // a fatal error: no close notice may be sent
};

} // namespace net
