/*
 * Carries a byte stream through an OpenSSL session on a non-blocking socket. Start drives a
 * TlsHandshake to its end and returns its result; from then on Receive and Send make one OpenSSL
 * transfer call each and hand an unsuccessful return to Failure. Failure records which socket
 * event OpenSSL needs, for WaitEvents, or marks the session broken, which the destructor reads.
 */
#include "net/TlsTransport.h"

#include "net/TlsHandshake.h"

#include <cerrno>
#include <cstdlib>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <string_view>

namespace net {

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
    // OpenSSL's error queue belongs to the thread, so entries left here would be seen by the next
    // session used on it.
    ERR_clear_error();
}

TlsTransport::Started TlsTransport::Start(FileDescriptor socket, const TlsPeer& peer,
                                          std::int64_t deadlineMs) {
    TlsHandshake handshake(std::move(socket), peer, deadlineMs);
    StepToEnd(handshake);
    return handshake.TakeResult();
}

Transport::Outcome TlsTransport::Failure(int ret, bool writing) {
    // SSL_get_error reads the error queue, so it must come before ERR_clear_error; errno is copied
    // in between because the clearing may change it.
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
    // SSL_get_error is reliable only if the queue was empty before the call it judges.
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
    // If Receive takes 100 bytes of a decrypted 300-byte record, 200 stay in the session while the
    // socket may show nothing to read.
    return SSL_pending(session_.get()) > 0;
}

short TlsTransport::WaitEvents(short wanted) const {
    // A read that needs a write sets POLLOUT, so WaitEvents(POLLIN) then gives POLLOUT; the next
    // successful transfer resets the field to 0 and the caller's own wish counts again.
    return blockedOn_ != 0 ? blockedOn_ : wanted;
}

} // namespace net
