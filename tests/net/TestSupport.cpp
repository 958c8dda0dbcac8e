/*
 * Gives network tests their temporary files and loopback sockets. A TempFile's path is handed to
 * code that reads configuration from disk, and a Listener's port to code that connects.
 * FullListener builds on Listener and holds one connection of its own to occupy the queue. Setup
 * failures throw std::runtime_error, while Accept reports a quiet wait by its return value.
 */
#include "TestSupport.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

TempFile::TempFile(std::string_view text) {
    char name[] = "/tmp/zirc-net-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    path_ = name;
    const ssize_t n = ::write(fd, text.data(), text.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("short write to a temporary file");
}

TempFile::~TempFile() {
    ::unlink(path_.c_str());
}

Listener::Listener(int backlog) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(fd_.Get(), backlog) != 0)
        throw std::runtime_error("cannot listen on loopback");
    // The bind left the port at 0, so the number the kernel picked has to be read back from the
    // socket.
    socklen_t len = sizeof sa;
    ::getsockname(fd_.Get(), reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
}

net::FileDescriptor Listener::Accept(int timeoutMs) {
    pollfd p{fd_.Get(), POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1)
        return net::FileDescriptor();
    net::FileDescriptor peer(::accept4(fd_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    const int one = 1;
    ::setsockopt(peer.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return peer;
}

FullListener::FullListener() : first_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // listener_ is declared before first_, so it is already listening here and its port is known.
    sa.sin_port = htons(listener_.Port());
    if (::connect(first_.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
        throw std::runtime_error("cannot fill the listener's backlog");
}

void SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE; a
        // partial send only shortens the view for the next round.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            throw std::runtime_error("send failed");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace nettest
