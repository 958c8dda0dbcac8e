#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A password read from a file of its own, or why it was refused. `error` never holds any part
// of the file's contents, so it may be shown and logged.
struct SecretRead {
    bool ok = false;
    std::string secret;
    std::string error;
};

// Reads a password file the way ssh treats a private key: refused unless it is a regular file
// owned by the user (or root) that neither group nor others may read, write or search. The
// trailing line end is removed; an empty secret, or one holding a CR, LF or NUL that would end
// a protocol line early, is refused too.
SecretRead ReadSecretFile(std::string_view path);

// The same checks of owner and mode for a file read whole, as a private key is: nothing is
// trimmed, and a file longer than `maxBytes` is refused.
SecretRead ReadPrivateFile(std::string_view path, std::size_t maxBytes);

// Overwrites a secret's bytes, then empties it, so a copy no longer needed does not linger in
// freed memory.
void WipeSecret(std::string& secret);

} // namespace platform
