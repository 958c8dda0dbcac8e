#include "irc/Outgoing.h"

#include "base/TextUtil.h"
#include "irc/IrcLine.h"
#include "irc/Registration.h"
#include "irc/Settings.h"
#include "net/TcpDriver.h"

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

} // namespace

void SendLine(std::string_view text) {
    net::TcpWrite(WithoutLineEnds(text), true, false, IrcSocket);
}

void SendLogin() {
    registration().Begin();
    // The colon makes the full name one parameter even when it holds blanks or is empty.
    SendLine("USER " + UserName + " 1 1 :" + FullName);
    SendLine("NICK " + NickName);
}

void SendTypedLine(std::string_view name, std::string_view s) {
    base::String line(s);
    if (line.starts_with('/')) {
        if (base::LowerCase(base::FirstWord(line)).view() == "/msg")
            line = "/privmsg " + base::AfterFirstWord(line);
        SendLine(line.view().substr(1));
        return;
    }
    if (name.empty() || name.front() == '$') {
        SendLine(line);
        return;
    }
    ShowText(name, "<" + NickName + "> ", line);
    SendLine(base::String("PRIVMSG ") + name + " :" + line);
}

void SendPart(std::string_view channel) {
    SendLine(base::String("PART ") + channel);
}

void SendQuit() {
    SendLine("QUIT");
}

void SendKick(std::string_view channel, std::string_view nick) {
    SendLine(base::String("KICK ") + channel + " " + nick);
}

void SendMode(std::string_view channel, std::string_view mode) {
    SendLine(base::String("MODE ") + channel + " " + mode);
}

void SendInvite(std::string_view channel, std::string_view nick) {
    SendLine(base::String("INVITE ") + nick + " " + channel);
}

void SendTopic(std::string_view channel, std::string_view topic) {
    SendLine(base::String("TOPIC ") + channel + " :" + topic);
}

void SendTopicRequest(std::string_view channel) {
    SendLine(base::String("TOPIC ") + channel);
}

void SendJoin(std::string_view channel) {
    SendLine(base::String("JOIN ") + channel);
}

void SendNick(std::string_view nick) {
    SendLine(base::String("NICK ") + nick);
}

void SendPong(std::string_view token) {
    SendLine(base::String("PONG ") + token);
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
