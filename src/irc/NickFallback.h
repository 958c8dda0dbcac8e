#pragma once

#include "base/ShortString.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace irc {

// The nick a login tries after `tries` refusals of `base`: base + "_", then base + "__", then
// base cut to leave room for one digit within `nickLen`, followed by 1 to 9; none after that.
std::optional<base::String> NickTry(std::string_view base, int tries, std::size_t nickLen);

// The server refused the nick `refused` before its welcome, saying `why` ("is in use"). Sends
// the next nick to try (those of nick.alternates first, then NickTry's) and shows "-- Nick alice is
// in use, trying alice_" in the "IRC session" window; false when every try is spent, and nothing
// was sent.
bool TryAnotherNick(std::string_view refused, std::string_view why);

} // namespace irc
