#pragma once

#include <string>
#include <string_view>

namespace windows {

// Puts the display lines of one text back together for the log book: a message that a window
// shows over several lines, because it wraps or arrives in parts, is one line in the log.
class TLineLog {
public:
    // One offer a window took: `before` is the offered text as it came, `rest` what was left of
    // it once the window took its line. An offer that goes on from the last one's rest adds what
    // is new; any other starts a new line. A text used up ends its line.
    void Offered(std::string_view window, std::string_view prefix, std::string_view before,
                 std::string_view rest);
    // Logs the line still being put together, if any.
    void End(std::string_view window);

private:
    std::string line_;
    std::string rest_;
    bool open_ = false;
};

} // namespace windows
