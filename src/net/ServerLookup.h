#pragma once

#include "base/ShortString.h"
#include "net/DnsExchange.h"
#include "net/HostAddress.h"
#include "net/IpAddress.h"
#include "net/Stepped.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net {

// The look-up of the host part of a server text ("host", "host:port", "[v6]:port", a dotted
// address), in steps. A dotted or bracketed address and a name in the hosts file are found at
// once; any other name is asked of the name servers: with each search domain in turn unless it
// ends in a dot, then as it stands, A and then AAAA for each candidate, until one has
// addresses. A numeric IPv4 text builds on `base`, whose bytes past the last number read stay.
class TServerLookup final : public TStepped {
public:
    TServerLookup(const base::String& text, IpAddress base);

    bool Step() override;
    void Wants(std::vector<pollfd>& fds) const override;
    std::int64_t WakeMs() const override;

    // Once over: every address found in either family, in the hosts file's order or the A
    // answer's and then the AAAA answer's; empty when none was.
    const std::vector<HostAddress>& Addresses() const { return addresses_; }
    // Why nothing was found, as the line the user is shown; empty when something was.
    const std::string& Failure() const { return failure_; }
    // Where the host part ends (from 1): on the ":" that may follow it, or just past the text.
    std::uint16_t Position() const { return position_; }
    // The name being asked of the name servers, without a final dot; empty for an address.
    const base::String& Host() const { return host_; }

private:
    void StartQuery();
    // Takes the finished query's answer into the look-up.
    void QueryOver();
    void Finish(const std::string& problem = {});

    base::String host_;
    std::vector<base::String> names_; // the candidates to ask, in order
    std::size_t nameIndex_ = 0;
    bool aaaa_ = false; // the query under way asks for AAAA
    std::unique_ptr<TDnsExchange> exchange_;
    std::vector<HostAddress> found_; // of the candidate being asked
    std::vector<HostAddress> addresses_;
    std::string failure_;
    std::uint16_t position_ = 0;
    bool over_ = false;
};

} // namespace net
