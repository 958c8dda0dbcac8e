#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app {

// How many of a window's typed lines still wait in the flood queue, shown after the window's
// title ("#chan (3 waiting)") and counted down as the lines leave; the mark goes once the last
// one has gone. A title that changes meanwhile (a new topic) is taken as the one to mark.
class TWaitingMarks {
public:
    // Brings every session window's mark up to date with the queue.
    void Update();

    // The title with its mark for `count` waiting lines.
    static std::string Marked(const std::string& title, std::size_t count);

private:
    struct Mark {
        std::string window; // the window's name
        std::string title;  // its title without the mark
        std::string shown;  // what was set
    };
    std::vector<Mark> marks_;
};

} // namespace app
