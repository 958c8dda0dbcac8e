#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace irc {

// The keys the user gave for channels, remembered for the whole run so that a new connection
// can join again the channels whose windows are open.
class TChannelKeys {
public:
    // Takes note of the keys of a JOIN line the client sends ("JOIN #a,#b keyA,keyB").
    void NoteSentLine(std::string_view line);
    // The key last given for `channel` (compared without regard to case), from a sent JOIN or
    // else from the channels zirc.conf joins on connect; empty when it has none.
    std::string KeyOf(std::string_view channel) const;
    void Clear() { keys_.clear(); }

private:
    struct Entry {
        std::string channel;
        std::string key;
    };
    std::vector<Entry> keys_;
};

extern TChannelKeys ChannelKeys;

// The JOIN lines that enter `channels` again, each with its key when it has one: keyed
// channels first in one line, as a key applies to the channel in the same position.
std::vector<std::string> RejoinLines(const std::vector<std::string>& channels);

} // namespace irc
