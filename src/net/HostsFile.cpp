/*
 * Answers a name from a local hosts file by scanning it from the top on every call; nothing is
 * cached, so an edit to the file counts from the next lookup. A file that cannot be opened yields
 * no lines and so no match. The address is written only on a match.
 */
#include "net/HostsFile.h"

#include "net/SocketAddress.h"

#include <arpa/inet.h>
#include <fstream>
#include <sstream>

namespace net {
namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameHostName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool LookupHostsFile(const std::string& path, std::string_view name, IpAddress& addr) {
    if (name.empty())
        return false;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (const auto comment = line.find('#'); comment != std::string::npos)
            line.erase(comment);
        std::istringstream words(line);
        std::string address;
        in_addr a{};
        // Blank lines, IPv6 entries and malformed addresses all fail here, so a name listed only
        // beside ::1 is not found.
        if (!(words >> address) || ::inet_pton(AF_INET, address.c_str(), &a) != 1)
            continue;
        std::string alias;
        while (words >> alias) {
            if (SameHostName(alias, name)) {
                sockaddr_in sa{};
                sa.sin_addr = a;
                addr = AddressOf(sa);
                return true;
            }
        }
    }
    return false;
}

} // namespace net
