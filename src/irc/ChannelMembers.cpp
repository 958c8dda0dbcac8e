/*
 * Keeps the members and topics of joined channels and passes each change of the members' entries
 * to the desktop port. Channels and nicks are stored under names folded by the session's server
 * features, while the spelling to show is kept in the value. Joined must come first: the other
 * calls look the channel up through Find and store nothing for one that is absent. A changed entry
 * is reported as a removal of the old text followed by an addition of the new.
 */
#include "irc/ChannelMembers.h"

#include "irc/DesktopPort.h"
#include "irc/SessionState.h"

#include <algorithm>

namespace irc {
namespace {

const TServerFeatures& Features() {
    return session().Features;
}

// Lookups match only while the folding is the one in force when the entry was stored.
std::string Key(std::string_view name) {
    return Features().FoldName(name).str();
}

} // namespace

std::string TChannelMembers::Member::Entry() const {
    return marks.empty() ? nick : marks.front() + nick;
}

// Joining a channel again empties its member list here, so that the names that follow fill it
// afresh; the port is not told.
void TChannelMembers::Joined(std::string_view channel) {
    Channel& c = channels_[Key(channel)];
    c.name = channel;
    c.members.clear();
}

void TChannelMembers::Left(std::string_view channel) {
    channels_.erase(Key(channel));
}

bool TChannelMembers::IsIn(std::string_view channel) const {
    return Find(channel) != nullptr;
}

void TChannelMembers::Add(std::string_view channel, std::string_view markedNick) {
    Channel* c = Find(channel);
    const std::string_view nick = Features().WithoutMarks(markedNick);
    if (c == nullptr || nick.empty())
        return;
    Member fresh{std::string(nick), {}};
    // The part before the bare nick holds the marks: for "@+bob" with nick "bob" it is the first 5
    // - 3 = 2 characters.
    for (const char mark : markedNick.substr(0, markedNick.size() - nick.size()))
        AddMark(fresh.marks, mark);
    // try_emplace leaves an existing member alone, so its old entry can still be reported as
    // removed before it is overwritten.
    const auto [it, added] = c->members.try_emplace(Key(nick), fresh);
    if (!added) {
        // A second names reply, or a JOIN we already had: the newer word counts.
        desktopPort().NameRemoved(c->name, it->second.Entry());
        it->second = fresh;
    }
    desktopPort().NameAdded(c->name, fresh.Entry());
}

void TChannelMembers::Remove(std::string_view channel, std::string_view nick) {
    Channel* c = Find(channel);
    if (c == nullptr)
        return;
    const auto it = c->members.find(Key(nick));
    if (it == c->members.end())
        return;
    desktopPort().NameRemoved(c->name, it->second.Entry());
    c->members.erase(it);
}

void TChannelMembers::SetMark(std::string_view channel, std::string_view nick, char mark, bool on) {
    Channel* c = Find(channel);
    if (c == nullptr)
        return;
    const auto it = c->members.find(Key(nick));
    if (it == c->members.end())
        return;
    Member& m = it->second;
    const std::string before = m.Entry();
    if (on)
        AddMark(m.marks, mark);
    else
        std::erase(m.marks, mark);
    // A mark below the highest changes what is stored but not what is shown: "@bob" given + stays
    // "@bob", and becomes "+bob" once @ is taken away.
    if (m.Entry() == before)
        return;
    desktopPort().NameRemoved(c->name, before);
    desktopPort().NameAdded(c->name, m.Entry());
}

std::vector<std::string> TChannelMembers::RemoveEverywhere(std::string_view nick) {
    std::vector<std::string> held;
    const std::string key = Key(nick);
    for (auto& [name, c] : channels_) {
        const auto it = c.members.find(key);
        if (it == c.members.end())
            continue;
        desktopPort().NameRemoved(c.name, it->second.Entry());
        c.members.erase(it);
        held.push_back(c.name);
    }
    // The hash map gives no fixed order, so sorting makes the result predictable.
    std::sort(held.begin(), held.end());
    return held;
}

std::vector<std::string> TChannelMembers::Rename(std::string_view oldNick,
                                                 std::string_view newNick) {
    std::vector<std::string> held;
    const std::string oldKey = Key(oldNick);
    for (auto& [name, c] : channels_) {
        const auto it = c.members.find(oldKey);
        if (it == c.members.end())
            continue;
        // A copy, because erasing destroys the stored member; the marks move on to the new nick
        // with it.
        Member m = it->second;
        desktopPort().NameRemoved(c.name, m.Entry());
        // Erasing before inserting matters when only the case changes: both nicks may fold to the
        // same key, and erasing last would drop the renamed member.
        c.members.erase(it);
        m.nick = newNick;
        desktopPort().NameAdded(c.name, m.Entry());
        c.members.insert_or_assign(Key(newNick), m);
        held.push_back(c.name);
    }
    std::sort(held.begin(), held.end());
    return held;
}

bool TChannelMembers::NoteTopicReply(std::string_view channel, int number, std::string_view said) {
    Channel* c = Find(channel);
    // An unknown channel has nothing to compare with, so its reply counts as new and is not
    // recorded.
    if (c == nullptr)
        return true;
    std::string& known = number == 333 ? c->topicSetter : c->topic;
    if (known == said)
        return false;
    known = said;
    return true;
}

// The pointer stays valid when other channels are added, but not after Left erases this one.
TChannelMembers::Channel* TChannelMembers::Find(std::string_view channel) {
    const auto it = channels_.find(Key(channel));
    return it == channels_.end() ? nullptr : &it->second;
}

const TChannelMembers::Channel* TChannelMembers::Find(std::string_view channel) const {
    const auto it = channels_.find(Key(channel));
    return it == channels_.end() ? nullptr : &it->second;
}

// Marks stay in the order of PREFIX, so the first is the highest; a mark the server's PREFIX
// does not have is not kept.
void TChannelMembers::AddMark(std::string& marks, char mark) {
    const std::size_t rank = Features().RankOfMark(mark);
    // Giving a mark twice changes nothing, which lets one erase take it away.
    if (rank >= Features().Marks().size() || marks.find(mark) != std::string::npos)
        return;
    const auto at = std::find_if(marks.begin(), marks.end(),
                                 [&](char m) { return Features().RankOfMark(m) > rank; });
    // With PREFIX marks "@+", adding @ to "+" stops at +, whose rank 1 is above 0, and gives "@+".
    // When no lower mark is found, the new one goes at the end.
    marks.insert(at, mark);
}

} // namespace irc
