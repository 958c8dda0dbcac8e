/*
 * Remembers channel keys from outgoing JOIN lines and builds the JOIN lines that enter channels
 * again. NoteSentLine splits a sent line into channels and keys and pairs them by position in the
 * shared ChannelKeys object. RejoinLines then asks KeyOf for each channel, so keys must be noted
 * before the lines are built.
 */
#include "irc/ChannelKeys.h"

#include "base/TextUtil.h"
#include "irc/ClientConfig.h"

#include <algorithm>

namespace irc {
namespace {

// Keeps empty items so that positions still pair up: "a,,b" gives "a", "" and "b". A trailing
// comma adds no item. The views point into the caller's text.
std::vector<std::string_view> SplitList(std::string_view list) {
    std::vector<std::string_view> items;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        items.push_back(list.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return items;
}

// The next blank-separated word of `rest`, which loses it.
std::string_view NextWord(std::string_view& rest) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return word;
}

// The driver sends at most 255 bytes of a line: a JOIN grows only while it stays below that.
constexpr std::size_t MostLineBytes = 250;

} // namespace

TChannelKeys ChannelKeys;

void TChannelKeys::NoteSentLine(std::string_view line) {
    std::string_view rest = line;
    if (base::LowerCase(NextWord(rest)).view() != "join")
        return;
    // Each NextWord call eats a word of `rest`, so channels must be read before keys.
    const std::vector<std::string_view> channels = SplitList(NextWord(rest));
    const std::vector<std::string_view> keys = SplitList(NextWord(rest));
    // "JOIN #a,#b k" pairs only #a with k; a channel given without a key leaves its remembered key
    // as it was.
    for (std::size_t i = 0; i < channels.size() && i < keys.size(); ++i) {
        if (channels[i].empty() || keys[i].empty())
            continue;
        const auto same = [&](const Entry& e) { return base::SameName(e.channel, channels[i]); };
        // Dropping the older entry first keeps one entry per channel, so KeyOf finds the newest
        // key.
        std::erase_if(keys_, same);
        keys_.push_back({std::string(channels[i]), std::string(keys[i])});
    }
}

std::string TChannelKeys::KeyOf(std::string_view channel) const {
    for (const Entry& e : keys_)
        if (base::SameName(e.channel, channel))
            return e.key;
    for (const AutoJoin& a : Config.autoJoin)
        if (base::SameName(a.channel, channel))
            return a.key;
    return {};
}

std::vector<std::string> RejoinLines(const std::vector<std::string>& channels) {
    std::vector<std::string> keyed;
    std::vector<std::string> open;
    for (const std::string& c : channels)
        (ChannelKeys.KeyOf(c).empty() ? open : keyed).push_back(c);
    std::vector<std::string> ordered = keyed;
    ordered.insert(ordered.end(), open.begin(), open.end());
    std::vector<std::string> lines;
    std::string names;
    std::string keys;
    const auto flush = [&] {
        // Nothing gathered adds no line, so an empty channel list gives no lines, and neither does
        // a first channel that is too long by itself.
        if (!names.empty())
            lines.push_back("JOIN " + names + (keys.empty() ? "" : " " + keys));
        names.clear();
        keys.clear();
    };
    for (const std::string& channel : ordered) {
        const std::string key = ChannelKeys.KeyOf(channel);
        // The 5 is the length of "JOIN ". The check comes before appending, so a channel and its
        // key go to the same line.
        if (5 + names.size() + channel.size() + keys.size() + key.size() + 2 > MostLineBytes)
            flush();
        names += (names.empty() ? "" : ",") + channel;
        if (!key.empty())
            keys += (keys.empty() ? "" : ",") + key;
    }
    flush();
    return lines;
}

} // namespace irc
