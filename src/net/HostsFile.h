#pragma once

#include "net/HostAddress.h"
#include "net/IpAddress.h"

#include <string>
#include <string_view>
#include <vector>

namespace net {

// Looks a name up in a hosts file (the format of /etc/hosts): the first IPv4 line that lists
// it, names compared without regard to letter case. False when no line does.
bool LookupHostsFile(const std::string& path, std::string_view name, IpAddress& addr);
// Every address, IPv4 or IPv6, of the lines that list the name, in the file's order and each
// once. Addresses the system cannot read (an IPv6 address with a zone, for one) are skipped.
std::vector<HostAddress> LookupHostsFileAll(const std::string& path, std::string_view name);

} // namespace net
