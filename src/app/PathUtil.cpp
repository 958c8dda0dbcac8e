/*
 * Path helpers built on short strings, whose length limits shape their results.
 */
#include "app/PathUtil.h"

#include "platform/Files.h"

namespace app {

base::String DirOfPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // Empty rather than cut, as a shortened folder would name another place.
    if (slash == std::string_view::npos || slash + 1 > base::String::Capacity)
        return {};
    return base::String(path.substr(0, slash + 1));
}

bool FileExists(std::string_view name) {
    const base::ShortString<79> cut(name);
    return !cut.empty() && platform::EntryExists(cut.view());
}

} // namespace app
