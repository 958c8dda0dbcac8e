#pragma once

#include "base/ShortString.h"
#include "irc/IrcLine.h"

#include <string_view>

namespace irc {

// The forms every handler of received lines shows its text in.
inline constexpr std::string_view Notice = "-- ";
// The "IRC session" window's name, where text for no other window goes.
inline constexpr std::string_view SessionName = "";

// Who a line comes from: its nick, or the server's name for a server line.
inline base::String Sender(const TIrcLine& l) {
    return l.Nick.empty() ? l.Prefix : l.Nick;
}

// " (reason)", or nothing for an empty reason.
inline base::String InBrackets(std::string_view reason) {
    return reason.empty() ? base::String() : " (" + base::String(reason) + ")";
}

} // namespace irc
