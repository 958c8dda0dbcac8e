#pragma once

#include "net/FileDescriptor.h"
#include "net/IpAddress.h"

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

using Bytes = std::vector<std::uint8_t>;

// A name server on port 53 of a loopback address of its own (127.x.y.z, never 127.0.0.1 or
// 127.0.0.53), so parallel test runs do not meet. It answers each query with what the
// handler returns, or not at all when the handler returns nothing.
class DnsTestServer {
public:
    using Handler = std::function<std::optional<Bytes>(const Bytes& query)>;
    // Told where the query came from; every datagram returned is sent back, in order.
    using Replies = std::function<std::vector<Bytes>(const Bytes& query, const sockaddr_in& from)>;

    explicit DnsTestServer(Handler handler);
    explicit DnsTestServer(Replies replies);
    ~DnsTestServer();
    DnsTestServer(const DnsTestServer&) = delete;
    DnsTestServer& operator=(const DnsTestServer&) = delete;

    const net::IpAddress& Address() const { return address_; }
    std::string AddressText() const;
    std::vector<Bytes> Queries() const;
    // Waits until `count` queries have come or `timeoutMs` is over; false if they did not come.
    // A client that gave up at once may return before the server has read its query.
    bool AwaitQueries(std::size_t count, int timeoutMs = 5000) const;

private:
    void Serve();

    Replies replies_;
    net::IpAddress address_{};
    net::FileDescriptor socket_;
    mutable std::mutex mutex_;
    mutable std::condition_variable queried_;
    std::vector<Bytes> queries_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The name of a query, dotted, read from its question.
std::string QueryName(const Bytes& query);

// Builds a response to a query: its ID and question, the flags given, then the answers.
class DnsResponse {
public:
    DnsResponse(const Bytes& query, std::uint16_t flags);
    // An answer whose name is a pointer to the question (0xC0 0x0C).
    DnsResponse& Answer(std::uint16_t type, const Bytes& data);
    DnsResponse& Address(const net::IpAddress& a) { return Answer(1, Bytes(a.begin(), a.end())); }
    Bytes Build() const { return bytes_; }

private:
    Bytes bytes_;
    std::uint16_t answers_ = 0;
};

} // namespace nettest
