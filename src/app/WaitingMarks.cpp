#include "app/WaitingMarks.h"

#include "irc/Link.h"
#include "tv/Frame.h"
#include "windows/SessionIndex.h"
#include "windows/SessionWindow.h"

#include <algorithm>

namespace app {

std::string TWaitingMarks::Marked(const std::string& title, std::size_t count) {
    return title + " (" + std::to_string(count) + " waiting)";
}

void TWaitingMarks::Update() {
    // Only the windows whose count the queue has changed are looked at, and only when it has.
    std::vector<std::string> touched = irc::Link.queue.TakeTouched();
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const std::string& key : touched)
        for (windows::TSessionWindow* w : windows::Sessions().WindowsNamed(key))
            Show(*w, key, irc::Link.queue.WaitingFrom(key));
}

void TWaitingMarks::Show(windows::TSessionWindow& w, const std::string& key, std::size_t count) {
    const auto old = marks_.find(key);
    // A title set since the mark was is the window's own title now.
    const std::string title =
        old != marks_.end() && w.Title == old->second.shown ? old->second.title : w.Title;
    const std::string shown = count == 0 ? title : Marked(title, count);
    if (w.Title != shown) {
        w.Title = shown;
        // Only the frame shows the title.
        if (w.Frame != nullptr)
            w.Frame->DrawView();
        else
            w.DrawView();
    }
    if (count == 0)
        marks_.erase(key);
    else
        marks_[key] = {title, shown};
}

} // namespace app
