#include "irc/Dispatch.h"

#include "base/TextUtil.h"
#include "irc/CtcpReply.h"
#include "irc/DesktopPort.h"
#include "irc/HeldInput.h"
#include "irc/IrcLine.h"
#include "irc/Link.h"
#include "irc/Outgoing.h"
#include "irc/Registration.h"
#include "irc/Settings.h"
#include "net/DriverResult.h"
#include "net/TcpDriver.h"
#include "platform/Speaker.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace irc {
namespace {

using base::String;

constexpr std::string_view ListName = "$list";
constexpr std::string_view ListTitle = "Listing window";
constexpr std::string_view Notice = "-- ";
constexpr std::string_view SessionName = "";

// Only the receive step writes this; the event loop reads it through ReceiveDataWaiting.
bool dataWaiting = false;

// A line whose end had not arrived when its step was over; the next steps go on with its rest
// instead of taking that rest for a line of its own.
struct TUnfinishedLine {
    bool held = false;
    TIrcLine line;
};
TUnfinishedLine unfinished;

bool IsOwn(std::string_view name) {
    return base::SameName(name, NickName);
}

String Word(const TIrcLine& l, int n) {
    return base::WordOf(l.Text, n);
}

bool WindowExists(std::string_view name) {
    return desktopPort().SessionExists(name);
}

void CloseSessions(std::string_view name) {
    desktopPort().CloseSessions(name);
}

void SetTitle(std::string_view windowName, const String& title) {
    desktopPort().SetTitle(windowName, title);
}

void OpenSessionWindow(std::string_view title, std::string_view name) {
    desktopPort().OpenSession(title, name);
}

// "name - topic", or the bare name for an empty topic.
String TitleWithTopic(std::string_view name, const String& topic) {
    return topic.empty() ? String(name) : String(name) + " - " + topic;
}

void Beep() {
    platform::speaker().Beep(1000, 5);
}

void OnMessage(TIrcLine& l) {
    if (IsOwn(l.Target)) {
        if (!WindowExists(l.Nick))
            OpenSessionWindow("Query session from " + l.Nick, l.Nick);
        l.Target = l.Nick;
    }
    if (!l.Target.empty())
        Beep();
    l.Text = base::WithoutColon(base::WordsFrom(l.Text, 3));
    if (l.Command.view() == "privmsg")
        CtcpReply(l.Nick, l.Text);
    ShowLine(l.Nick.empty() ? String() : "(" + l.Nick + ") ", l);
}

void OnJoin(TIrcLine& l) {
    if (IsOwn(l.Nick)) {
        OpenSessionWindow(l.Target, l.Target);
        SendTopicRequest(l.Target);
    }
    ShowText(l.Target, Notice, l.Nick + " has joined " + l.Target);
    desktopPort().NameAdded(l.Target, l.Nick);
}

void OnPart(TIrcLine& l) {
    if (IsOwn(l.Nick)) {
        CloseSessions(l.Target);
        return;
    }
    ShowText(l.Target, Notice, l.Nick + " has left " + l.Target);
    desktopPort().NameRemoved(l.Target, l.Nick);
}

void OnKick(TIrcLine& l) {
    const String kicked = Word(l, 3);
    ShowText(l.Target, Notice, l.Nick + " has kicked " + kicked + " out of " + l.Target);
    if (IsOwn(kicked))
        CloseSessions(l.Target);
    desktopPort().NameRemoved(l.Target, kicked);
}

// The invitation's channel is joined unasked, so it must be one channel: a comma list would
// join several, and "JOIN 0" leaves every channel the user is in.
bool IsSingleChannel(std::string_view name) {
    return name.size() > 1 && name.front() == '#' && name.find(',') == std::string_view::npos;
}

void OnInvite(TIrcLine& l) {
    // The channel, as the only parameter after the nick, may come behind a colon.
    const String channel = base::WithoutColon(Word(l, 3));
    ShowText(SessionName, Notice, l.Nick + " has invited " + l.Target + " to " + channel);
    if (IsOwn(l.Target) && IsSingleChannel(channel))
        SendJoin(channel);
}

void OnMode(TIrcLine& l) {
    ShowText(l.Target, Notice, l.Nick + " has changed settings to " + base::WordsFrom(l.Text, 3));
}

// Servers often put the new nick behind a colon (":bob!~b@host NICK :bobby").
void OnNick(TIrcLine& l) {
    const String newNick = base::WithoutColon(Word(l, 2));
    ShowText(SessionName, Notice, l.Nick + " has changed nicknames to " + newNick);
    desktopPort().NameChanged(l.Nick, newNick);
}

void OnTopic(TIrcLine& l) {
    const String topic = base::WithoutColon(base::WordsFrom(l.Text, 3));
    ShowText(l.Target, Notice, l.Nick + " has changed the topic to \"" + topic + "\"");
    SetTitle(l.Target, TitleWithTopic(l.Target, topic));
}

void OnQuit(TIrcLine& l) {
    // The reason follows with its colon and nothing between.
    ShowText(SessionName, Notice, l.Nick + " has quit IRC" + base::WordsFrom(l.Text, 2));
    desktopPort().NameRemoved("", l.Nick);
}

void OnPing(TIrcLine& l) {
    // A token may run past one read: the answer carries all of it that has arrived.
    std::string token(base::WordsFrom(l.Text, 2).view());
    // A refill that delivers nothing ends it, as the connection then has nothing more now.
    for (l.Text.clear(); ContinueLine(l) && !l.Text.empty(); l.Text.clear())
        token += l.Text.view();
    SendPong(token);
    ShowText(SessionName, Notice, "PING PONG --");
}

// The server's last word before it closes the link; shown with the close.
void OnError(TIrcLine& l) {
    Link.serverError = WithoutColon(WordsFrom(l.Text, 2)).str();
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

// A last word with no blank after it may be a name that the read has cut in two.
bool NameMayBeCut(const TIrcLine& l) {
    return !l.Complete && l.Text.view().find(' ') == std::string_view::npos;
}

// The marks a names reply puts before a nick for its channel status; no nick begins with one.
bool IsStatusMark(char c) {
    return std::string_view("~&@%+").find(c) != std::string_view::npos;
}

// Adds the names in the line's text to the names list of the channel in its Target, reading
// on through the rest of the line as far as it has arrived.
void AddNames(TIrcLine& l) {
    for (;;) {
        if (NameMayBeCut(l))
            ContinueLine(l);
        // A full read of one word is a name however it goes on.
        if (NameMayBeCut(l) && l.Text.size() < String::Capacity)
            break;
        String name;
        base::SplitFirstWord(name, l.Text);
        // With multi-prefix an op who also has voice comes as "@+bob": only the highest mark
        // is kept, as a server without it sends the name.
        while (name.size() > 1 && IsStatusMark(name[0]) && IsStatusMark(name[1]))
            name.erase(1, 1);
        if (name.starts_with('@'))
            name.erase(0, 1);
        // A refill that ends at a blank leaves no name; an empty entry would be a blank row.
        if (!name.empty())
            desktopPort().NameAdded(l.Target, name);
        if (!ContinueLine(l))
            break;
    }
    if (!l.Complete)
        l.Rest = TLineRest::Names;
}

void OnNames(TIrcLine& l) {
    ShowText(SessionName, Notice, l.Text);
    if (Word(l, 3).view() != "=")
        return;
    l.Target = Word(l, 4);
    l.Text = base::WithoutColon(base::WordsFrom(l.Text, 5));
    AddNames(l);
}

void OpenListingWindow() {
    OpenSessionWindow(ListTitle, ListName);
}

void OnListStart(TIrcLine& l) {
    CloseSessions(ListName);
    OpenListingWindow();
    ShowText(ListName, "",
             base::PadRight(Word(l, 4), 20) + base::PadRight(Word(l, 6), 8) +
                 base::WordsFrom(l.Text, 7));
}

void OnListEntry(TIrcLine& l) {
    if (!WindowExists(ListName))
        OpenListingWindow();
    String number, recipient, channel, count;
    base::SplitFirstWord(number, l.Text);
    base::SplitFirstWord(recipient, l.Text);
    base::SplitFirstWord(channel, l.Text);
    base::SplitFirstWord(count, l.Text);
    // The first character, the colon before the topic, is dropped whatever it is.
    const std::string_view topic = l.Text.view().substr(l.Text.empty() ? 0 : 1);
    ShowText(ListName, "", base::PadRight(channel, 20) + base::PadRight(count, 8) + topic);
}

void OnListEnd(TIrcLine& l) {
    ShowText(ListName, "", l.Text);
}

void OnTopicReply(TIrcLine& l) {
    const base::ShortString<20> channel = Word(l, 3);
    SetTitle(channel, TitleWithTopic(channel, base::WithoutColon(base::WordsFrom(l.Text, 4))));
}

void OnOtherNumeric(TIrcLine& l) {
    ShowLine(l.Nick.empty() ? String() : "(" + l.Nick + ")", l);
}

// The reply number, or -1 when the command is not a decimal number.
int ReplyNumber(std::string_view command) {
    int n = -1;
    const auto [end, error] = std::from_chars(command.begin(), command.end(), n);
    if (error != std::errc() || end != command.end())
        return -1;
    return n;
}

void OnNumeric(TIrcLine& l) {
    switch (ReplyNumber(l.Command)) {
    case 353:
        return OnNames(l);
    case 321:
        return OnListStart(l);
    case 322:
        return OnListEntry(l);
    case 323:
        return OnListEnd(l);
    case 332:
        return OnTopicReply(l);
    default:
        return OnOtherNumeric(l);
    }
}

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
    dataWaiting = HeldInput.Waiting() || net::TcpDataWaiting(IrcSocket);
    if (!dataWaiting)
        return;
    NoteHeard();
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
    unfinished = TUnfinishedLine{};
    HeldInput.Clear();
}

} // namespace irc
