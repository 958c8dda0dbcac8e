/*
 * Runs a small UDP name server on a thread of its own and builds raw replies for it. The socket is
 * bound before the thread starts, and the destructor joins the thread before the members it uses
 * go away. The callback runs on the server's thread, so whatever it shares with the test must
 * allow for that.
 */
#include "DnsTestServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

// Wraps the handler as a Replies callback, so Serve knows one kind: a reply becomes a list of one,
// nothing becomes an empty list and the client hears no answer.
DnsTestServer::DnsTestServer(Handler handler)
    : DnsTestServer(Replies([handler = std::move(handler)](const Bytes& q, const sockaddr_in&) {
          std::vector<Bytes> out;
          if (std::optional<Bytes> reply = handler(q))
              out.push_back(std::move(*reply));
          return out;
      })) {}

DnsTestServer::DnsTestServer(Replies replies) : replies_(std::move(replies)) {
    std::mt19937 random(static_cast<unsigned>(::getpid()) ^ std::random_device{}());
    for (int attempt = 0; attempt < 50 && !socket_.Valid(); ++attempt) {
        address_ = {127, 77, static_cast<std::uint8_t>(random() % 250 + 1),
                    static_cast<std::uint8_t>(random() % 250 + 2)};
        net::FileDescriptor fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(53);
        std::memcpy(&sa.sin_addr, address_.data(), 4);
        if (::bind(fd.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0)
            socket_ = std::move(fd);
    }
    if (!socket_.Valid())
        throw std::runtime_error("cannot bind a test name server on loopback port 53");
    thread_ = std::thread([this] { Serve(); });
}

DnsTestServer::~DnsTestServer() {
    stop_ = true;
    thread_.join();
}

std::string DnsTestServer::AddressText() const {
    return std::to_string(address_[0]) + "." + std::to_string(address_[1]) + "." +
           std::to_string(address_[2]) + "." + std::to_string(address_[3]);
}

std::vector<Bytes> DnsTestServer::Queries() const {
    std::lock_guard lock(mutex_);
    return queries_;
}

bool DnsTestServer::AwaitQueries(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return queried_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return queries_.size() >= count; });
}

void DnsTestServer::Serve() {
    while (!stop_) {
        pollfd p{socket_.Get(), POLLIN, 0};
        if (::poll(&p, 1, 20) != 1)
            continue;
        std::uint8_t buf[1024];
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n = ::recvfrom(socket_.Get(), buf, sizeof buf, 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n <= 0)
            continue;
        const Bytes query(buf, buf + n);
        {
            // Recorded before the reply goes out, so a client that has its answer finds its query
            // in Queries(). The lock ends before the callback runs, which may therefore call
            // Queries() itself.
            std::lock_guard lock(mutex_);
            queries_.push_back(query);
        }
        queried_.notify_all();
        for (const Bytes& reply : replies_(query, from))
            ::sendto(socket_.Get(), reply.data(), reply.size(), 0,
                     reinterpret_cast<sockaddr*>(&from), fromLen);
    }
}

std::string QueryName(const Bytes& query) {
    std::string name;
    // The question starts after the 12-byte header. With 4 dual 7 example 0 the index goes 12, 17,
    // 25 and the name is dual.example; a length running past the end is cut to the bytes there
    // are.
    std::size_t i = 12;
    while (i < query.size() && query[i] != 0) {
        const std::size_t len = query[i];
        if (!name.empty())
            name += '.';
        name.append(reinterpret_cast<const char*>(query.data()) + i + 1,
                    std::min(len, query.size() - i - 1));
        i += 1 + len;
    }
    return name;
}

DnsResponse::DnsResponse(const Bytes& query, std::uint16_t flags) : bytes_(query) {
    bytes_[2] = static_cast<std::uint8_t>(flags >> 8);
    bytes_[3] = static_cast<std::uint8_t>(flags & 0xFF);
}

DnsResponse& DnsResponse::Answer(std::uint16_t type, const Bytes& data) {
    // 0xC00C points to offset 12, the question's name; then come the type, class 1, a life of
    // 0x0E10 = 3600 seconds and the data length, high bytes first.
    const std::uint8_t record[] = {0xC0,
                                   0x0C,
                                   static_cast<std::uint8_t>(type >> 8),
                                   static_cast<std::uint8_t>(type & 0xFF),
                                   0,
                                   1,
                                   0,
                                   0,
                                   0x0E,
                                   0x10,
                                   static_cast<std::uint8_t>(data.size() >> 8),
                                   static_cast<std::uint8_t>(data.size() & 0xFF)};
    bytes_.insert(bytes_.end(), std::begin(record), std::end(record));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    ++answers_;
    bytes_[6] = static_cast<std::uint8_t>(answers_ >> 8);
    bytes_[7] = static_cast<std::uint8_t>(answers_ & 0xFF);
    return *this;
}

} // namespace nettest
