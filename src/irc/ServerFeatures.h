#pragma once

#include "base/ShortString.h"

#include <cstddef>
#include <string_view>

namespace irc {

// How the server compares names: "ascii" folds A-Z only; "rfc1459" also takes []\~ for the
// lowercase {}|^, and "strict-rfc1459" does so without ~ and ^.
enum class TCaseMapping { Ascii, Rfc1459, StrictRfc1459 };

// What the server says of itself in its 005 (ISUPPORT) replies, with the defaults a server that
// says nothing is taken to have.
class TServerFeatures {
public:
    // Takes one "NAME=value" (or "NAME", or "-NAME") word of a 005 reply.
    void Take(std::string_view token);

    // The name as the server's case mapping folds it: names the server takes as one fold alike.
    base::String FoldName(std::string_view name) const;
    bool SameName(std::string_view a, std::string_view b) const;
    bool IsChannel(std::string_view name) const;

    // True when a channel mode letter takes a word of the MODE line: PREFIX modes and lists
    // always, a key or limit (CHANMODES types B and C) when it is set, as CHANMODES has them.
    bool TakesArgument(char mode, bool adding) const;
    // The mark ('@', '+', ...) a PREFIX mode gives, or 0 for another mode.
    char MarkOfMode(char mode) const;
    // The rank of a mark: 0 for the highest of PREFIX; the count of marks for none.
    std::size_t RankOfMark(char mark) const;
    bool IsMark(char c) const { return c != 0 && marks_.view().find(c) != std::string_view::npos; }
    // The name without its leading marks: the server's, and the usual status marks, which no
    // nick begins with, also when the server has not named them.
    std::string_view WithoutMarks(std::string_view name) const;

    std::size_t NickLen() const { return nickLen_; }
    std::size_t ChannelLen() const { return channelLen_; }
    const base::String& Network() const { return network_; }
    const base::String& Marks() const { return marks_; }

private:
    void TakePrefix(std::string_view value);
    static std::size_t Length(std::string_view value, std::size_t fallback);

    base::ShortString<16> modes_ = "ov";
    base::String marks_ = "@+";
    base::ShortString<16> chanTypes_ = "#&";
    // CHANMODES: list modes, modes with a word always, with a word when set, without a word.
    base::String chanModes_ = "beI,k,l,imnpst";
    TCaseMapping caseMapping_ = TCaseMapping::Rfc1459;
    // Until a server says otherwise, a nick of the original protocol's nine characters, and
    // channels of its two hundred.
    std::size_t nickLen_ = 9;
    std::size_t channelLen_ = 200;
    base::String network_;
};

} // namespace irc
