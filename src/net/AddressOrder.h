#pragma once

#include "net/HostAddress.h"

#include <vector>

namespace net {

// The order in which a host's addresses are tried: the families take turns, beginning with
// the family of the first address, each family keeping its own order. When one family's
// route is broken the other's first address comes second rather than last.
std::vector<HostAddress> AlternateFamilies(const std::vector<HostAddress>& addresses);

} // namespace net
