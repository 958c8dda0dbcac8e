#pragma once

#include "net/DriverRecords.h"

#include <string>

namespace net {

// Reads a resolver configuration file (the format of /etc/resolv.conf) into the driver's
// information record: the first IPv4 name servers, up to three (the first is the record's
// NameServer, the others are asked when it does not answer), and the search domains, taken
// from the last "search" or "domain" line. A missing file leaves both empty.
TDriverInfo ReadResolverConfig(const std::string& path);

} // namespace net
