#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace windows {

// The lines typed into one window, oldest first, for walking back through them. The text being
// typed when the walk starts is kept and comes back at the newest end.
class TInputHistory {
public:
    static constexpr std::size_t Limit = 100;

    // Records a sent line (an empty one is not kept) and ends any walk.
    void Add(std::string_view line);
    // The line before the one shown, given the text now in the input line; nothing when the
    // oldest is already shown.
    std::optional<std::string> Older(std::string_view current);
    // The line after the one shown, the kept text after the newest; nothing at the newest end.
    std::optional<std::string> Newer();

    std::size_t Size() const { return lines_.size(); }

private:
    std::deque<std::string> lines_;
    // Index of the line shown; lines_.size() while the typed text is shown.
    std::size_t shown_ = 0;
    std::string typed_;
};

} // namespace windows
