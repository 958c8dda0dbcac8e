#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace irc {

// What a message of ours goes out as.
enum class TMessageKind {
    Privmsg, // "PRIVMSG target :text"
    Notice,  // "NOTICE target :text"
    Action,  // "PRIVMSG target :\x01ACTION text\x01"
};

// Sends `text` to `target`, split into as many lines as it needs (at blanks where it can, never
// inside a character), and returns the text each line carried, for the echo. The lines count
// as typed in the window named `from`. Nothing is sent for empty text.
std::vector<std::string> SendMessage(TMessageKind kind, std::string_view target,
                                     std::string_view text, std::string_view from);

// Shows text of any length in the window named `name` (the "IRC session" window when none has
// it), word-wrapped behind `prefix` as ShowText does.
void ShowLongText(std::string_view name, std::string_view prefix, std::string_view text);

} // namespace irc
