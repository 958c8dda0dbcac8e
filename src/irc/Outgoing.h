#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace irc {

// Every line the client sends goes out through the connection's send queue (irc/Link.h): a
// PONG ahead of everything, a QUIT without waiting its turn, every other line at the flood
// rate of zirc.conf. What may go now is handed to the driver at once; the driver adds the
// line end. CR and LF never go out inside a line, and a line is cut to the 510 bytes a server
// takes, at a character boundary; composers that may run longer split their text first.
void SendLine(std::string_view text);
// The same for a line typed in the window named `window`, which is told when its lines wait.
void SendLineFrom(std::string_view window, std::string_view text);
// Hands the driver what may go now and gives up a connection whose server takes nothing for
// SendStallMs. Called by every send and on every idle pass; an idle pass hands the time it
// read once for all its steps.
void SendStep();
void SendStep(std::int64_t nowMs);
// Bytes arrived from the server.
void NoteHeard();
// After SilenceMs without a byte from the server, asks it with a PING; without an answer in
// PingAnswerMs the connection counts as lost.
void WatchSilence();
void WatchSilence(std::int64_t nowMs);
// Milliseconds until the send queue or the silence watch has something due; -1 when nothing.
int LinkTimeoutMs();
// Shows in the window named `name` how many of its lines wait for their turn, if any do.
void ShowWaiting(std::string_view name);

// The login of a new connection: "CAP LS 302" and the server password (TRegistration), then
// "USER <user> 1 1 :<full name>" and "NICK <nick>". A reconnect calls it again.
void SendLogin();

// Joins again, with their keys, the channels of a connection that was lost, once the server has
// welcomed the new login.
void SendRejoin(const std::vector<std::string>& channels);

// Composes and sends a line typed into the session window named `name`, with its echo, as
// RunTypedLine (irc/TypedLine.h) does with its table of typed commands; the window is told
// when its lines wait their turn.
void SendTypedLine(std::string_view name, std::string_view s);
// The same for several lines (a paste), the window told once how many wait.
void SendTypedLines(std::string_view name, const std::vector<std::string>& lines);
// SendTypedLine without the word on waiting lines: RunTypedLine.
void ComposeAndSend(std::string_view name, std::string_view s);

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
