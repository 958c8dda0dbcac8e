#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace base {

// The formatting codes that chat text carries in-line: toggles for bold (0x02), italic (0x1D),
// underline (0x1F), strike-through (0x1E), monospace (0x11) and reverse (0x16), 0x0F to end
// them all, 0x03 followed by colour numbers ("F" or "F,B", one or two digits each, 0-99) and
// 0x04 followed by hex colours ("RRGGBB" or "RRGGBB,RRGGBB"). A bare 0x03 or 0x04 ends the
// colours. Codes take no columns; everything else in the text is shown as it is.

enum : std::uint8_t {
    fmtBold = 0x01,
    fmtItalic = 0x02,
    fmtUnderline = 0x04,
    fmtStrike = 0x08,
    fmtMonospace = 0x10,
    fmtReverse = 0x20,
};

// A colour set by a code: none (the text's own), a colour number 0-98 (99 means "default" and
// is kept as none) or an RGB value 0xRRGGBB.
struct FormatColor {
    enum Kind : std::uint8_t { None, Number, Rgb };
    Kind kind = None;
    std::uint32_t value = 0;

    friend bool operator==(const FormatColor&, const FormatColor&) = default;
};

// What the codes read so far have switched on; a line starts plain.
struct FormatState {
    std::uint8_t flags = 0;
    FormatColor fg;
    FormatColor bg;

    bool Plain() const {
        return flags == 0 && fg.kind == FormatColor::None && bg.kind == FormatColor::None;
    }
    friend bool operator==(const FormatState&, const FormatState&) = default;
};

// True for the bytes that start a code.
bool IsFormatByte(unsigned char byte);
// Whether `text` holds any code (a plain line can skip the parsing).
bool HasFormatCodes(std::string_view text);

// The length in bytes of the code that starts at `pos` (pos < text.size()), 0 when the byte
// there starts none. With `state`, the code's effect is applied to it.
std::size_t FormatCodeLength(std::string_view text, std::size_t pos);
std::size_t ReadFormatCode(std::string_view text, std::size_t pos, FormatState& state);

// Walks a line as runs of text between codes, each with the state in force over it. Empty
// runs (two codes in a row) are not reported.
class FormatRuns {
public:
    explicit FormatRuns(std::string_view text) : text_(text) {}

    // The next run and its state; false at the end of the text.
    bool Next(std::string_view& run, FormatState& state);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    FormatState state_;
};

// `text` without its codes, appended to `out`.
template <class String> void StripFormatCodes(std::string_view text, String& out) {
    FormatRuns runs(text);
    std::string_view run;
    FormatState state;
    while (runs.Next(run, state))
        out += run;
}

} // namespace base
