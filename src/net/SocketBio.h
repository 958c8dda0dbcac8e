#pragma once

#include <openssl/bio.h>

namespace net {

// An OpenSSL BIO over a non-blocking socket that it does not own. It sends with MSG_NOSIGNAL,
// so a peer that has gone away shows as a failed write instead of a SIGPIPE ending the
// program, as the plain connection does. Null when OpenSSL cannot make the BIO.
BIO* NewSocketBio(int fd);

} // namespace net
