#pragma once

#include "tv/View.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// One screen line of laid-out static text: the bytes to draw and the column they start at.
struct TTextLine {
    int Indent = 0;
    std::string Text;

    friend bool operator==(const TTextLine&, const TTextLine&) = default;
};

// Lays `text` out in lines of at most `width` columns: CR (or LF, or CR LF) ends a line, words
// wrap at blanks, a word longer than the width is cut, and a line that begins with 0x03 is
// centred (the 0x03 itself is not shown). Widths are display columns of the UTF-8 text.
std::vector<TTextLine> LayoutStaticText(std::string_view text, int width);

// Text drawn inside its bounds as LayoutStaticText lays it out; lines past the bottom are not
// shown.
class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string_view text);

    void Draw() override;
    const TPalette& GetPalette() const override;
    virtual std::string GetText() const { return Text; }

    std::string Text;
};

} // namespace tv
