/*
 * Words the outcome of connection attempts for the user. Both public functions take their reason
 * from Failure, where an empty string means there is nothing to report, so a new result code needs
 * wording only there.
 */
#include "app/ConnectReport.h"

#include "net/DriverResult.h"

namespace app {
namespace {

// Nothing is said of the attempt that connected, nor of one given up because another did.
std::string Failure(std::uint8_t result) {
    switch (result) {
    case net::drOk:
    case net::drAbandoned:
        return {};
    case net::drRefused:
        return "refused the connection";
    case net::drTimedOut:
        return "did not answer";
    case net::drUnreachable:
        return "could not be reached: no route to it";
    default:
        return "could not be reached";
    }
}

} // namespace

std::vector<std::string> ConnectReport(const net::TDriverAddressList& list, std::uint16_t port) {
    std::vector<std::string> lines;
    // Count is checked against the size of Entries too, so a larger Count cannot lead past the
    // end.
    for (std::size_t i = 0; i < list.Count && i < list.Entries.size(); ++i) {
        const net::TDriverAddressList::Entry& e = list.Entries[i];
        if (!e.Tried)
            continue;
        const std::string where = net::TDriverAddressList::AddressOf(e).WithPort(port);
        lines.push_back("-- Connecting to " + where);
        // A failed attempt gives two lines, a successful or abandoned one just the "Connecting to"
        // line.
        if (const std::string why = Failure(e.Result); !why.empty())
            lines.push_back("-- " + where + " " + why);
    }
    return lines;
}

std::string OpenFailureLine(std::string_view where, std::uint8_t result) {
    const std::string why = Failure(result);
    return why.empty() ? std::string() : "-- " + std::string(where) + " " + why;
}

} // namespace app
