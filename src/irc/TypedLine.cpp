/*
 * Turns a line typed in a window into protocol lines or messages. RunTypedLine tells text from
 * commands by the leading slash; RunCommand looks the word up in a table and calls its handler
 * with the window and the remaining arguments. Handlers take words off the front of those
 * arguments, so the order of their Take calls is the order of the arguments. A handler answers
 * Usage to have RunCommand show the usage line. The views passed along point into the caller's
 * window name and typed line, so whatever must outlive the call is copied.
 */
#include "irc/TypedLine.h"

#include "base/TextUtil.h"
#include "irc/CurrentNick.h"
#include "irc/DesktopPort.h"
#include "irc/MessageSplit.h"
#include "irc/Outgoing.h"
#include "irc/OwnMessage.h"
#include "irc/SessionState.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace irc {
namespace {

constexpr std::string_view Notice = "-- ";
constexpr std::string_view ChannelTypes = "#&";

// Only the first character decides, so "#" alone passes; the empty test must come first because
// front() needs a character.
bool IsChannelName(std::string_view name) {
    return !name.empty() && ChannelTypes.find(name.front()) != std::string_view::npos;
}

// A channel or query window, whose name is where its text goes.
bool IsConversation(std::string_view window) {
    // The empty name is the "IRC session" window and '$' begins names such as "$list"; neither can
    // be sent a message.
    return !window.empty() && window.front() != '$';
}

std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts)
        text.append(part);
    return text;
}

// Only a to z are changed, so the bytes of UTF-8 characters pass through untouched.
std::string UpperCase(std::string_view word) {
    std::string upper(word);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string_view WithoutLeadingBlanks(std::string_view s) {
    const std::size_t start = s.find_first_not_of(' ');
    // With nothing but blanks, start is npos, and substr would throw on it.
    return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

// Takes the first word off `rest`, which keeps what follows the word and its blanks.
std::string_view TakeWord(std::string_view& rest) {
    // The last word has no blank behind it: find gives npos, which min brings down to the size, so
    // rest ends up empty. From "#a hi all" this takes "#a" and leaves "hi all". A rest that begins
    // with a blank yields an empty word.
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest = WithoutLeadingBlanks(rest.substr(end));
    return word;
}

// One typed command: the window it was typed in, its name as the table has it, and what
// follows the command word.
struct TTyped {
    std::string_view window;
    // The table's spelling, so "/JOIN" is reported as "/join".
    std::string_view name;
    // Handlers shorten this as they take words; what is left at the end is the free text.
    std::string_view args;
};

// Done also covers a command that has already explained in the window why it sent nothing.
enum class TOutcome { Done, Usage };

void Tell(std::string_view window, std::string_view text) {
    ShowLongText(window, Notice, text);
}

TOutcome NeedsChannel(const TTyped& t) {
    Tell(t.window,
         Joined({"/", t.name, " needs a channel: use it in a channel window or name one"}));
    return TOutcome::Done;
}

// A channel named as the first argument, taken off the arguments; otherwise the window's own
// channel, or empty in a window without one.
std::string_view TakeChannel(TTyped& t) {
    // The word is taken from a copy, so one that is no channel stays in the arguments. In #a,
    // "/part bye all" parts #a with the reason "bye all", while "/part #b bye" parts #b with
    // "bye".
    std::string_view rest = t.args;
    const std::string_view first = TakeWord(rest);
    if (IsChannelName(first)) {
        t.args = rest;
        return first;
    }
    return IsChannelName(t.window) ? t.window : std::string_view();
}

void Echo(std::string_view window, std::string_view prefix,
          const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces)
        ShowLongText(window, prefix, piece);
}

std::string OwnPrefix() {
    return Joined({"<", CurrentNick(), "> "});
}

// A message to a name typed with the command: echoed in that name's window when there is one,
// otherwise in the window it was typed in, marked with where it went.
void MessageTo(TMessageKind kind, const TTyped& t, std::string_view target, std::string_view text) {
    // The echo uses the pieces SendMessage returns, not the typed text, so a split message is
    // shown as several lines.
    const std::vector<std::string> pieces = SendMessage(kind, target, text, t.window);
    const bool notice = kind == TMessageKind::Notice;
    // For "/msg bob hi" typed in #a, a window named bob shows "<me> hi"; without one, #a shows "->
    // *bob* hi".
    if (desktopPort().SessionExists(target))
        Echo(target, notice ? Joined({"-", CurrentNick(), "- "}) : OwnPrefix(), pieces);
    else
        Echo(t.window, notice ? Joined({"-> -", target, "- "}) : Joined({"-> *", target, "* "}),
             pieces);
}

// Every line goes out as typed in its window, which is told when its lines wait their turn.
void Send(const TTyped& t, std::string_view line) {
    SendLineFrom(t.window, line);
}

// Sends "WORDS" or "WORDS :text".
void SendWithText(const TTyped& t, std::string_view words, std::string_view text) {
    // Without text the colon is left out too: a bare AWAY ends the away state, and "AWAY :lunch"
    // sets it.
    Send(t, text.empty() ? std::string(words) : Joined({words, " :", text}));
}

TOutcome Me(TTyped& t) {
    // The window is checked before the text, so in the "IRC session" window even a bare "/me" is
    // told about the window rather than the usage.
    if (!IsConversation(t.window)) {
        Tell(t.window, "/me needs a channel or query window");
        return TOutcome::Done;
    }
    if (t.args.empty())
        return TOutcome::Usage;
    Echo(t.window, Joined({"* ", CurrentNick(), " "}),
         SendMessage(TMessageKind::Action, t.window, t.args, t.window));
    return TOutcome::Done;
}

TOutcome MessageCommand(TTyped& t, TMessageKind kind) {
    const std::string_view target = TakeWord(t.args);
    // The target is already off the arguments here, so "/msg bob" leaves them empty and gets the
    // usage line.
    if (target.empty() || t.args.empty())
        return TOutcome::Usage;
    MessageTo(kind, t, target, t.args);
    return TOutcome::Done;
}

TOutcome Msg(TTyped& t) {
    return MessageCommand(t, TMessageKind::Privmsg);
}

TOutcome NoticeCommand(TTyped& t) {
    return MessageCommand(t, TMessageKind::Notice);
}

TOutcome Query(TTyped& t) {
    const std::string_view nick = TakeWord(t.args);
    if (nick.empty() || IsChannelName(nick))
        return TOutcome::Usage;
    // The window has to exist before the echo below, which addresses it by name. One that is
    // already open is used again.
    if (!desktopPort().SessionExists(nick))
        desktopPort().OpenSession(Joined({"Query session to ", nick}), nick, TOpenedBy::User);
    Echo(nick, OwnPrefix(), SendMessage(TMessageKind::Privmsg, nick, t.args, t.window));
    return TOutcome::Done;
}

TOutcome Topic(TTyped& t) {
    const std::string_view channel = TakeChannel(t);
    if (channel.empty())
        return NeedsChannel(t);
    // A TOPIC with only the channel asks for the current topic; one with text behind the colon
    // sets it.
    if (t.args.empty())
        Send(t, Joined({"TOPIC ", channel}));
    else
        Send(t, Joined({"TOPIC ", channel, " :", t.args}));
    return TOutcome::Done;
}

TOutcome Part(TTyped& t) {
    const std::string_view channel = TakeChannel(t);
    if (channel.empty())
        return NeedsChannel(t);
    SendWithText(t, Joined({"PART ", channel}), t.args);
    return TOutcome::Done;
}

TOutcome Quit(TTyped& t) {
    SendWithText(t, "QUIT", t.args);
    return TOutcome::Done;
}

TOutcome Away(TTyped& t) {
    SendWithText(t, "AWAY", t.args);
    return TOutcome::Done;
}

TOutcome Kick(TTyped& t) {
    // The channel must come off before the nick. "/kick #a bob spam", and "/kick bob spam" typed
    // in #a, both send "KICK #a bob :spam".
    const std::string_view channel = TakeChannel(t);
    const std::string_view nick = TakeWord(t.args);
    if (channel.empty())
        return NeedsChannel(t);
    if (nick.empty())
        return TOutcome::Usage;
    SendWithText(t, Joined({"KICK ", channel, " ", nick}), t.args);
    return TOutcome::Done;
}

TOutcome Join(TTyped& t) {
    // A list such as "#a,#b" has no blank, so it counts as one word and goes out whole. "/join
    // chat pw" sends "JOIN #chat pw".
    const std::string_view channel = TakeWord(t.args);
    const std::string_view key = TakeWord(t.args);
    if (channel.empty())
        return TOutcome::Usage;
    // "/join chat" means the channel, as users type it.
    const std::string_view mark = IsChannelName(channel) ? "" : "#";
    Send(t, key.empty() ? Joined({"JOIN ", mark, channel})
                        : Joined({"JOIN ", mark, channel, " ", key}));
    return TOutcome::Done;
}

TOutcome Nick(TTyped& t) {
    const std::string_view nick = TakeWord(t.args);
    if (nick.empty())
        return TOutcome::Usage;
    // The nick setting is not touched here, because the server may refuse the request; its own
    // NICK line brings the change.
    Send(t, Joined({"NICK ", nick}));
    return TOutcome::Done;
}

TOutcome Invite(TTyped& t) {
    const std::string_view nick = TakeWord(t.args);
    // Here the nick comes first, so TakeChannel looks at the second word: "/invite bob" in #a
    // sends "INVITE bob #a", and "/invite bob #b" names #b.
    const std::string_view channel = TakeChannel(t);
    if (nick.empty())
        return TOutcome::Usage;
    if (channel.empty())
        return NeedsChannel(t);
    Send(t, Joined({"INVITE ", nick, " ", channel}));
    return TOutcome::Done;
}

// "/mode +m" sets the window's channel's modes, or outside a channel our own user modes; a
// channel or nick written first is the target as typed.
TOutcome Mode(TTyped& t) {
    const bool inChannel = IsChannelName(t.window);
    // In #a, "/mode" sends "MODE #a", "/mode +o bob" sends "MODE #a +o bob", and "/mode #b +m"
    // sends "MODE #b +m". Outside a channel, "/mode +i" takes our nick as its target.
    if (t.args.empty()) {
        if (!inChannel)
            return TOutcome::Usage;
        Send(t, Joined({"MODE ", t.window}));
    } else if (t.args.front() == '+' || t.args.front() == '-') {
        Send(t, Joined({"MODE ", inChannel ? t.window : CurrentNick(), " ", t.args}));
    } else {
        Send(t, Joined({"MODE ", t.args}));
    }
    return TOutcome::Done;
}

// The replies come back to the window the question was asked in.
void AwaitWhois(const TTyped& t, std::string_view nick) {
    // Copies are stored, since the replies arrive after the typed line is gone.
    session().WhoisNick = base::String(nick);
    session().WhoisWindow = base::String(t.window);
}

TOutcome Whois(TTyped& t) {
    if (!t.args.empty()) {
        AwaitWhois(t, base::WordOf(t.args, 1).view());
        Send(t, Joined({"WHOIS ", t.args}));
        return TOutcome::Done;
    }
    // Without arguments a query window's name serves as the nick; the other windows have no nick
    // to offer.
    if (!IsConversation(t.window) || IsChannelName(t.window))
        return TOutcome::Usage;
    // Recorded before the question goes out, so that its window is known by the time a reply is
    // handled.
    AwaitWhois(t, t.window);
    Send(t, Joined({"WHOIS ", t.window}));
    return TOutcome::Done;
}

TOutcome Names(TTyped& t) {
    const std::string_view channel = TakeChannel(t);
    if (channel.empty())
        return NeedsChannel(t);
    Send(t, Joined({"NAMES ", channel}));
    return TOutcome::Done;
}

TOutcome List(TTyped& t) {
    Send(t, t.args.empty() ? std::string("LIST") : Joined({"LIST ", t.args}));
    return TOutcome::Done;
}

TOutcome Ctcp(TTyped& t) {
    const std::string_view nick = TakeWord(t.args);
    const std::string word = UpperCase(TakeWord(t.args));
    if (nick.empty() || word.empty())
        return TOutcome::Usage;
    // The word is sent in upper case and its arguments as typed: "/ctcp bob ping ab" asks for
    // "PING ab".
    const std::string request = t.args.empty() ? word : Joined({word, " ", t.args});
    // The closing \x01 must survive the cut of a long request.
    const std::size_t room = std::max<std::size_t>(MessageRoom("PRIVMSG", nick), 2) - 2;
    // room leaves out the two \x01 bytes: a MessageRoom of 400 lets 398 bytes of request through.
    // Raising it to at least 2 before subtracting gives 0 for a room of 1, where the unsigned 1 -
    // 2 would wrap to a huge number.
    Send(t, Joined({"PRIVMSG ", nick, " :\x01", CutAtCharacter(request, room), "\x01"}));
    Tell(t.window, Joined({"CTCP ", word, " sent to ", nick}));
    return TOutcome::Done;
}

TOutcome Quote(TTyped& t) {
    if (t.args.empty())
        return TOutcome::Usage;
    Send(t, t.args);
    return TOutcome::Done;
}

struct CommandRow {
    std::string_view name;
    // What follows the name in the usage line shown when the arguments do not do.
    std::string_view usage;
    // Takes the command by reference, because handlers use up its arguments.
    TOutcome (*run)(TTyped&);
};

// Names must be in lower case, as FindCommand compares them with the lowercased word. A new row
// needs the array size raised, or the table does not compile. Names that share a handler still get
// usage lines of their own.
constexpr std::array<CommandRow, 20> TypedCommandTable = {{
    {"me", "TEXT", Me},
    {"msg", "NICK TEXT", Msg},
    {"privmsg", "NICK TEXT", Msg},
    {"notice", "NICK TEXT", NoticeCommand},
    {"query", "NICK [TEXT]", Query},
    {"topic", "[#CHANNEL] [TEXT]", Topic},
    {"part", "[#CHANNEL] [REASON]", Part},
    {"quit", "[REASON]", Quit},
    {"away", "[TEXT]", Away},
    {"kick", "[#CHANNEL] NICK [REASON]", Kick},
    {"join", "#CHANNEL [KEY]", Join},
    {"nick", "NEWNICK", Nick},
    {"invite", "NICK [#CHANNEL]", Invite},
    {"mode", "[TARGET] [MODES]", Mode},
    {"whois", "NICK", Whois},
    {"names", "[#CHANNEL]", Names},
    {"list", "[ARGS]", List},
    {"ctcp", "NICK WORD [ARGS]", Ctcp},
    {"quote", "LINE", Quote},
    {"raw", "LINE", Quote},
}};

// The pointer leads into the constant table, so it stays valid; nullptr means the word is none of
// the client's own commands.
const CommandRow* FindCommand(std::string_view word) {
    const base::String lower = base::LowerCase(word);
    for (const CommandRow& row : TypedCommandTable)
        if (row.name == lower.view())
            return &row;
    return nullptr;
}

// `line` is what follows the slash.
void RunCommand(std::string_view window, std::string_view line) {
    std::string_view args = line;
    const std::string_view word = TakeWord(args);
    // A lone "/", or a slash followed by a blank, does nothing.
    if (word.empty())
        return;
    const CommandRow* row = FindCommand(word);
    if (row == nullptr) {
        // The whole line goes out, not the lowercased word: "/WHO #a" sends "WHO #a".
        SendLineFrom(window, line);
        return;
    }
    TTyped typed{window, row->name, args};
    // Running the command changes typed, so the usage line is built from the table row.
    if (row->run(typed) == TOutcome::Usage)
        Tell(window, Joined({"Usage: /", row->name, " ", row->usage}));
}

void PlainText(std::string_view window, std::string_view text) {
    if (!IsConversation(window)) {
        SendLineFrom(window, text);
        return;
    }
    Echo(window, OwnPrefix(), SendMessage(TMessageKind::Privmsg, window, text, window));
}

} // namespace

// The test for "//" has to come first, since "/" would match such a line as well. "//me" is sent
// as the text "/me", while "/me waves" runs the command me.
void RunTypedLine(std::string_view window, std::string_view line) {
    if (line.starts_with("//"))
        PlainText(window, line.substr(1));
    else if (line.starts_with('/'))
        RunCommand(window, line.substr(1));
    else
        PlainText(window, line);
}

} // namespace irc
