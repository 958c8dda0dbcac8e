#pragma once

#include "net/SocketDriver.h"

#include <string>
#include <vector>

namespace app {

// Gives the driver the client certificate that zirc.conf names (sasl.cert_file, and
// sasl.key_file when the key is kept apart) for the coming open, when it is a TLS one. A file
// holding the key must be closed to group and others, as a password file; a file that cannot
// be used is told and the connection opens without a certificate. The lines to tell in the
// "IRC session" window come back.
std::vector<std::string> OfferClientCertificate(net::SocketDriver& driver, bool tls);

} // namespace app
