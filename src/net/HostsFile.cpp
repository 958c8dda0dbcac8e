/*
 * Scans a hosts file line by line and collects the addresses listed for a name. The IPv4-only
 * look-up is a filter over the full one, so both share the same parsing and matching rules.
 */
#include "net/HostsFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace net {
namespace {

char Lower(char c) {
    // Folds ASCII letters only, so the comparison does not depend on the locale.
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

std::vector<HostAddress> LookupHostsFileAll(const std::string& path, std::string_view name) {
    std::vector<HostAddress> found;
    if (name.empty())
        return found;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (const auto comment = line.find('#'); comment != std::string::npos)
            line.erase(comment);
        std::istringstream words(line);
        std::string address;
        if (!(words >> address))
            continue;
        const std::optional<HostAddress> a = HostAddress::Parse(address);
        if (!a)
            continue;
        std::string alias;
        while (words >> alias) {
            if (SameHostName(alias, name)) {
                // Several lines may give the same address for a name; the first occurrence fixes
                // its place in the order.
                if (std::find(found.begin(), found.end(), *a) == found.end())
                    found.push_back(*a);
                // One match settles the line, since its further aliases lead to the same address.
                break;
            }
        }
    }
    return found;
}

bool LookupHostsFile(const std::string& path, std::string_view name, IpAddress& addr) {
    for (const HostAddress& a : LookupHostsFileAll(path, name)) {
        if (!a.IsV6()) {
            // Written only on a match, so the caller's address survives a failed look-up.
            addr = a.Ipv4();
            return true;
        }
    }
    return false;
}

} // namespace net
