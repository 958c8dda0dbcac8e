#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace windows {

// The commands a "/" word at the start of a line completes to: the typed commands the program
// understands.
inline constexpr std::array<std::string_view, 20> TypedCommands = {
    "me",   "msg",  "privmsg", "notice", "query", "topic", "part", "quit", "away",  "kick",
    "join", "nick", "invite",  "mode",   "whois", "names", "list", "ctcp", "quote", "raw"};

// Tab completion in one input line. The word before the cursor is completed from the candidates
// the caller gives (most wanted first), compared without regard to the case of A-Z; a word at the
// start of the line gets ": " after the nick, one elsewhere a blank, and a "/" word at the start
// completes to a typed command. A second Tab with nothing changed in between replaces the
// completion with the next match, round and round.
class TNickCompletion {
public:
    // Completes or cycles in `text` with the cursor at byte `cursor`; both are updated. False
    // when there is no word before the cursor: the caller then gives Tab its usual role. A word
    // without a match, or a completion that would not fit `maxLength` bytes, leaves the text as
    // it is and still takes the key, so that Tab does not move the focus away while typing.
    bool Complete(std::string& text, int& cursor, const std::vector<std::string_view>& nicks,
                  std::size_t maxLength);
    // Forgets the cycle: the next Tab starts from the word as it then stands.
    void Reset();

private:
    bool Cycling(const std::string& text, int cursor) const;
    void StartCycle(std::string_view text, std::size_t wordStart, std::size_t cursor,
                    const std::vector<std::string_view>& nicks);
    void Put(std::string& text, int& cursor, std::size_t maxLength);

    std::vector<std::string> matches_;
    std::size_t next_ = 0;
    std::size_t wordStart_ = 0;
    // The text and cursor the last completion left, which tell a second Tab from a new one.
    std::string lastText_;
    int lastCursor_ = -1;
};

// The nicks that spoke last in one window, most recent first, each once.
class TRecentSpeakers {
public:
    static constexpr std::size_t Limit = 50;

    void Spoke(std::string_view nick);
    // Most recent first.
    std::vector<std::string> Nicks() const;

private:
    // In no order: each line received marks its speaker with the next stamp, and only asking
    // for the nicks sorts them, so a line moves nothing. Entry i is nicks_[i], stamps_[i] and
    // keys_[i], the nick's hash without regard to A-Z case: each line's speaker is looked for
    // among the keys alone, and a full list's oldest among the stamps alone.
    std::vector<std::string> nicks_;
    std::vector<std::uint64_t> stamps_;
    std::vector<std::uint32_t> keys_;
    std::uint64_t lastStamp_ = 0;
};

// A names-list entry without the channel status marks before it ("@op" gives "op").
std::string_view WithoutStatusMarks(std::string_view name);

} // namespace windows
