#pragma once

#include "tv/View.h"

namespace tv {

// The desktop's backdrop: the whole area filled with one pattern character.
class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char32_t pattern);

    void Draw() override;
    const TPalette& GetPalette() const override;

    char32_t Pattern;
};

} // namespace tv
