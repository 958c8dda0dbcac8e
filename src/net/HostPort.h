#pragma once

#include <cstddef>
#include <string_view>

namespace net {

// The parts of a server text: "host", "host:port", "[v6]" or "[v6]:port" (the port may be
// written "+port" to ask for encryption). The views point into the text split.
struct HostPort {
    std::string_view host;   // without the brackets
    bool bracketed = false;  // written as "[...]": an address literal, never a name
    bool closed = false;     // the "]" that ends a bracketed literal is there
    bool hasPort = false;    // a colon follows the host
    std::string_view port;   // everything after that colon
    std::size_t hostEnd = 0; // offset just past the host part (past "]" when bracketed)
};

// An unbracketed host runs to the first colon, as it always has. A text that begins with "["
// is a bracketed literal: it ends at the first "]" (or at the end of the text when there is
// none, so a broken literal is reported rather than looked up as a name), and only a colon
// right after the "]" introduces a port.
HostPort SplitHostPort(std::string_view text);

} // namespace net
