/*
 * Asks name servers one after another over UDP without blocking. Step opens an endpoint and sends
 * the query, takes whatever datagrams have arrived, and returns until the server's deadline
 * passes, when it moves on. At most one endpoint is open at a time, and rec_ and deadlineMs_
 * belong to it.
 */
#include "net/DnsExchange.h"

#include "net/DriverResult.h"
#include "platform/Clock.h"

#include <poll.h>
#include <span>

namespace net {
namespace {

constexpr std::uint16_t DnsPort = 53;

} // namespace

// The question is read from the member copies, so query_ and length_ must stay declared before
// question_.
TDnsExchange::TDnsExchange(const DnsBuffer& query, std::uint16_t length)
    : query_(query), length_(length),
      question_(ReadDnsQuestion(std::span<const std::uint8_t>(query_.data(), length_))) {
    if (question_ && DriverInfo != nullptr)
        servers_ = DriverInfo->NameServers();
    if (!question_)
        over_ = true;
}

TDnsExchange::~TDnsExchange() {
    Close();
}

void TDnsExchange::Close() {
    if (open_)
        UdpClose(rec_);
    open_ = false;
}

bool TDnsExchange::AskNext() {
    Close();
    // nextServer_ only moves forward, so no entry in the list is asked twice; a server that cannot
    // be opened or sent to is passed over without a wait.
    while (nextServer_ < servers_.size()) {
        rec_ = TSocketRec{};
        open_ = UdpOpen(servers_[nextServer_++], 0, DnsPort, rec_);
        if (open_ && UdpSend(query_, length_, 0, 0, rec_)) {
            deadlineMs_ = platform::clock().MonotonicMs() + TimeoutMs;
            return true;
        }
        Close();
    }
    return false;
}

bool TDnsExchange::TakeArrived() {
    for (;;) {
        std::uint16_t received = 0, extra1 = 0, extra2 = 0;
        // No time at all: only what has already arrived is taken.
        if (!UdpReceive(answer_, DnsMessageSize, 0, received, extra1, extra2, rec_)) {
            // A failed endpoint (the server's port unreachable) has nothing more to say.
            if (rec_.ResultCode != drTimedOut)
                deadlineMs_ = Expired;
            return false;
        }
        const std::span<const std::uint8_t> reply(answer_.data(), received);
        // Any reply to the question ends the exchange, even an error or a truncated one; the next
        // server is not asked for a better one.
        if (ReadDnsAnswer(reply, *question_).status != DnsStatus::NotAnAnswer) {
            answerLength_ = received;
            return true;
        }
    }
}

bool TDnsExchange::Step() {
    while (!over_) {
        if (!open_ && !AskNext()) {
            over_ = true;
            break;
        }
        if (TakeArrived()) {
            answered_ = true;
            over_ = true;
            Close();
            break;
        }
        if (platform::clock().MonotonicMs() < deadlineMs_)
            return false;
        // The loop goes round to ask the next server within this same step.
        Close();
    }
    return true;
}

void TDnsExchange::Wants(std::vector<pollfd>& fds) const {
    if (!open_)
        return;
    TDriverWaits waits;
    DriverWaits(rec_.Handle, waits);
    for (std::size_t i = 0; i < waits.Count; ++i)
        fds.push_back({waits.Fds[i].fd, waits.Fds[i].events, 0});
}

} // namespace net
