/*
 * Turns a resolver configuration file into the driver's information record. Servers are gathered
 * in a list and stored after the last line, while a domain line is stored as soon as it is read.
 */
#include "net/ResolverConfig.h"

#include "net/SocketAddress.h"

#include <arpa/inet.h>
#include <fstream>
#include <sstream>
#include <vector>

namespace net {
namespace {

bool ParseIpv4(const std::string& text, IpAddress& addr) {
    in_addr a{};
    if (::inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    sockaddr_in sa{};
    sa.sin_addr = a;
    addr = AddressOf(sa);
    return true;
}

std::string RestAsList(std::istringstream& words) {
    std::string list, word;
    // Runs of blanks and tabs collapse to one space, the separator used in the stored domain list.
    while (words >> word) {
        if (!list.empty())
            list += ' ';
        list += word;
    }
    return list;
}

} // namespace

TDriverInfo ReadResolverConfig(const std::string& path) {
    TDriverInfo info;
    std::ifstream file(path);
    std::vector<IpAddress> servers;
    std::string line;
    while (std::getline(file, line)) {
        if (const auto comment = line.find_first_of("#;"); comment != std::string::npos)
            line.erase(comment);
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        if (keyword == "nameserver") {
            std::string server;
            IpAddress addr{};
            if (words >> server && ParseIpv4(server, addr) && addr != IpAddress{})
                servers.push_back(addr);
        } else if (keyword == "search" || keyword == "domain") {
            // Each such line replaces the one before, so a later "search" without domains empties
            // the list.
            info.SetDomains(RestAsList(words));
        }
    }
    info.SetNameServers(servers);
    return info;
}

} // namespace net
