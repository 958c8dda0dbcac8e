#include "irc/OwnMessage.h"

#include "base/ShortString.h"
#include "base/TextWidth.h"
#include "irc/DesktopPort.h"
#include "irc/MessageSplit.h"
#include "irc/Outgoing.h"

namespace irc {
namespace {

constexpr std::string_view ActionStart = "\x01"
                                         "ACTION ";
constexpr std::string_view CtcpEnd = "\x01";

std::string_view CommandOf(TMessageKind kind) {
    return kind == TMessageKind::Notice ? "NOTICE" : "PRIVMSG";
}

std::string LineOf(TMessageKind kind, std::string_view target, std::string_view text) {
    std::string line(CommandOf(kind));
    line.append(" ").append(target).append(" :");
    if (kind == TMessageKind::Action)
        line.append(ActionStart).append(text).append(CtcpEnd);
    else
        line.append(text);
    return line;
}

std::size_t RoomFor(TMessageKind kind, std::string_view target) {
    const std::size_t room = MessageRoom(CommandOf(kind), target);
    const std::size_t framing = kind == TMessageKind::Action ? ActionStart.size() + 1 : 0;
    return room > framing ? room - framing : 1;
}

// Offers the front of `rest` to one window, at most a short string of it at a time, and drops
// from `rest` what the window showed. False when no window of that name took the offer.
bool OfferPiece(std::string_view name, const base::String& prefix, std::string_view& rest) {
    base::String text(CutAtCharacter(rest, base::String::Capacity));
    const std::size_t before = text.size();
    if (!desktopPort().OfferText(name, prefix, text))
        return false;
    // A window that takes the offer but shows nothing would otherwise hold the caller forever.
    rest.remove_prefix(text.size() == before ? rest.size() : before - text.size());
    return true;
}

} // namespace

std::vector<std::string> SendMessage(TMessageKind kind, std::string_view target,
                                     std::string_view text, std::string_view from) {
    std::vector<std::string> pieces = SplitMessage(text, RoomFor(kind, target));
    for (const std::string& piece : pieces)
        SendLineFrom(from, LineOf(kind, target, piece));
    return pieces;
}

void ShowLongText(std::string_view name, std::string_view prefix, std::string_view text) {
    // A prefix naming a long target is cut to a short string between characters, not inside one.
    base::String shownPrefix(CutAtCharacter(prefix, base::String::Capacity));
    std::string_view window = name;
    for (;;) {
        if (!OfferPiece(window, shownPrefix, text)) {
            if (window.empty())
                return;
            window = {};
            continue;
        }
        if (text.empty())
            return;
        // Continuation lines line up under the text, however wide the prefix is drawn.
        shownPrefix.assign(
            std::string(static_cast<std::size_t>(base::TextWidth(shownPrefix)), ' '));
    }
}

} // namespace irc
