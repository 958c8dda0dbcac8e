#include "net/SocketBio.h"

#include <cerrno>
#include <cstdint>
#include <sys/socket.h>

namespace net {
namespace {

bool Transient(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

int Fd(BIO* bio) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
}

int SocketWrite(BIO* bio, const char* data, int length) {
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::send(Fd(bio), data, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    if (n < 0 && Transient(errno))
        BIO_set_retry_write(bio);
    return static_cast<int>(n);
}

int SocketRead(BIO* bio, char* data, int length) {
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::recv(Fd(bio), data, static_cast<std::size_t>(length), 0);
    if (n < 0 && Transient(errno))
        BIO_set_retry_read(bio);
    return static_cast<int>(n);
}

long SocketControl(BIO*, int command, long, void*) {
    // Writes go straight to the socket, so there is never anything to flush; every other
    // request is one this BIO does not support.
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int SocketCreate(BIO* bio) {
    BIO_set_init(bio, 1);
    return 1;
}

// The method table lives for the whole run, as OpenSSL's own methods do.
const BIO_METHOD* Method() {
    static BIO_METHOD* const method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "zirc socket");
        if (m == nullptr)
            return m;
        BIO_meth_set_write(m, SocketWrite);
        BIO_meth_set_read(m, SocketRead);
        BIO_meth_set_ctrl(m, SocketControl);
        BIO_meth_set_create(m, SocketCreate);
        return m;
    }();
    return method;
}

} // namespace

BIO* NewSocketBio(int fd) {
    const BIO_METHOD* method = Method();
    if (method == nullptr)
        return nullptr;
    BIO* bio = BIO_new(method);
    if (bio != nullptr)
        BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
    return bio;
}

} // namespace net
