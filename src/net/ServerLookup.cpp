#include "net/ServerLookup.h"

#include "net/HostPort.h"
#include "net/HostsFile.h"
#include "net/IpText.h"
#include "net/Resolver.h"
#include "net/TcpDriver.h"

#include <algorithm>
#include <string_view>

namespace net {
namespace {

base::String DomainList() {
    base::String list = DriverInfo ? DriverInfo->Domains() : base::String();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == ',')
            list[i] = ' ';
    }
    return list;
}

// Takes the first blank-separated word off the front of the list.
std::string_view NextWord(std::string_view& list) {
    const std::size_t start = list.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        list = {};
        return {};
    }
    list.remove_prefix(start);
    const std::size_t end = std::min(list.find(' '), list.size());
    const std::string_view word = list.substr(0, end);
    list.remove_prefix(end);
    return word;
}

// The names to ask for a host: with each search domain, then as it stands; an absolute name
// only as it stands.
std::vector<base::String> Candidates(const base::String& host, bool absolute) {
    std::vector<base::String> names;
    if (!absolute) {
        const base::String list = DomainList();
        std::string_view rest = list.view();
        for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest))
            names.push_back(host + "." + word);
    }
    names.push_back(host);
    return names;
}

std::string ProblemWith(DnsStatus status, const base::String& name) {
    if (status == DnsStatus::Truncated)
        return "the name server's answer for " + name.str() + " was truncated";
    if (status == DnsStatus::BadAddressLength)
        return "the name server's answer for " + name.str() + " has an address of the wrong length";
    return {};
}

std::string NotFoundLine(std::string_view host, const std::string& problem) {
    std::string line = "Error - unable to locate " + std::string(host);
    if (!problem.empty())
        line += ": " + problem;
    return line;
}

} // namespace

TServerLookup::TServerLookup(const base::String& text, IpAddress base) {
    ParseDottedQuad(text, base, position_);
    if (position_ != 0) {
        addresses_ = {HostAddress::V4(base)};
        over_ = true;
        return;
    }
    const HostPort parts = SplitHostPort(text.view());
    position_ = static_cast<std::uint16_t>(parts.hostEnd + 1);
    over_ = true;
    if (parts.bracketed) {
        // Brackets hold an IPv6 address, never a name: nothing is looked up.
        const std::optional<HostAddress> literal = HostAddress::Parse(parts.host);
        if (parts.closed && literal && literal->IsV6())
            addresses_ = {*literal};
        else
            failure_ = NotFoundLine(parts.host, "not an IPv6 address");
        return;
    }
    host_ = base::String(parts.host);
    const bool absolute = !host_.empty() && host_.back() == '.';
    if (absolute)
        host_.resize(host_.size() - 1);
    // The hosts file comes first, as with every resolver of this system, so local names work
    // without a name server.
    addresses_ = LookupHostsFileAll(HostsFile(), host_.view());
    if (!addresses_.empty())
        return;
    names_ = Candidates(host_, absolute);
    over_ = false;
    StartQuery();
}

void TServerLookup::StartQuery() {
    DnsBuffer buffer{};
    const std::size_t built = BuildDnsQuery(names_[nameIndex_].view(), NewDnsQueryId(),
                                            aaaa_ ? DnsTypeAaaa : DnsTypeA, buffer);
    exchange_ = std::make_unique<TDnsExchange>(buffer, static_cast<std::uint16_t>(built));
}

void TServerLookup::Finish(const std::string& problem) {
    exchange_.reset();
    if (addresses_.empty())
        failure_ = NotFoundLine(host_.view(), problem);
    over_ = true;
}

// A name that does not exist, or a server that is silent, has nothing more to say, so AAAA is
// asked only after an answer that leaves room for it.
void TServerLookup::QueryOver() {
    const base::String& name = names_[nameIndex_];
    DnsAnswer answer;
    const bool answered = exchange_->Answered();
    if (answered) {
        const DnsBuffer& bytes = exchange_->Answer();
        const std::span<const std::uint8_t> reply(bytes.data(), exchange_->AnswerLength());
        answer = ReadDnsAnswer(reply, *exchange_->Question());
    }
    exchange_.reset();
    if (std::string problem = ProblemWith(answer.status, name); !problem.empty()) {
        addresses_.clear();
        return Finish(problem);
    }
    found_.insert(found_.end(), answer.addresses.begin(), answer.addresses.end());
    if (answered && answer.status != DnsStatus::NameError && !aaaa_) {
        aaaa_ = true;
        return StartQuery();
    }
    const bool last = nameIndex_ + 1 == names_.size();
    if (!found_.empty() || last) {
        addresses_ = std::move(found_);
        return Finish();
    }
    ++nameIndex_;
    aaaa_ = false;
    found_.clear();
    StartQuery();
}

bool TServerLookup::Step() {
    while (!over_) {
        if (!exchange_->Step())
            return false;
        QueryOver();
    }
    return true;
}

void TServerLookup::Wants(std::vector<pollfd>& fds) const {
    if (exchange_)
        exchange_->Wants(fds);
}

std::int64_t TServerLookup::WakeMs() const {
    return exchange_ ? exchange_->WakeMs() : NoWake;
}

} // namespace net
