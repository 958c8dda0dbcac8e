/*
 * Stores what the server's 005 words say and answers questions about names, channels and modes
 * from it. Take changes one setting per word, and a malformed PREFIX or length leaves the old
 * value standing. FoldName and SameName share Fold, so they agree on which names are one. modes_
 * and marks_ run in parallel: an index pairs a mode with its mark and is also the mark's rank.
 */
#include "irc/ServerFeatures.h"

#include <algorithm>
#include <charconv>

namespace irc {
namespace {

char Fold(char c, TCaseMapping mapping) {
    // Tested by range and not with tolower, so the locale plays no part.
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    if (mapping == TCaseMapping::Ascii)
        return c;
    switch (c) {
    case '[':
        return '{';
    case ']':
        return '}';
    case '\\':
        return '|';
    case '~':
        return mapping == TCaseMapping::Rfc1459 ? '^' : c;
    default:
        return c;
    }
}

} // namespace

void TServerFeatures::Take(std::string_view token) {
    const std::size_t eq = token.find('=');
    const std::string_view name = token.substr(0, eq);
    // A bare "NAME" counts as an empty value: it clears the PREFIX tables, and with CHANTYPES
    // leaves no name a channel, while a length keeps its old value.
    const std::string_view value = eq == std::string_view::npos ? "" : token.substr(eq + 1);
    if (name == "PREFIX")
        TakePrefix(value);
    else if (name == "CHANTYPES")
        chanTypes_ = value;
    else if (name == "CHANMODES")
        chanModes_ = value;
    else if (name == "CASEMAPPING")
        caseMapping_ = value == "ascii"            ? TCaseMapping::Ascii
                       : value == "strict-rfc1459" ? TCaseMapping::StrictRfc1459
                                                   : TCaseMapping::Rfc1459;
    else if (name == "NICKLEN")
        nickLen_ = Length(value, nickLen_);
    else if (name == "CHANNELLEN")
        channelLen_ = Length(value, channelLen_);
    else if (name == "NETWORK")
        network_ = value;
}

// "(ov)@+": the modes in brackets, then their marks in the same order, highest first. A value
// whose halves differ in length is not taken, as it cannot pair a mode with its mark.
void TServerFeatures::TakePrefix(std::string_view value) {
    const std::size_t close = value.find(')');
    if (value.empty()) {
        modes_.clear();
        marks_.clear();
        return;
    }
    if (!value.starts_with('(') || close == std::string_view::npos)
        return;
    // In "(ov)@+" the bracket closes at 3, so the modes are the 2 characters from 1, "ov", and the
    // marks are the rest, "@+".
    const std::string_view modes = value.substr(1, close - 1);
    const std::string_view marks = value.substr(close + 1);
    // Checked before either assignment, so both strings change together or not at all; MarkOfMode
    // relies on that when it indexes marks_.
    if (modes.size() != marks.size() || modes.size() > decltype(modes_)::Capacity)
        return;
    modes_ = modes;
    marks_ = marks;
}

std::size_t TServerFeatures::Length(std::string_view value, std::size_t fallback) {
    std::size_t n = 0;
    const auto [end, error] = std::from_chars(value.begin(), value.end(), n);
    // An empty value, "12a", 0 and a number too large for the type all keep the fallback.
    if (error != std::errc() || end != value.end() || n == 0)
        return fallback;
    return n;
}

base::String TServerFeatures::FoldName(std::string_view name) const {
    base::String r;
    for (const char c : name)
        r += Fold(c, caseMapping_);
    return r;
}

bool TServerFeatures::SameName(std::string_view a, std::string_view b) const {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i], caseMapping_) != Fold(b[i], caseMapping_))
            return false;
    return true;
}

bool TServerFeatures::IsChannel(std::string_view name) const {
    return !name.empty() && chanTypes_.view().find(name.front()) != std::string_view::npos;
}

bool TServerFeatures::TakesArgument(char mode, bool adding) const {
    if (MarkOfMode(mode) != 0)
        return true;
    const std::string_view types = chanModes_.view();
    const std::size_t at = types.find(mode);
    if (at == std::string_view::npos)
        return false;
    // The commas before the letter give its group. In "beI,k,l,imnpst", b has 0 and k has 1, so
    // both take a word either way; l has 2 and takes one only when set; n has 3 and takes none.
    const auto commas = std::count(types.begin(), types.begin() + static_cast<long>(at), ',');
    return commas < 2 || (commas == 2 && adding);
}

char TServerFeatures::MarkOfMode(char mode) const {
    const std::size_t i = modes_.view().find(mode);
    return i == std::string_view::npos ? char{0} : marks_[i];
}

std::size_t TServerFeatures::RankOfMark(char mark) const {
    // The 0 that MarkOfMode returns for other modes may be passed straight in. With marks "@+" the
    // ranks are 0 for "@", 1 for "+" and 2 for anything else, so a smaller rank is higher.
    const std::size_t i = mark == 0 ? std::string_view::npos : marks_.view().find(mark);
    return i == std::string_view::npos ? marks_.size() : i;
}

std::string_view TServerFeatures::WithoutMarks(std::string_view name) const {
    constexpr std::string_view usualMarks = "~&@%+";
    // Strips every leading mark, so "@+nick" gives "nick" and a lone "@" gives an empty name. The
    // result points into the caller's text and lives no longer than that.
    while (!name.empty() &&
           (IsMark(name.front()) || usualMarks.find(name.front()) != std::string_view::npos))
        name.remove_prefix(1);
    return name;
}

} // namespace irc
