#pragma once

#include <string_view>

namespace base {

// Whether `text` names `nick` as a word: the nick in any case of A-Z, with no character that a
// nick may hold (letters, digits, `-[]\`^{|}_`, bytes of non-ASCII letters) right before or
// after it, once formatting codes are left out ("me:", "@me", "\x02me\x02", "\x0304me"). An
// empty nick is never named.
bool MentionsNick(std::string_view text, std::string_view nick);

} // namespace base
