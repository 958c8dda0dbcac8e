/*
 * Cuts a received line into command and parameters, and collects a line that comes in several
 * reads. Once Gather answers Whole, Take hands over the text, ready for SplitWholeLine.
 */
#include "irc/WholeLine.h"

#include "base/TextUtil.h"

#include <utility>

namespace irc {

TWholeLine SplitWholeLine(std::string_view text) {
    TWholeLine line;
    bool first = true;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        text.remove_prefix(start);
        // A colon counts only at the start of a word after the command: "CAP * LS :a b" gives
        // "cap" with "*", "LS" and "a b".
        if (!first && text.front() == ':') {
            line.params.emplace_back(text.substr(1));
            break;
        }
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        if (first)
            line.command = base::LowerCase(word).str();
        else
            line.params.emplace_back(word);
        first = false;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    return line;
}

TLineGatherer::Gathered TLineGatherer::Gather(TIrcLine& line) {
    for (;;) {
        text_ += line.Text.view();
        line.Text.clear();
        if (text_.size() > MaxBytes) {
            text_.clear();
            SkipRestOfLine(line);
            return Gathered::Dropped;
        }
        if (line.Complete)
            return Gathered::Whole;
        ContinueLine(line);
        // Nothing has arrived and the line is unfinished; text_ keeps the part gathered so far.
        if (line.Text.empty() && !line.Complete)
            return Gathered::Partial;
    }
}

std::string TLineGatherer::Take() {
    return std::exchange(text_, {});
}

} // namespace irc
