/*
 * Paints a plain backdrop by filling one row with the pattern and having WriteLine put that row on
 * every line of the view.
 */
#include "tv/Background.h"

namespace tv {

TBackground::TBackground(const TRect& bounds, char32_t pattern) : TView(bounds), Pattern(pattern) {
    // Ties the right and bottom edges to the owner's, so the backdrop still covers it after a
    // resize.
    GrowMode = gfGrowHiX | gfGrowHiY;
}

const TPalette& TBackground::GetPalette() const {
    static const TPalette p("\x01");
    return p;
}

void TBackground::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, Pattern, MapColor(1), Size.x);
    WriteLine(0, 0, Size.x, Size.y, b);
}

} // namespace tv
