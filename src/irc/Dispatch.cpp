#include "irc/Dispatch.h"

#include "base/NickMention.h"
#include "base/TextUtil.h"
#include "irc/ClientConfig.h"
#include "irc/Ctcp.h"
#include "irc/DesktopPort.h"
#include "irc/HeldInput.h"
#include "irc/IrcLine.h"
#include "irc/Link.h"
#include "irc/NamesReply.h"
#include "irc/Numerics.h"
#include "irc/Outgoing.h"
#include "irc/Registration.h"
#include "irc/SessionState.h"
#include "irc/Settings.h"
#include "irc/ShownText.h"
#include "net/DriverResult.h"
#include "net/TcpDriver.h"
#include "platform/Speaker.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace irc {
namespace {

using base::String;

// Only the receive step writes this; the event loop reads it through ReceiveDataWaiting.
bool dataWaiting = false;

// The silence watch learns that the server spoke on the first line of a burst and on every
// so many lines after it, not on each: a burst is read as fast as it arrives, so the time it
// holds is never more than a moment old, and the clock is not read once a line.
constexpr int linesPerHeardNote = 256;
int linesSinceHeardNote = 0;

void NoteLineHeard(bool burstGoesOn) {
    if (burstGoesOn && ++linesSinceHeardNote < linesPerHeardNote)
        return;
    linesSinceHeardNote = 0;
    NoteHeard();
}

// A line whose end had not arrived when its step was over; the next steps go on with its rest
// instead of taking that rest for a line of its own.
struct TUnfinishedLine {
    bool held = false;
    TIrcLine line;
};
TUnfinishedLine unfinished;

TChannelMembers& Members() {
    return session().Members;
}

void Beep() {
    platform::speaker().Beep(1000, 5);
}

// Whether a message rings the bell, once for the message however many lines it takes. By
// default only one addressed to the user rings: sent to them alone, or naming them. A bouncer's
// own pseudo-users ("*status") report on the connection and never ring.
bool Rings(const TIrcLine& l, bool toUser, bool mentionsUser) {
    if (l.Target.empty() || IsOwnNick(l.Nick) || l.Nick.view().starts_with('*'))
        return false;
    switch (Config.bell) {
    case BellPolicy::All:
        return true;
    case BellPolicy::None:
        return false;
    case BellPolicy::Mentions:
        return toUser || mentionsUser;
    }
    return false;
}

// Shows a notice about `nick` in every channel window whose list holds it and in its query
// window, or in the "IRC session" window when it is in none of them.
void ShowWhereNickIs(const std::vector<std::string>& channels, std::string_view nick,
                     const String& text) {
    for (const std::string& channel : channels)
        ShowText(base::LowerCase(channel), Notice, text);
    const String query = base::LowerCase(nick);
    const bool hasQuery = !query.empty() && desktopPort().SessionExists(query);
    if (hasQuery)
        ShowText(query, Notice, text);
    if (channels.empty() && !hasQuery)
        ShowText(SessionName, Notice, text);
}

// A conversation opens a query window; a CTCP request or reply other than an action does not.
bool OpensQuery(std::string_view text) {
    return !IsCtcp(text) || text.starts_with("\x01"
                                             "ACTION");
}

// PRIVMSG and NOTICE. What comes to us opens the query window of its sender; a server's notice
// to us stays in the "IRC session" window.
void OnMessage(TIrcLine& l) {
    const bool toUser = IsOwnNick(l.Params[0]);
    if (toUser) {
        if (!l.Nick.empty() && !desktopPort().SessionExists(l.Nick) && OpensQuery(l.Params[1]))
            desktopPort().OpenSession("Query session from " + l.Nick, l.Nick, TOpenedBy::Traffic);
        l.Target = base::LowerCase(l.Nick);
    }
    l.Text = l.Params.From(1);
    // One search for the nick serves the bell and the window's highlight; the user's own
    // messages need neither.
    const bool own = IsOwnNick(l.Nick);
    const bool mentionsUser = !own && base::MentionsNick(l.Text, NickName);
    // An action rings as a message does; other CTCP is the client's business, not the user's.
    if (OpensQuery(l.Text) && Rings(l, toUser, mentionsUser))
        Beep();
    if (!l.Nick.empty() && IsCtcp(l.Text))
        return OnCtcp(l, l.Target);
    const String prefix = l.Nick.empty() ? String() : "(" + l.Nick + ") ";
    if (own)
        return ShowLine(prefix, l);
    ShowLine(prefix, l, mentionsUser);
}

void OnJoin(TIrcLine& l) {
    if (l.Target.empty() || l.Nick.empty())
        return;
    bool rejoined = false;
    if (IsOwnNick(l.Nick)) {
        // A join again (after a reconnect, or a bouncer's upstream reconnecting) finds its window
        // still open: it neither opens another nor takes the focus, and the names that follow
        // fill its list afresh.
        rejoined = desktopPort().SessionExists(l.Target);
        if (rejoined)
            desktopPort().NamesCleared(l.Target);
        else
            desktopPort().OpenSession(l.Target, l.Target, TOpenedBy::User);
        SendTopicRequest(l.Target);
        Members().Joined(l.Params[0]);
        // An invitation taken up is no longer offered.
        if (session().Features.SameName(session().LatestInvite, l.Params[0]))
            session().LatestInvite.clear();
    }
    ShowText(l.Target, Notice,
             rejoined ? "Rejoined " + l.Target : l.Nick + " has joined " + l.Target);
    Members().Add(l.Params[0], l.Nick);
}

void OnPart(TIrcLine& l) {
    if (l.Target.empty() || l.Nick.empty())
        return;
    if (IsOwnNick(l.Nick)) {
        desktopPort().CloseSessions(l.Target);
        Members().Left(l.Params[0]);
        return;
    }
    ShowText(l.Target, Notice, l.Nick + " has left " + l.Target + InBrackets(l.Params[1]));
    Members().Remove(l.Params[0], l.Nick);
}

void OnKick(TIrcLine& l) {
    const std::string_view kicked = l.Params[1];
    if (l.Target.empty() || kicked.empty())
        return;
    const String reason = InBrackets(l.Params[2]);
    ShowText(l.Target, Notice,
             Sender(l) + " has kicked " + kicked + " out of " + l.Target + reason);
    if (IsOwnNick(kicked)) {
        desktopPort().CloseSessions(l.Target);
        Members().Left(l.Params[0]);
        ShowText(SessionName, Notice,
                 "You were kicked out of " + l.Target + " by " + Sender(l) + reason);
        return;
    }
    Members().Remove(l.Params[0], kicked);
}

// An invitation is only shown: joining is the user's choice, made from the Join prompt, which
// offers the latest invitation's channel.
void OnInvite(TIrcLine& l) {
    const std::string_view channel = l.Params[1];
    if (l.Target.empty() || channel.empty())
        return;
    if (!IsOwnNick(l.Params[0])) {
        ShowText(SessionName, Notice, Sender(l) + " has invited " + l.Params[0] + " to " + channel);
        return;
    }
    session().LatestInvite = channel;
    ShowText(SessionName, Notice, Sender(l) + " invites you to " + channel + ": F3 to join");
}

// The marks of PREFIX modes ("+o bob", "-v+o carol dave") change in the names list.
void ApplyModes(const TIrcLine& l) {
    const TServerFeatures& features = session().Features;
    const std::string_view modes = l.Params[1];
    std::size_t arg = 2;
    bool adding = true;
    for (const char mode : modes) {
        if (mode == '+' || mode == '-') {
            adding = mode == '+';
            continue;
        }
        if (!features.TakesArgument(mode, adding))
            continue;
        const std::string_view nick = l.Params[arg++];
        if (const char mark = features.MarkOfMode(mode); mark != 0 && !nick.empty())
            Members().SetMark(l.Params[0], nick, mark, adding);
    }
}

void OnMode(TIrcLine& l) {
    if (l.Target.empty() || l.Params.Count() < 2)
        return;
    ShowText(l.Target, Notice, Sender(l) + " has changed settings to " + l.Params.From(1));
    if (session().Features.IsChannel(l.Params[0]))
        ApplyModes(l);
}

// Our own nick changes as the server says, for the rest of the run.
void OnNick(TIrcLine& l) {
    const std::string_view newNick = l.Params[0];
    if (newNick.empty() || l.Nick.empty())
        return;
    if (IsOwnNick(l.Nick))
        NickName = newNick;
    const std::vector<std::string> channels = Members().Rename(l.Nick, newNick);
    ShowWhereNickIs(channels, l.Nick, l.Nick + " has changed nicknames to " + newNick);
}

void OnTopic(TIrcLine& l) {
    if (l.Target.empty())
        return;
    const String topic = l.Params.From(1);
    // A later topic reply for the new topic is news no more.
    Members().NoteTopicReply(l.Params[0], 332, topic);
    ShowText(l.Target, Notice, Sender(l) + " has changed the topic to \"" + topic + "\"");
    desktopPort().SetTitle(l.Target, topic.empty() ? l.Target : l.Target + " - " + topic);
}

void OnQuit(TIrcLine& l) {
    if (l.Nick.empty())
        return;
    const std::vector<std::string> channels = Members().RemoveEverywhere(l.Nick);
    ShowWhereNickIs(channels, l.Nick, l.Nick + " has quit IRC" + InBrackets(l.Params[0]));
}

// The answer carries the token as it came, behind a colon when it had one; a token may run
// past one read, and the answer carries all of it that has arrived.
void OnPing(TIrcLine& l) {
    std::string token = l.Params.LastTrailing() ? ":" : "";
    token += l.Params[0];
    // A refill that delivers nothing ends it, as the connection then has nothing more now.
    for (l.Text.clear(); ContinueLine(l) && !l.Text.empty(); l.Text.clear())
        token += l.Text.view();
    SendPong(token);
    ShowText(SessionName, Notice, "PING PONG --");
}

// The server's last word before it closes the link; shown with the close.
void OnError(TIrcLine& l) {
    Link.serverError = l.Params.From(0).str();
    SkipRestOfLine(l);
}

struct CommandRow {
    std::string_view word;
    void (*handle)(TIrcLine&);
};

// Tested in this order; the first equal word selects the handling.
constexpr std::array<CommandRow, 12> CommandTable = {{
    {"privmsg", OnMessage},
    {"notice", OnMessage},
    {"join", OnJoin},
    {"part", OnPart},
    {"kick", OnKick},
    {"invite", OnInvite},
    {"mode", OnMode},
    {"nick", OnNick},
    {"topic", OnTopic},
    {"quit", OnQuit},
    {"ping", OnPing},
    {"error", OnError},
}};

void OnOther(TIrcLine& l) {
    ShowLine(l.Nick.empty() ? String() : "(" + l.Nick + ") ", l);
}

void Dispatch(TIrcLine& l) {
    for (const CommandRow& row : CommandTable) {
        if (l.Command == row.word) {
            row.handle(l);
            return;
        }
    }
    // Past the table, so the lines that stream in (messages) never stop here.
    if (registration().Take(l))
        return;
    if (!l.Command.empty() && l.Command[0] >= '0' && l.Command[0] <= '9')
        OnNumeric(l);
    else
        OnOther(l);
}

// The next part of a held line has arrived.
void GoOnWithRest(TIrcLine& l) {
    switch (l.Rest) {
    case TLineRest::Show:
        if (ContinueLine(l))
            ShowLine(l.Indent, l);
        break;
    case TLineRest::Names:
        if (ContinueLine(l))
            AddNames(l);
        break;
    case TLineRest::Drop:
        SkipRestOfLine(l);
        break;
    case TLineRest::Collect:
        registration().GoOn(l);
        break;
    }
}

// Why a connection that is no longer alive ended, in words for the user.
std::string CloseReason(std::uint8_t state) {
    if (!Link.serverError.empty())
        return "Closed by the server: " + Link.serverError;
    switch (state) {
    case net::csPeerClosed:
        return "The server closed the connection";
    case net::csReset:
        return "Connection reset by the server";
    default:
        return "Connection lost: the server can no longer be reached";
    }
}

// Shows why the connection ended and tells the windows, once; they decide whether it is opened
// again or the program ends.
void EndConnection() {
    if (Link.ended)
        return;
    Link.ended = true;
    ShowText(SessionName, Notice, Link.lostReason);
    desktopPort().ConnectionEnded();
}

} // namespace

void ReceiveStep() {
    const bool burstGoesOn = dataWaiting;
    dataWaiting = false;
    // What was kept while the shell ran is taken up before the end of the connection is.
    if (!HeldInput.Waiting()) {
        if (!Link.Lost() && !net::TcpAlive(IrcSocket))
            Link.MarkLost(CloseReason(IrcSocket.State));
        if (Link.Lost()) {
            EndConnection();
            return;
        }
    }
    registration().Tick();
    // Unless kept lines are waiting, the status just asked for the liveness also tells what has
    // arrived: one driver call a step, not two.
    dataWaiting = HeldInput.Waiting() || IrcSocket.Waiting > 0;
    if (!dataWaiting)
        return;
    NoteLineHeard(burstGoesOn);
    TIrcLine line;
    if (unfinished.held) {
        line = unfinished.line;
        GoOnWithRest(line);
    } else {
        ReadIrcLine(line);
        Dispatch(line);
    }
    // A handler that shows only part of a long line must not leave its rest to be read as
    // the next line.
    if (line.Rest == TLineRest::Drop)
        SkipRestOfLine(line);
    unfinished.held = !line.Complete;
    if (unfinished.held)
        unfinished.line = line;
}

bool ReceiveDataWaiting() {
    return dataWaiting;
}

bool ReceiveLineUnfinished() {
    return unfinished.held;
}

void ResetReceiveState() {
    dataWaiting = false;
    linesSinceHeardNote = 0;
    unfinished = TUnfinishedLine{};
    HeldInput.Clear();
}

} // namespace irc
