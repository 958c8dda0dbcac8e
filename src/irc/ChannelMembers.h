#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace irc {

// Who is in each channel we are in, with the marks (op, voice, ...) the server's PREFIX gives
// them. Every change is also reported to the channel window's names list, which shows each
// member as the highest mark followed by the nick. Names are compared by the server's case
// mapping, so "+Dave" is matched by a QUIT from "dave".
class TChannelMembers {
public:
    void Joined(std::string_view channel);
    void Left(std::string_view channel);
    bool IsIn(std::string_view channel) const;

    // A nick as a names reply gives it, with any marks in front; ignored for a channel we are
    // not in.
    void Add(std::string_view channel, std::string_view markedNick);
    void Remove(std::string_view channel, std::string_view nick);
    // Gives or takes the mark of a PREFIX mode.
    void SetMark(std::string_view channel, std::string_view nick, char mark, bool on);
    // Each returns the channels (as joined) that held the nick.
    std::vector<std::string> RemoveEverywhere(std::string_view nick);
    std::vector<std::string> Rename(std::string_view oldNick, std::string_view newNick);
    // Records what a topic reply (332) or its setter (333) says for a channel we are in; false
    // when it said just that already, as the replies to a join and to our topic request do.
    bool NoteTopicReply(std::string_view channel, int number, std::string_view said);

private:
    struct Member {
        std::string nick;
        std::string marks; // highest first
        std::string Entry() const;
    };
    struct Channel {
        std::string name;
        std::unordered_map<std::string, Member> members; // by folded nick
        std::string topic, topicSetter;                  // as the last 332 and 333 said
    };

    Channel* Find(std::string_view channel);
    const Channel* Find(std::string_view channel) const;
    static void AddMark(std::string& marks, char mark);

    std::unordered_map<std::string, Channel> channels_; // by folded name
};

} // namespace irc
