#include "windows/NamesCollection.h"

#include "base/TextUtil.h"
#include "irc/SessionState.h"

#include <string>
#include <string_view>

namespace windows {
namespace {

std::string_view TextOf(const void* key) {
    return key ? std::string_view(*static_cast<const std::string*>(key)) : std::string_view();
}

std::size_t Rank(std::string_view entry) {
    return irc::session().Features.RankOfMark(entry.empty() ? char{0} : entry.front());
}

} // namespace

int TNamesCollection::Compare(const void* key1, const void* key2) const {
    const std::string_view a = TextOf(key1);
    const std::string_view b = TextOf(key2);
    const std::size_t rankA = Rank(a);
    const std::size_t rankB = Rank(b);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    if (const int byName = base::LowerCase(a).view().compare(base::LowerCase(b).view()))
        return byName;
    return a.compare(b);
}

} // namespace windows
