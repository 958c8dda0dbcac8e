#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace windows {
class TSessionWindow;
}

namespace app {

// How many of a window's typed lines still wait in the flood queue, shown after the window's
// title ("#chan (3 waiting)") and counted down as the lines leave; the mark goes once the last
// one has gone. A title that changes meanwhile (a new topic) is taken as the one to mark when
// the queue next moves; while it stands still the windows are not looked at.
class TWaitingMarks {
public:
    // Brings every session window's mark up to date with the queue.
    void Update();

    // The title with its mark for `count` waiting lines.
    static std::string Marked(const std::string& title, std::size_t count);

private:
    struct Mark {
        std::string title; // the window's title without the mark
        std::string shown; // what was set
    };
    // By the window's name in lower case.
    std::unordered_map<std::string, Mark> marks_;

    void Show(windows::TSessionWindow& w, const std::string& key, std::size_t count);
};

} // namespace app
