#include "app/WaitingMarks.h"

#include "base/TextUtil.h"
#include "irc/Link.h"
#include "tv/Desktop.h"
#include "tv/Program.h"
#include "windows/SessionWindow.h"

#include <algorithm>

namespace app {

std::string TWaitingMarks::Marked(const std::string& title, std::size_t count) {
    return title + " (" + std::to_string(count) + " waiting)";
}

void TWaitingMarks::Update() {
    // Nothing queued and nothing marked: the usual idle pass costs no walk of the desktop.
    if (marks_.empty() && irc::Link.queue.Size() == 0)
        return;
    if (tv::TProgram::deskTop == nullptr)
        return;
    std::vector<Mark> kept;
    tv::TProgram::deskTop->ForEach([&](tv::TView* v) {
        auto* w = dynamic_cast<windows::TSessionWindow*>(v);
        if (w == nullptr)
            return;
        const std::string name = w->Name.str();
        const auto old = std::find_if(marks_.begin(), marks_.end(), [&](const Mark& m) {
            return base::SameName(m.window, name);
        });
        // A title set since the mark was is the window's own title now.
        std::string title = w->Title;
        if (old != marks_.end() && w->Title == old->shown)
            title = old->title;
        const std::size_t count = irc::Link.queue.WaitingFrom(name);
        const std::string shown = count == 0 ? title : Marked(title, count);
        if (w->Title != shown) {
            w->Title = shown;
            w->DrawView();
        }
        if (count > 0)
            kept.push_back({name, title, shown});
    });
    marks_ = std::move(kept);
}

} // namespace app
