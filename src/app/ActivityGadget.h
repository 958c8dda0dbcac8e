#pragma once

#include "tv/Palette.h"
#include "tv/View.h"
#include "windows/Activity.h"

#include <cstdint>
#include <string>

namespace app {

// The numbers of the windows that received lines while not focused, on the status line left of
// the heap figure: "Act: 2 4 5". A number is drawn in the status line's colours for any line, in
// its key colour for a private message and in its selected colour for a line that names the
// user. The gadget keeps its right edge and is as wide as its text, so with nothing to show it
// covers nothing.
class TActivityGadget : public tv::TView {
public:
    explicit TActivityGadget(const tv::TRect& bounds);

    void Draw() override;
    const tv::TPalette& GetPalette() const override;
    // Takes the list from the desktop; a change moves the left edge and redraws.
    void Update();

    // The text for a list: empty when no window has activity.
    static std::string TextOf(const windows::TActivityList& list);

    windows::TActivityList Shown{};

private:
    // The window layer's count of changes when the list was last taken.
    std::uint32_t seenChanges_ = 0;
};

} // namespace app
