#include "windows/NamesCollection.h"

#include "irc/SessionState.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace windows {
namespace {

std::string_view TextOf(const void* key) {
    return key ? std::string_view(*static_cast<const std::string*>(key)) : std::string_view();
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Byte order after lowering A-Z, without making lowered copies: the list compares on every
// insert of a long names reply.
int CompareLowered(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(Lower(a[i]));
        const auto y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The rank of the entry's mark among the server's marks, highest first; no mark ranks last.
std::size_t Rank(std::string_view entry, std::string_view marks) {
    const std::size_t i = entry.empty() ? std::string_view::npos : marks.find(entry.front());
    return i == std::string_view::npos ? marks.size() : i;
}

} // namespace

int TNamesCollection::Compare(const void* key1, const void* key2) const {
    const std::string_view a = TextOf(key1);
    const std::string_view b = TextOf(key2);
    const std::string_view marks = irc::session().Features.Marks().view();
    const std::size_t rankA = Rank(a, marks);
    const std::size_t rankB = Rank(b, marks);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    if (const int byName = CompareLowered(a, b))
        return byName;
    return a.compare(b);
}

} // namespace windows
