/*
 * Walks an index over the kept lines, with the typed text one step past the newest.
 */
#include "windows/InputHistory.h"

namespace windows {

void TInputHistory::Add(std::string_view line) {
    if (!line.empty()) {
        lines_.emplace_back(line);
        if (lines_.size() > Limit)
            lines_.pop_front();
    }
    shown_ = lines_.size();
    typed_.clear();
}

std::optional<std::string> TInputHistory::Older(std::string_view current) {
    if (shown_ == 0)
        return std::nullopt;
    // Only the first step back saves the typed text; a later one would overwrite it with a
    // recalled line.
    if (shown_ == lines_.size())
        typed_ = current;
    --shown_;
    return lines_[shown_];
}

std::optional<std::string> TInputHistory::Newer() {
    if (shown_ >= lines_.size())
        return std::nullopt;
    ++shown_;
    return shown_ == lines_.size() ? typed_ : lines_[shown_];
}

} // namespace windows
