#pragma once

#include "net/DnsMessage.h"
#include "net/IpAddress.h"
#include "net/Stepped.h"
#include "net/TcpDriver.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace net {

// One DNS query put to the driver's name servers in turn, in steps: sent to a server, then its
// answer waited for, 10 seconds for each, the next server asked when one is silent or fails.
// Only a datagram that answers the query's own ID and question from the server asked counts
// as an answer; any other is dropped and the wait goes on.
class TDnsExchange final : public TStepped {
public:
    static constexpr std::int64_t TimeoutMs = 10'000;

    // The first `length` bytes of `query`; a query whose question cannot be read is over at
    // once, unanswered.
    TDnsExchange(const DnsBuffer& query, std::uint16_t length);
    ~TDnsExchange() override;
    TDnsExchange(const TDnsExchange&) = delete;
    TDnsExchange& operator=(const TDnsExchange&) = delete;

    bool Step() override;
    void Wants(std::vector<pollfd>& fds) const override;
    std::int64_t WakeMs() const override { return open_ ? deadlineMs_ : NoWake; }

    // Once over: whether a server answered, and the answer's bytes.
    bool Answered() const { return answered_; }
    const DnsBuffer& Answer() const { return answer_; }
    std::uint16_t AnswerLength() const { return answerLength_; }
    // What was asked; there is one whenever an answer came.
    const std::optional<DnsQuestion>& Question() const { return question_; }

private:
    // Sends the query to the next server that takes it; false when none is left.
    bool AskNext();
    void Close();
    // Reads what has arrived; true once the answer is among it.
    bool TakeArrived();

    DnsBuffer query_;
    std::uint16_t length_;
    std::optional<DnsQuestion> question_;
    std::vector<IpAddress> servers_;
    std::size_t nextServer_ = 0;
    TSocketRec rec_;
    bool open_ = false;
    std::int64_t deadlineMs_ = 0;
    DnsBuffer answer_{};
    std::uint16_t answerLength_ = 0;
    bool answered_ = false;
    bool over_ = false;
};

} // namespace net
