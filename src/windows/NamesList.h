#pragma once

#include "tv/ListBox.h"

namespace windows {

class TNamesCount;

// The members of a channel, down the right of its window: a list that scrolls with the keys
// while focused, the mouse wheel and its scroll bar, under a row that gives their number. The
// row is a view of its own beside the list and shows and hides with it.
class TNamesList : public tv::TListBox {
public:
    TNamesList(const tv::TRect& bounds, tv::TScrollBar* vScrollBar);

    void SetState(std::uint16_t aState, bool enable) override;
    // After names were added or taken away: the range and the count row follow the list.
    void NamesChanged();

    TNamesCount* CountRow = nullptr;
};

// The row above a names list: "301 names", or the bare number where that does not fit.
class TNamesCount : public tv::TView {
public:
    TNamesCount(const tv::TRect& bounds, const TNamesList& list);

    void Draw() override;
    const tv::TPalette& GetPalette() const override;

private:
    const TNamesList& list_;
};

} // namespace windows
