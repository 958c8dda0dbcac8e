#pragma once

#include "irc/Settings.h"

#include <string_view>

namespace irc {

// The nick the server knows us by, which every composed line and echo uses: the nick setting,
// which the Nick command changes.
inline std::string_view CurrentNick() {
    return NickName.view();
}

} // namespace irc
