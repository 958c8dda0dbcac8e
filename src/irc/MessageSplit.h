#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace irc {

// The longest line a server takes, without its CR LF.
inline constexpr std::size_t MaxLineBytes = 510;

// The first `n` bytes of `text` at most, ending where a UTF-8 character starts, so that no
// character is ever cut in half.
std::string_view CutAtCharacter(std::string_view text, std::size_t n);

// How many bytes of text one "COMMAND target :text" line can carry. The server passes the line
// on behind our nick!user@host, and cuts what then runs past its limit, so room is kept for
// that prefix with the longest host a server gives.
std::size_t MessageRoom(std::string_view command, std::string_view target);

// Splits `text` into pieces of at most `room` bytes: each ends at the last blank that fits,
// which is dropped, or where there is none, at the last whole character that fits. Empty text
// gives no pieces.
std::vector<std::string> SplitMessage(std::string_view text, std::size_t room);

} // namespace irc
