/*
 * Builds the client's commands and moves them through the connection's send queue to the driver.
 * Composed commands meet in SendLineFrom, which strips and cuts the text, holds it for the welcome
 * or queues it, and then runs SendStep. SendStep writes due lines while the driver's backlog is
 * small and checks for a stall, while WatchSilence handles a server that has gone quiet. Both give
 * up through Link.MarkLost and do nothing on a lost link; LinkTimeoutMs turns their deadlines into
 * a wait.
 */
#include "irc/Outgoing.h"

#include "irc/ChannelKeys.h"
#include "irc/ClientConfig.h"
#include "irc/IrcLine.h"
#include "irc/Link.h"
#include "irc/MessageSplit.h"
#include "irc/Registration.h"
#include "irc/Settings.h"
#include "irc/TypedLine.h"
#include "net/TcpDriver.h"
#include "platform/Clock.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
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

std::int64_t Now() {
    return platform::clock().MonotonicMs();
}

SendQueue::Rate ConfiguredRate() {
    return {Config.floodBurst, Config.floodIntervalMs};
}

// The server has taken nothing of what waits in the driver for SendStallMs: it is gone, or
// stuck, and waiting longer only holds every line typed since.
void WatchStall(std::int64_t now, std::uint16_t unsent) {
    // Only a fall in the unsent count restarts the clock. A count that stays level or grows keeps
    // the old start time, so queueing more lines cannot pass for progress by the server.
    if (unsent == 0) {
        Link.stallSinceMs.reset();
    } else if (!Link.stallSinceMs || unsent < Link.lastUnsent) {
        Link.stallSinceMs = now;
    } else if (now - *Link.stallSinceMs >= SendStallMs) {
        Link.MarkLost("The server has taken nothing we sent for " +
                      std::to_string(SendStallMs / 1000) + " s: connection given up");
    }
    Link.lastUnsent = unsent;
}

void ShowDropped() {
    // Counting by window first gives each window one message with a total, however many of its
    // lines were dropped.
    std::map<std::string, int> perWindow;
    for (std::string& window : Link.queue.TakeDropped())
        ++perWindow[std::move(window)];
    for (const auto& [window, count] : perWindow)
        ShowText(window, "-- ",
                 "Outgoing queue full: " + std::to_string(count) +
                     (count == 1 ? " waiting line dropped" : " waiting lines dropped"));
}

void SendParts(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (const std::string_view part : parts)
        line.append(part);
    SendLine(line);
}

} // namespace

void SendLineFrom(std::string_view window, std::string_view text) {
    const std::string whole = WithoutLineEnds(text);
    // Cut after stripping, so removed CR and LF bytes do not use up the limit. The result is a
    // view into `whole`, which has to outlive it.
    const std::string_view line = CutAtCharacter(whole, MaxLineBytes);
    // A held line returns before the key note and the queue, so neither sees it at this point.
    if (registration().AwaitingWelcome() && NeedsWelcome(line)) {
        registration().HoldForWelcome(window, line);
        return;
    }
    const SendClass kind = SendClassOf(line);
    // An unpaced line arriving here marks the link as quit by the user. WatchSilence pushes its
    // unpaced PING straight into the queue and so leaves this flag alone.
    if (kind == SendClass::Unpaced)
        Link.userQuit = true;
    ChannelKeys.NoteSentLine(line);
    Link.queue.Push(line, window, kind);
    SendStep();
}

void SendLine(std::string_view text) {
    SendLineFrom("", text);
}

void SendStep() {
    SendStep(Now());
}

void SendStep(std::int64_t now) {
    if (Link.Lost())
        return;
    net::TcpFlush(IrcSocket);
    std::uint16_t unsent = IrcSocket.ResultCode == 0 ? IrcSocket.StatusCx : 0;
    // Tested before each write, so the backlog can pass the limit by part of one line. What stays
    // in the queue can still be overtaken by a more urgent line; what the driver holds cannot.
    while (unsent < DriverBacklogBytes) {
        std::optional<SendQueue::Line> line = Link.queue.TakeDue(now, ConfiguredRate());
        if (!line)
            break;
        net::TcpWriteQueued(line->text, IrcSocket);
        unsent = IrcSocket.StatusCx;
    }
    WatchStall(now, unsent);
    ShowDropped();
}

void NoteHeard() {
    Link.lastHeardMs = Now();
    // Any byte answers the PING, not just a PONG, and clearing this lets the next silence ask
    // again.
    Link.pingSentMs.reset();
}

void WatchSilence() {
    WatchSilence(Now());
}

void WatchSilence(std::int64_t now) {
    if (Link.Lost())
        return;
    // The pingSentMs test keeps this to one PING per silence; the later branch then measures from
    // the PING, not from the last byte heard.
    if (!Link.pingSentMs && now - Link.lastHeardMs >= SilenceMs) {
        Link.pingSentMs = now;
        // Not a flood-paced line: the question must reach the server before it gives up on us.
        Link.queue.Push("PING :zirc", "", SendClass::Unpaced);
        SendStep(now);
    } else if (Link.pingSentMs && now - *Link.pingSentMs >= PingAnswerMs) {
        Link.MarkLost("No answer from the server for " + std::to_string(PingAnswerMs / 1000) +
                      " s after our PING (silent for " + std::to_string(SilenceMs / 1000) +
                      " s): connection given up");
    }
}

int LinkTimeoutMs() {
    if (Link.Lost())
        return -1;
    const std::int64_t now = Now();
    std::int64_t due = Link.queue.MsUntilDue(now, ConfiguredRate());
    // Keeps the earliest deadline. A negative `due` means none so far, and an overdue one counts
    // as 0: with -1 from the queue, 4000 for silence and 1500 for the stall, the result is 1500.
    const auto take = [&due](std::int64_t ms) {
        ms = std::max<std::int64_t>(ms, 0);
        due = due < 0 ? ms : std::min(due, ms);
    };
    if (Link.pingSentMs)
        take(*Link.pingSentMs + PingAnswerMs - now);
    else
        take(Link.lastHeardMs + SilenceMs - now);
    if (Link.stallSinceMs)
        take(*Link.stallSinceMs + SendStallMs - now);
    // The cap keeps the value within int; waking early is harmless, since the wait is worked out
    // anew at each call.
    return static_cast<int>(std::min<std::int64_t>(due, 1 << 30));
}

void SendLogin() {
    registration().Begin();
    // The colon makes the full name one parameter even when it holds blanks or is empty.
    SendParts({"USER ", UserName, " 1 1 :", FullName});
    SendParts({"NICK ", NickName});
}

void SendRejoin(const std::vector<std::string>& channels) {
    registration().AfterWelcome(RejoinLines(channels));
}

void SendTypedLine(std::string_view name, std::string_view s) {
    ComposeAndSend(name, s);
    ShowWaiting(name);
}

void SendTypedLines(std::string_view name, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        ComposeAndSend(name, line);
    // Asked once after the whole paste, so the count covers all its lines still queued.
    ShowWaiting(name);
}

void ComposeAndSend(std::string_view name, std::string_view s) {
    RunTypedLine(name, s);
}

void ShowWaiting(std::string_view name) {
    const std::size_t waiting = Link.queue.WaitingFrom(name);
    if (waiting == 0)
        return;
    // The interval is shown in tenths, cut and not rounded: 2000 ms reads "2 s", 2500 reads "2.5
    // s" and 2250 reads "2.2 s".
    ShowText(name, "-- ",
             std::to_string(waiting) + (waiting == 1 ? " line waits" : " lines wait") +
                 " to be sent (one every " + std::to_string(Config.floodIntervalMs / 1000) +
                 (Config.floodIntervalMs % 1000 == 0
                      ? ""
                      : "." + std::to_string(Config.floodIntervalMs % 1000 / 100)) +
                 " s)");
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
    // On the wire the nick comes before the channel, the reverse of this function's arguments.
    SendParts({"INVITE ", nick, " ", channel});
}

void SendTopic(std::string_view channel, std::string_view topic) {
    // The colon stays even for an empty topic: "TOPIC #c :" clears the topic, whereas "TOPIC #c"
    // from SendTopicRequest only asks for it.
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
    // JOIN has to be queued first, because a server accepts the mode change only from an operator
    // of the channel, which we can be only once inside.
    SendJoin(answer);
    SendMode(answer, "+i");
    return true;
}

} // namespace irc
