#pragma once

#include "base/ShortString.h"
#include "tv/View.h"

#include <cstdint>

namespace app {

// The free heap memory at the right end of the status line, redrawn when the figure moves.
class THeapGadget : public tv::TView {
public:
    explicit THeapGadget(const tv::TRect& bounds);

    static constexpr std::int64_t AskIntervalMs = 250;

    void Draw() override;
    // Reads the figure now and then; redraws at the next frame when it moved.
    void Update();

    std::int32_t LastFree = 0;

private:
    std::int64_t nextAskMs_ = 0;
};

// A number right-aligned in a field of `width` characters; a longer number is kept whole.
base::String RightAligned(std::int64_t n, int width);

} // namespace app
