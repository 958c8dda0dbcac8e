#pragma once

#include "tv/Objects.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tv {

// Colour attributes in the PC text-mode form: foreground in the low four bits, background in the
// high four (bit 3 of each is the bright variant).
using TColorAttr = std::uint8_t;

// Text styles a cell may carry on top of its colours. Monospace changes nothing on a terminal,
// where all text is, but is kept so that the cell says what the text asked for.
enum : std::uint8_t {
    csBold = 0x01,
    csItalic = 0x02,
    csUnderline = 0x04,
    csStrike = 0x08,
    csMonospace = 0x10,
    csReverse = 0x20,
};

// A colour beyond the sixteen of an attribute: an index into the 256-colour set or an RGB
// value; the backend shows the nearest its terminal has. The default (0) is no colour: the
// cell's attribute decides.
class TCellColor {
public:
    constexpr TCellColor() = default;
    static constexpr TCellColor Indexed(std::uint8_t index) { return TCellColor(indexed | index); }
    static constexpr TCellColor Rgb(std::uint32_t rgb) {
        return TCellColor(rgbTag | (rgb & 0xFFFFFF));
    }

    constexpr bool IsSet() const { return bits_ != 0; }
    constexpr bool IsIndexed() const { return (bits_ & tagMask) == indexed; }
    constexpr bool IsRgb() const { return (bits_ & tagMask) == rgbTag; }
    constexpr std::uint32_t Value() const { return bits_ & 0xFFFFFF; }

    friend bool operator==(const TCellColor&, const TCellColor&) = default;

private:
    static constexpr std::uint32_t indexed = 1u << 24, rgbTag = 2u << 24, tagMask = 0xFFu << 24;
    constexpr explicit TCellColor(std::uint32_t bits) : bits_(bits) {}
    std::uint32_t bits_ = 0;
};

// One character cell of the screen. A wide character fills two cells: the left one holds it
// with width 2 and the right one is a continuation cell with width 0.
//
// `attr` is the cell's colour in the palette scheme that every view uses. Text that brings its
// own formatting adds `style` and the colours `fg` and `bg`, which take the place of the
// attribute's; they hold only while `attr` is still `styledAttr`, the attribute they were drawn
// over, so a view that recolours a cell by its attribute alone (a window's shadow) gets the
// plain cell it asked for.
struct TScreenCell {
    char32_t ch = U' ';
    char32_t mark = 0; // one combining mark drawn over the character, or 0
    TColorAttr attr = 0x07;
    std::uint8_t width = 1;
    std::uint8_t style = 0;
    TColorAttr styledAttr = 0;
    TCellColor fg{};
    TCellColor bg{};

    bool Styled() const { return (style != 0 || fg.IsSet() || bg.IsSet()) && attr == styledAttr; }
    friend bool operator==(const TScreenCell&, const TScreenCell&) = default;
};

// What text is drawn with: a palette attribute, and the style and colours of formatted text.
struct TCellAttr {
    TColorAttr color = 0;
    std::uint8_t style = 0;
    TCellColor fg{};
    TCellColor bg{};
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
