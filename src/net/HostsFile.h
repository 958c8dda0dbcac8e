#pragma once

#include "net/IpAddress.h"

#include <string>
#include <string_view>

namespace net {

// Looks a name up in a hosts file (the format of /etc/hosts): the first IPv4 line that lists
// it, names compared without regard to letter case. False when no line does.
bool LookupHostsFile(const std::string& path, std::string_view name, IpAddress& addr);

} // namespace net
