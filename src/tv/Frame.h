#pragma once

#include "tv/View.h"

namespace tv {

// The border of a window: title, number, close box and zoom icon on the top line, the resize
// corner at the bottom right. It draws from its owner's (a TWindow's) Title, Number and Flags.
class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
};

} // namespace tv
