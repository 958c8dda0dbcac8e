#pragma once

#include "tv/Screen.h"

#include <cstdint>
#include <string_view>

namespace tv {

inline constexpr int maxViewWidth = 512;

// One line of cells that a view composes before writing it with WriteLine or WriteBuf. Text
// arrives as UTF-8 bytes; see base/TextWidth.h for how it is turned into cells.
class TDrawBuffer {
public:
    TDrawBuffer();

    // Puts `count` copies of `c` from column `indent`; an attribute of 0 keeps each cell's own.
    void MoveChar(int indent, char32_t c, TColorAttr attr, int count);
    // Puts UTF-8 text from column `indent`, at most `maxWidth` cells; returns the cells used.
    // A wide character that would not fit whole is left out.
    int MoveStr(int indent, std::string_view text, TColorAttr attr, int maxWidth = maxViewWidth);
    // As MoveStr, with the style and colours of formatted text over the attribute.
    int MoveStr(int indent, std::string_view text, const TCellAttr& attr,
                int maxWidth = maxViewWidth);
    // As MoveStr, but "~" switches between the low byte of `attrs` (normal) and the high byte
    // (highlighted hot letters); the "~" themselves are not drawn.
    int MoveCStr(int indent, std::string_view text, std::uint16_t attrs);
    // Copies `count` cells.
    void MoveBuf(int indent, const TScreenCell* source, int count);
    void PutAttribute(int indent, TColorAttr attr);
    void PutChar(int indent, char32_t c);

    const TScreenCell& operator[](int i) const {
        Ready(i + 1);
        return cells_[static_cast<std::size_t>(i)];
    }
    TScreenCell& operator[](int i) {
        Ready(i + 1);
        return cells_[static_cast<std::size_t>(i)];
    }
    // The first `count` cells, to be copied to the screen.
    const TScreenCell* Data(int count = maxViewWidth) const {
        Ready(count);
        return cells_;
    }
    TDrawBuffer(const TDrawBuffer& other);
    TDrawBuffer& operator=(const TDrawBuffer& other);
    ~TDrawBuffer() = default;

private:
    // Puts text in cells that look like `look`; with `keepAttr` each cell keeps its attribute.
    int PutText(int indent, std::string_view text, const TScreenCell& look, bool keepAttr,
                int maxWidth);
    void PutMark(int x, int indent, char32_t mark);
    void RepairEdges(int from, int to);

    // Cells are made blank on first use, up to the highest one touched: most lines are far
    // narrower than the widest a view may be, and a buffer is made for every line drawn.
    void Ready(int end) const;

    union {
        mutable TScreenCell cells_[maxViewWidth]; // [0, ready_) are made
    };
    mutable int ready_ = 0;
};

} // namespace tv
