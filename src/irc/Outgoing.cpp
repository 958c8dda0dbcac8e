#include "irc/Outgoing.h"

#include "irc/MessageSplit.h"
#include "irc/Settings.h"
#include "irc/TypedLine.h"
#include "net/TcpDriver.h"

#include <initializer_list>
#include <string>

namespace irc {
namespace {

bool IsChannelName(std::string_view s) {
    return !s.empty() && s.front() == '#';
}

// Text that would reach the wire as a line end would let typed or server text start a second
// command; the driver ends every line itself, so CR and LF never go out inside one.
std::string WithoutLineEnds(std::string_view text) {
    std::string r;
    for (const char c : text)
        if (c != '\r' && c != '\n')
            r += c;
    return r;
}

void SendParts(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (const std::string_view part : parts)
        line.append(part);
    SendLine(line);
}

} // namespace

void SendLine(std::string_view text) {
    const std::string line = WithoutLineEnds(text);
    net::TcpWrite(CutAtCharacter(line, MaxLineBytes), true, false, IrcSocket);
}

void SendLogin() {
    // The colon makes the full name one parameter even when it holds blanks or is empty.
    SendParts({"USER ", UserName, " 1 1 :", FullName});
    SendParts({"NICK ", NickName});
}

void SendTypedLine(std::string_view name, std::string_view s) {
    RunTypedLine(name, s);
}

void SendPart(std::string_view channel) {
    SendParts({"PART ", channel});
}

void SendQuit() {
    SendLine("QUIT");
}

void SendKick(std::string_view channel, std::string_view nick) {
    SendParts({"KICK ", channel, " ", nick});
}

void SendMode(std::string_view channel, std::string_view mode) {
    SendParts({"MODE ", channel, " ", mode});
}

void SendInvite(std::string_view channel, std::string_view nick) {
    SendParts({"INVITE ", nick, " ", channel});
}

void SendTopic(std::string_view channel, std::string_view topic) {
    SendParts({"TOPIC ", channel, " :", topic});
}

void SendTopicRequest(std::string_view channel) {
    SendParts({"TOPIC ", channel});
}

void SendJoin(std::string_view channel) {
    SendParts({"JOIN ", channel});
}

void SendNick(std::string_view nick) {
    SendParts({"NICK ", nick});
}

void SendPong(std::string_view token) {
    SendParts({"PONG ", token});
}

bool JoinChannel(std::string_view answer) {
    if (!IsChannelName(answer))
        return false;
    SendJoin(answer);
    return true;
}

bool JoinInviteOnly(std::string_view answer) {
    if (!IsChannelName(answer))
        return false;
    SendJoin(answer);
    SendMode(answer, "+i");
    return true;
}

} // namespace irc
