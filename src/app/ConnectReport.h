#pragma once

#include "net/DriverRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What the "IRC session" window shows of an open that tried a list of addresses: a line for
// every attempt started, in the order they started, and for one that failed, why.
std::vector<std::string> ConnectReport(const net::TDriverAddressList& list, std::uint16_t port);

// The line for one open of `where` (an address with its port) that failed with `result`; empty
// for a result that is no failure.
std::string OpenFailureLine(std::string_view where, std::uint8_t result);

} // namespace app
