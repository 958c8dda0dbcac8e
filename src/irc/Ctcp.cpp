#include "irc/Ctcp.h"

#include "base/TextUtil.h"
#include "irc/CtcpReply.h"
#include "irc/ShownText.h"

#include <algorithm>

namespace irc {
namespace {

constexpr std::string_view ActionStart = "\x01"
                                         "ACTION ";

// The message between its \x01 marks: the closing one may be missing, or in a later read.
std::string_view Body(std::string_view text) {
    text.remove_prefix(1);
    if (const std::size_t end = text.find('\x01'); end != std::string_view::npos)
        text = text.substr(0, end);
    return text;
}

} // namespace

bool IsCtcp(std::string_view text) {
    return text.starts_with('\x01');
}

void OnCtcp(TIrcLine& l, std::string_view window) {
    const base::String text = l.Text;
    const std::string_view body = Body(text);
    const std::size_t blank = body.find(' ');
    const base::String word(body.substr(0, blank));
    const std::string_view args = blank == std::string_view::npos ? "" : body.substr(blank + 1);
    const bool reply = l.Command.view() == "notice";
    if (word.view() == "ACTION" && !reply) {
        // The action's text streams on through the rest of the line; the marks never show.
        l.Text = std::string_view(text).substr(std::min(text.size(), ActionStart.size()));
        l.Ctcp = true;
        l.Target = window;
        return ShowLine("* " + l.Nick + " ", l);
    }
    if (reply) {
        const base::String says = args.empty() ? base::String() : ": " + base::String(args);
        return ShowText(SessionName, Notice, "CTCP " + word + " reply from " + l.Nick + says);
    }
    ShowText(window, Notice, l.Nick + " asked for CTCP " + word);
    CtcpReply(l.Nick, text);
}

} // namespace irc
