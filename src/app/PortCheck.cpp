#include "app/PortCheck.h"

#include <optional>

namespace app {
namespace {

constexpr unsigned MaxPort = 65535;

bool IsBareIpv6(std::string_view text) {
    return text.find_first_not_of("0123456789abcdefABCDEF:.") == std::string_view::npos;
}

// The text after the colon that ends the host, or nothing when there is no port to check.
std::optional<std::string_view> PortText(std::string_view server) {
    if (server.starts_with('[')) {
        const std::size_t close = server.find(']');
        // A bracket that is never closed, or junk after it, is the address reader's to refuse.
        if (close == std::string_view::npos || close + 1 >= server.size() ||
            server[close + 1] != ':')
            return std::nullopt;
        return server.substr(close + 2);
    }
    const std::size_t colon = server.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    // "::1" or "2001:db8::1" is an address with its colons, not a host with a port.
    if (server.find(':', colon + 1) != std::string_view::npos && IsBareIpv6(server))
        return std::nullopt;
    return server.substr(colon + 1);
}

bool IsPort(std::string_view digits) {
    if (digits.empty())
        return false;
    unsigned value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > MaxPort)
            return false;
    }
    return value != 0;
}

// A long port is cut so that the message still fits a message box.
std::string Quoted(std::string_view port) {
    constexpr std::size_t ShownLength = 16;
    if (port.size() > ShownLength)
        return "\"" + std::string(port.substr(0, ShownLength)) + "...\"";
    return "\"" + std::string(port) + "\"";
}

} // namespace

std::string PortProblem(std::string_view server) {
    const std::optional<std::string_view> port = PortText(server);
    if (!port)
        return {};
    std::string_view digits = *port;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    if (IsPort(digits))
        return {};
    const std::string what =
        port->empty() ? std::string("no port after the colon") : Quoted(*port) + " is not a port";
    return what + ": a port is a number from 1 to 65535, \"+\" before it for an encrypted "
                  "connection";
}

} // namespace app
