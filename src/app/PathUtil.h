#pragma once

#include "base/ShortString.h"

#include <string_view>

namespace app {

// The folder part of a path: everything up to and including its last '/'.
base::String DirOfPath(std::string_view path);
// True when a file, folder or any other entry of that name exists; the name is cut to 79.
bool FileExists(std::string_view name);

} // namespace app
