#pragma once

#include "tv/Screen.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// A view's palette: byte i (1-based) is the index in the owner's palette that the view's colour
// i maps to. The application's palette, at the root, holds the attributes themselves.
class TPalette {
public:
    TPalette() = default;
    explicit TPalette(std::string_view bytes) : bytes_(bytes) {}
    TPalette(const char* bytes, std::size_t length) : bytes_(bytes, length) {}

    int Size() const { return static_cast<int>(bytes_.size()); }
    bool Empty() const { return bytes_.empty(); }
    // Entry `index` (1-based); 0 when the index lies outside the palette.
    std::uint8_t operator[](int index) const {
        if (index < 1 || index > Size())
            return 0;
        return static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(index - 1)]);
    }

private:
    std::string bytes_;
};

// The attribute shown for a colour index that no palette maps: bright white on red, so a
// missing entry is seen at once.
inline constexpr TColorAttr errorAttr = 0xCF;
// The attribute of a cell that lies in a window's shadow.
inline constexpr TColorAttr shadowAttr = 0x08;

// Layout of the application palette (entries, 1-based):
//   1       desktop background
//   2..7    menus and status line: normal, disabled, shortcut, selected, selected disabled,
//           selected shortcut
//   8..15   blue window, 16..23 cyan window, 24..31 grey window, each: frame passive,
//           frame active, frame icons, scroll bar page, scroll bar arrows, scroller normal,
//           scroller selected, reserved
//   32..63  grey dialog, 64..95 blue dialog, 96..127 cyan dialog, each:
//           1 frame passive, 2 frame active, 3 frame icons, 4 scroll bar page,
//           5 scroll bar arrows, 6 static text, 7 label normal, 8 label selected,
//           9 label shortcut, 10 button normal, 11 button default, 12 button selected,
//           13 button disabled, 14 button shortcut, 15 button shadow, 16 cluster normal,
//           17 cluster selected, 18 cluster shortcut, 19 input normal, 20 input selected,
//           21 input arrows, 22 history button, 23 history sides, 24 history bar page,
//           25 history bar arrows, 26 list normal, 27 list focused, 28 list selected,
//           29 list divider, 30 info pane, 31 cluster disabled, 32 reserved
const TPalette& AppColorPalette();
// Window palettes (8 entries each, mapping onto the application palette).
const TPalette& BlueWindowPalette();
const TPalette& CyanWindowPalette();
const TPalette& GrayWindowPalette();
// Dialog palettes (32 entries each, mapping onto the application palette).
const TPalette& GrayDialogPalette();
const TPalette& BlueDialogPalette();
const TPalette& CyanDialogPalette();

} // namespace tv
