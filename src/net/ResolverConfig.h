#pragma once

#include "net/DriverRecords.h"

#include <string>

namespace net {

// Reads a resolver configuration file (the format of /etc/resolv.conf) into the two fields of
// the driver's information record: the first IPv4 name server and the search domains, taken
// from the last "search" or "domain" line. A missing file leaves both empty.
TDriverInfo ReadResolverConfig(const std::string& path);

} // namespace net
