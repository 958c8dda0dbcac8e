#pragma once

#include "tv/Objects.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tv {

// Colour attributes in the PC text-mode form: foreground in the low four bits, background in the
// high four (bit 3 of each is the bright variant).
using TColorAttr = std::uint8_t;

// One character cell of the screen. A wide character fills two cells: the left one holds it
// with width 2 and the right one is a continuation cell with width 0.
struct TScreenCell {
    char32_t ch = U' ';
    char32_t mark = 0; // one combining mark drawn over the character, or 0
    TColorAttr attr = 0x07;
    std::uint8_t width = 1;

    friend bool operator==(const TScreenCell&, const TScreenCell&) = default;
};

// The whole screen as the framework draws it; a backend writes it to the terminal.
class TScreenBuffer {
public:
    TScreenBuffer() = default;
    explicit TScreenBuffer(TPoint size) { resize(size); }

    void resize(TPoint size) {
        size_ = size;
        cells_.assign(static_cast<std::size_t>(std::max(0, size.x) * std::max(0, size.y)),
                      TScreenCell{});
        changed_.assign(static_cast<std::size_t>(std::max(0, size.y)), 1);
    }
    TPoint size() const { return size_; }
    TScreenCell& at(int x, int y) {
        changed_[static_cast<std::size_t>(y)] = 1;
        return cells_[static_cast<std::size_t>(y * size_.x + x)];
    }
    const TScreenCell& at(int x, int y) const {
        return cells_[static_cast<std::size_t>(y * size_.x + x)];
    }
    TScreenCell* row(int y) {
        changed_[static_cast<std::size_t>(y)] = 1;
        return &cells_[static_cast<std::size_t>(y * size_.x)];
    }
    const TScreenCell* row(int y) const { return &cells_[static_cast<std::size_t>(y * size_.x)]; }

    // Whether the row may have been written since the last ForgetChanges. A backend compares
    // only these rows with what it showed last, so an idle frame does not walk the whole
    // screen. A new or resized buffer has every row marked.
    bool RowChanged(int y) const { return changed_[static_cast<std::size_t>(y)] != 0; }
    void ForgetChanges() { std::fill(changed_.begin(), changed_.end(), std::uint8_t{0}); }

private:
    TPoint size_{};
    std::vector<TScreenCell> cells_;
    std::vector<std::uint8_t> changed_;
};

} // namespace tv
