#include "irc/Numerics.h"

#include "base/TextUtil.h"
#include "irc/ChannelListing.h"
#include "irc/DesktopPort.h"
#include "irc/NamesReply.h"
#include "irc/NickFallback.h"
#include "irc/SessionState.h"
#include "irc/Settings.h"
#include "irc/ShownText.h"

#include <charconv>
#include <ctime>
#include <string_view>

namespace irc {
namespace {

using base::String;

// Every numeric's first parameter is our nick ("*" before we have one); what it is about
// follows.
std::string_view Subject(const TIrcLine& l) {
    return l.Params[1];
}

// The reply's own words, the last parameter.
std::string_view Words(const TIrcLine& l) {
    return l.Params.Count() >= 2 ? l.Params.Last() : std::string_view();
}

void ShowPlain(const TIrcLine& l) {
    ShowText(SessionName, "", l.Params.From(1));
}

// The welcome names us as the server knows us, whatever the login asked for.
void OnWelcome(TIrcLine& l) {
    if (!l.Params[0].empty())
        NickName = l.Params[0];
    session().Registered = true;
    ShowText(SessionName, "", Words(l));
}

void ShowSessionTitle() {
    const String& network = session().Features.Network();
    desktopPort().SetTitle(SessionName,
                           network.empty() ? String("IRC session") : "IRC session - " + network);
}

// "005 me PREFIX=(ov)@+ NETWORK=Example :are supported by this server".
void OnFeatures(TIrcLine& l) {
    // Between our nick and the closing words; a reply without them has nothing to take.
    const std::size_t last = l.Params.Count() < 2 ? 1 : l.Params.Count() - 1;
    for (std::size_t i = 1; i < last; ++i)
        session().Features.Take(l.Params[i]);
    if (!session().Features.Network().empty())
        ShowSessionTitle();
    ShowPlain(l);
}

std::string_view RefusalOf(int number) {
    switch (number) {
    case 432:
        return "is not allowed";
    case 437:
        return "is unavailable";
    default:
        return "is in use";
    }
}

// "-- Error: #chan: Cannot join channel (+k)", in the window of what it is about when there is
// one; a nick the login asked for is tried again with another.
void OnError(TIrcLine& l, int number) {
    const bool nickRefused = number == 432 || number == 433 || number == 437;
    if (nickRefused && !session().Registered && TryAnotherNick(Subject(l), RefusalOf(number)))
        return;
    String about;
    for (std::size_t i = 1; i + 1 < l.Params.Count(); ++i)
        about += String(l.Params[i]) + ": ";
    const std::string_view window = l.Params.Count() > 2 ? Subject(l) : SessionName;
    ShowText(window, Notice, "Error: " + about + Words(l));
}

String DateOf(std::string_view seconds) {
    long long t = 0;
    const auto [end, error] = std::from_chars(seconds.begin(), seconds.end(), t);
    if (error != std::errc() || end != seconds.end())
        return String(seconds);
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm parts{};
    if (gmtime_r(&time, &parts) == nullptr)
        return String(seconds);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

// "332 me #chat :the topic": the channel window's title, and a line in the window.
void OnTopicReply(TIrcLine& l) {
    const std::string_view channel = Subject(l);
    const std::string_view topic = l.Params[2];
    if (channel.empty())
        return;
    desktopPort().SetTitle(channel,
                           topic.empty() ? String(channel) : String(channel) + " - " + topic);
    if (!topic.empty() && session().Members.NoteTopicReply(channel, 332, topic))
        ShowText(base::LowerCase(channel), Notice, "Topic: " + String(topic));
}

// "333 me #chat op!o@h 1700000000".
void OnTopicSetter(TIrcLine& l) {
    if (l.Params.Count() < 4 ||
        !session().Members.NoteTopicReply(Subject(l), 333, l.Params.From(2)))
        return;
    const std::string_view who = l.Params[2].substr(0, l.Params[2].find('!'));
    ShowText(base::LowerCase(Subject(l)), Notice,
             "Topic set by " + String(who) + " on " + DateOf(l.Params[3]));
}

// "317 me bob 75 1700000000 :seconds idle, signon time".
String IdleText(const TIrcLine& l) {
    long long s = 0;
    const std::string_view idle = l.Params[2];
    std::from_chars(idle.begin(), idle.end(), s);
    String text = String(Subject(l)) + " has been idle " + String(std::to_string(s / 60)) + "m " +
                  String(std::to_string(s % 60)) + "s";
    if (l.Params.Count() > 4)
        text += ", signed on " + DateOf(l.Params[3]);
    return text;
}

// Where a WHOIS line about `nick` goes: the window a /whois for it was typed in until its end
// (318), else the nick's query window when there is one.
String WhoisDestination(const String& nick, int number) {
    TSessionState& s = session();
    if (s.WhoisWindow.empty() || !s.Features.SameName(s.WhoisNick.view(), nick.view()))
        return base::LowerCase(nick);
    String window = s.WhoisWindow;
    if (number == 318)
        s.WhoisWindow.clear();
    return window;
}

// The WHOIS lines, "-- bob ..." each, in the window that asked or bob's query window.
bool OnWhois(TIrcLine& l, int number) {
    const String nick(Subject(l));
    String text;
    switch (number) {
    case 311:
        text = nick + " is " + l.Params[2] + "@" + l.Params[3] + InBrackets(Words(l));
        break;
    case 312:
        text = nick + " is on " + l.Params[2] + InBrackets(Words(l));
        break;
    case 317:
        text = IdleText(l);
        break;
    case 319:
        text = nick + " is in " + Words(l);
        break;
    case 330:
        text = nick + " is logged in as " + l.Params[2];
        break;
    case 301:
        text = nick + " is away" + (Words(l).empty() ? String() : ": " + String(Words(l)));
        break;
    case 318:
        text = "End of WHOIS for " + nick;
        break;
    case 313:
    case 671:
        text = nick + " " + Words(l);
        break;
    default:
        return false;
    }
    if (!nick.empty())
        ShowText(WhoisDestination(nick, number), Notice, text);
    return true;
}

// The reply number, or -1 when the command is not a decimal number.
int ReplyNumber(std::string_view command) {
    int n = -1;
    const auto [end, error] = std::from_chars(command.begin(), command.end(), n);
    if (error != std::errc() || end != command.end())
        return -1;
    return n;
}

void OnOtherNumeric(TIrcLine& l) {
    ShowLine(l.Nick.empty() ? String() : "(" + l.Nick + ")", l);
}

} // namespace

void OnNumeric(TIrcLine& l) {
    const int number = ReplyNumber(l.Command);
    switch (number) {
    case 1:
        return OnWelcome(l);
    case 2:
    case 3:
    case 4:
    case 372:
    case 375:
    case 376:
        return ShowPlain(l);
    case 5:
        return OnFeatures(l);
    case 321:
        return OnListStart(l);
    case 322:
        return OnListEntry(l);
    case 323:
        return OnListEnd(l);
    case 331:
        return ShowText(base::LowerCase(Subject(l)), Notice, "No topic is set");
    case 332:
        return OnTopicReply(l);
    case 333:
        return OnTopicSetter(l);
    case 353:
        return OnNamesReply(l);
    default:
        break;
    }
    if (OnWhois(l, number))
        return;
    if (number >= 400 && number <= 599)
        return OnError(l, number);
    OnOtherNumeric(l);
}

} // namespace irc
