#pragma once

#include <string_view>

namespace irc {

// Every line the client sends goes out through SendLine: one write on the server connection,
// the driver adding the line end. Nothing is checked, queued or retried.
void SendLine(std::string_view text);

// The login of a new connection: "CAP LS 302" and the server password (TRegistration), then
// "USER <user> 1 1 :<full name>" and "NICK <nick>". A reconnect calls it again.
void SendLogin();

// Composes and sends a line typed into the session window named `name`, with the local echo
// in channel and query windows: "/" lines go out raw without the slash ("/msg" becoming
// "privmsg"); the "IRC session" window and the listing window send the text unchanged; other
// windows echo it behind "<nick> " and send it as a PRIVMSG to the window's name.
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
