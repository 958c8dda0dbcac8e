/*
 * Splits a server text into host and port views without copying or validating either part.
 */
#include "net/HostPort.h"

namespace net {

HostPort SplitHostPort(std::string_view text) {
    HostPort parts;
    std::size_t colon = std::string_view::npos;
    if (!text.empty() && text.front() == '[') {
        parts.bracketed = true;
        const std::size_t close = text.find(']');
        parts.closed = close != std::string_view::npos;
        // For "[::1]:6667" the "]" is at offset 4, so the host is the 3 characters from offset 1,
        // hostEnd is 5, and the colon found there starts the port.
        parts.host = text.substr(1, close == std::string_view::npos ? text.npos : close - 1);
        parts.hostEnd = close == std::string_view::npos ? text.size() : close + 1;
        if (parts.hostEnd < text.size() && text[parts.hostEnd] == ':')
            colon = parts.hostEnd;
    } else {
        colon = text.find(':');
        parts.hostEnd = colon == std::string_view::npos ? text.size() : colon;
        parts.host = text.substr(0, parts.hostEnd);
    }
    if (colon != std::string_view::npos) {
        parts.hasPort = true;
        parts.port = text.substr(colon + 1);
    }
    return parts;
}

} // namespace net
