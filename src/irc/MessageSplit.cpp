#include "irc/MessageSplit.h"

#include "irc/CurrentNick.h"
#include "irc/Settings.h"

namespace irc {
namespace {

// The longest host name a server shows in a prefix.
constexpr std::size_t MaxHostBytes = 63;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// ":" nick "!~" user "@" host " ", the "~" standing for a user the server could not confirm.
std::size_t RelayPrefixBytes() {
    return 1 + CurrentNick().size() + 2 + UserName.size() + 1 + MaxHostBytes + 1;
}

// Where the first piece of `text` ends and where the rest begins.
struct TCut {
    std::size_t end;
    std::size_t next;
};

TCut FirstPiece(std::string_view text, std::size_t room) {
    std::size_t end = CutAtCharacter(text, room).size();
    if (end == 0) {
        // A room smaller than the first character still takes that character whole.
        end = 1;
        while (end < text.size() && IsContinuationByte(text[end]))
            ++end;
        return {end, end};
    }
    // A blank right after the piece is as good a place to break as one inside it.
    const std::size_t blank = text.substr(0, end + 1).rfind(' ');
    if (blank != std::string_view::npos && blank > 0)
        return {blank, blank + 1};
    return {end, end};
}

} // namespace

std::string_view CutAtCharacter(std::string_view text, std::size_t n) {
    if (text.size() <= n)
        return text;
    while (n > 0 && IsContinuationByte(text[n]))
        --n;
    return text.substr(0, n);
}

std::size_t MessageRoom(std::string_view command, std::string_view target) {
    const std::size_t used = RelayPrefixBytes() + command.size() + 1 + target.size() + 2;
    return used < MaxLineBytes ? MaxLineBytes - used : 1;
}

std::vector<std::string> SplitMessage(std::string_view text, std::size_t room) {
    std::vector<std::string> pieces;
    while (text.size() > room) {
        const TCut cut = FirstPiece(text, room);
        pieces.emplace_back(text.substr(0, cut.end));
        text.remove_prefix(cut.next);
    }
    if (!text.empty())
        pieces.emplace_back(text);
    return pieces;
}

} // namespace irc
