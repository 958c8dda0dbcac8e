/*
 * Records a line's parameters as offset and size pairs into its own copy of the text, and every
 * read slices that copy. Parse replaces the text, the count and the colon flag together, because
 * the readers need all three to agree.
 */
#include "irc/MessageParams.h"

namespace irc {

void TMessageParams::Parse(std::string_view text) {
    text_ = text;
    const std::string_view s = text_.view();
    count_ = 0;
    trailing_ = false;
    std::size_t i = 0;
    while (count_ < Most) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        if (i >= s.size())
            return;
        std::size_t end = s.find(' ', i);
        // The fifteenth parameter takes the rest, blanks and all, as if it had its colon.
        if (s[i] == ':' || count_ + 1 == Most) {
            trailing_ = s[i] == ':';
            end = s.size();
        } else if (end == std::string_view::npos) {
            end = s.size();
        }
        // The span keeps the colon: "me #chat :the topic" stores {0,2}, {3,5} and {9,10}, and
        // operator[] drops it on reading.
        spans_[count_++] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(end - i)};
        i = end;
    }
}

std::string_view TMessageParams::operator[](std::size_t i) const {
    if (i >= count_)
        return {};
    const Span span = spans_[i];
    std::string_view p = text_.view().substr(span.start, span.size);
    if (trailing_ && i + 1 == count_)
        p.remove_prefix(1);
    return p;
}

base::String TMessageParams::From(std::size_t i) const {
    if (i >= count_)
        return {};
    const std::string_view s = text_.view();
    // Copies up to where the last parameter starts, blanks included; for the last parameter itself
    // that is nothing.
    base::String r(s.substr(spans_[i].start, spans_[count_ - 1].start - spans_[i].start));
    r += (*this)[count_ - 1];
    return r;
}

} // namespace irc
