/*
 * Splits the addresses by family and deals them out in turn: three of the first family and one of
 * the other come out as first, other, first, first. An empty list gives an empty order.
 */
#include "net/AddressOrder.h"

namespace net {

std::vector<HostAddress> AlternateFamilies(const std::vector<HostAddress>& addresses) {
    std::vector<HostAddress> first, second;
    for (const HostAddress& a : addresses)
        (a.IsV6() == addresses.front().IsV6() ? first : second).push_back(a);
    std::vector<HostAddress> order;
    for (std::size_t i = 0; i < first.size() || i < second.size(); ++i) {
        if (i < first.size())
            order.push_back(first[i]);
        if (i < second.size())
            order.push_back(second[i]);
    }
    return order;
}

} // namespace net
