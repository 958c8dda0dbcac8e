#pragma once

#include <string_view>

namespace irc {

// Every line the client sends goes out through SendLine: one write on the server connection,
// the driver adding the line end. A line is cut to the 510 bytes a server takes, at a character
// boundary; composers that may run longer split their text first. Nothing is checked, queued or
// retried.
void SendLine(std::string_view text);

// The login: "USER <user> 1 1 :<full name>", then "NICK <nick>".
void SendLogin();

// Composes and sends a line typed into the session window named `name`, with its echo, as
// RunTypedLine (irc/TypedLine.h) does with its table of typed commands.
void SendTypedLine(std::string_view name, std::string_view s);

void SendPart(std::string_view channel);                          // "PART #c"
void SendQuit();                                                  // "QUIT"
void SendKick(std::string_view channel, std::string_view nick);   // "KICK #c nick"
void SendMode(std::string_view channel, std::string_view mode);   // "MODE #c mode"
void SendInvite(std::string_view channel, std::string_view nick); // "INVITE nick #c"
void SendTopic(std::string_view channel, std::string_view topic); // "TOPIC #c :topic"
void SendTopicRequest(std::string_view channel);                  // "TOPIC #c"
void SendJoin(std::string_view channel);                          // "JOIN #c"
void SendNick(std::string_view nick);                             // "NICK nick"
void SendPong(std::string_view token);                            // "PONG token"

// The Join and invite-only Join answers: an answer that does not begin with "#" is dropped
// (false). The invite-only form follows the JOIN with "MODE #c +i".
bool JoinChannel(std::string_view answer);
bool JoinInviteOnly(std::string_view answer);

} // namespace irc
