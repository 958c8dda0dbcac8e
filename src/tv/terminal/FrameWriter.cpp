/*
 * Builds the terminal output that turns the picture last sent into the one given. Frame compares
 * rows with shown_, DrawRow compares cells, and DrawCell moves the cursor, sets the pen and writes
 * the glyph. The members at_, pen_, lineDrawingOn_ and cursorState_ mirror the terminal's state
 * after the bytes in out_, and a code is left out when the mirror already agrees. Code that
 * appends to out_ must therefore keep the mirror true, and Forget drops it when the terminal's
 * state is no longer known.
 */
#include "tv/terminal/FrameWriter.h"

#include "tv/terminal/CellGlyph.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <type_traits>

namespace tv {

namespace {

enum : std::uint8_t { mBold = 1, mReverse = 2, mUnderline = 4, mItalic = 8 };

// terminfo's ncv bits for the modes above.
constexpr int ncvUnderline = 2, ncvReverse = 4, ncvBold = 32, ncvItalic = 32768;

// The common ANSI form of terminfo's cursor address, in which %i makes both parameters count from
// 1. When the terminal's string equals it, MoveTo writes the digits itself instead of interpreting
// the format.
constexpr std::string_view ansiCursorAddress = "\x1b[%i%p1%d;%p2%dH";

struct SymbolForm {
    char vt100;    // the symbol's letter in the VT100 line-drawing set
    char fallback; // what stands for it where the terminal has no such symbol
};

constexpr SymbolForm SymbolFormOf(LineSymbol symbol) {
    using S = LineSymbol;
    switch (symbol) {
    case S::HLine:
        return {'q', '-'};
    case S::VLine:
        return {'x', '|'};
    case S::UpperLeft:
        return {'l', '+'};
    case S::UpperRight:
        return {'k', '+'};
    case S::LowerLeft:
        return {'m', '+'};
    case S::LowerRight:
        return {'j', '+'};
    case S::LeftTee:
        return {'t', '+'};
    case S::RightTee:
        return {'u', '+'};
    case S::TopTee:
        return {'w', '+'};
    case S::BottomTee:
        return {'v', '+'};
    case S::Plus:
        return {'n', '+'};
    case S::Checker:
        return {'a', ':'};
    case S::Block:
        return {'0', '#'};
    case S::UpArrow:
        return {'-', '^'};
    case S::DownArrow:
        return {'.', 'v'};
    case S::LeftArrow:
        return {',', '<'};
    case S::RightArrow:
        return {'+', '>'};
    case S::Bullet:
        return {'~', 'o'};
    // A letter of 0 makes the constructor skip the map search for this symbol.
    case S::None:
        break;
    }
    return {0, ' '};
}

// Does not check for surrogates or values past U+10FFFF, because GlyphOf has replaced them by
// then. U+2500 takes the three-byte branch and becomes E2 94 80.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Twelve characters hold any 32-bit int, the longest being the 11 of -2147483648, so to_chars
// cannot run out of room; it writes no terminator, hence the append up to end.
void AppendNumber(std::string& out, int n) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// Cells are compared as bytes: they have no padding, so equal bytes are equal cells, and one
// memcmp over a row is far cheaper than comparing it member by member.
static_assert(std::has_unique_object_representations_v<TScreenCell>);
bool SameCells(const TScreenCell* a, const TScreenCell* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(TScreenCell)) == 0;
}

// True for cells whose glyph is exactly their own single byte, which lets DrawCell skip GlyphOf. A
// combining mark or strike-through would add characters, so those cells take the longer way.
bool PlainAscii(const TScreenCell& cell) {
    return cell.ch >= 0x20 && cell.ch < 0x7F && cell.mark == 0 && cell.width == 1 &&
           !(cell.Styled() && (cell.style & csStrike) != 0);
}

// The ANSI sgr0 ends in "ESC [ m" or "ESC [ 0 m", which sets the default colours too.
bool ResetsColors(std::string_view off) {
    return off.find("\x1b[m") != std::string_view::npos ||
           off.find("\x1b[0m") != std::string_view::npos;
}

} // namespace

FrameWriter::FrameWriter(TerminalCaps caps, OutputCharset charset)
    : caps_(std::move(caps)), charset_(charset),
      colors_(caps_.colors, std::min(caps_.pairs, 32767),
              [this](int pair, short fg, short bg) {
                  // Pairs are only bookkeeping here: nothing is sent when one is made. Its two
                  // colours are recorded so that PenOf can look them up by pair number and SetPen
                  // can send them one by one.
                  if (pairColors_.size() <= static_cast<std::size_t>(pair)) {
                      pairColors_.resize(static_cast<std::size_t>(pair) + 1, {-1, -1});
                  }
                  pairColors_[static_cast<std::size_t>(pair)] = {fg, bg};
                  return true;
              }),
      fastCursorAddress_(caps_.cursorAddress == ansiCursorAddress),
      offResetsColors_(ResetsColors(caps_.attributesOff)) {
    const std::string& map = caps_.lineDrawingMap;
    for (int s = 0; s < static_cast<int>(lineDrawing_.size()) && !caps_.lineDrawingOn.empty();
         ++s) {
        const char letter = SymbolFormOf(static_cast<LineSymbol>(s)).vt100;
        // The map is a run of two-character entries, a VT100 letter and then the byte this
        // terminal wants for it. With the map "q-x!", HLine is sent as '-' and VLine as '!'. An
        // odd character at the end is ignored.
        for (std::size_t i = 0; letter != 0 && i + 1 < map.size(); i += 2) {
            if (map[i] == letter) {
                lineDrawing_[static_cast<std::size_t>(s)] = map[i + 1];
                break;
            }
        }
    }
    out_.reserve(1 << 16);
}

void FrameWriter::Forget() {
    shownValid_ = false;
    penKnown_ = false;
    // The line-drawing set may be on: the first attribute change turns it off first.
    lineDrawingOn_ = charset_ == OutputCharset::Ascii && !caps_.lineDrawingOff.empty();
    // Matches neither 0 nor 1, so the next PlaceCursor sends the cursor's visibility again.
    // Likewise, the position below equals no cell, so the next MoveTo sends an address.
    cursorState_ = -1;
    at_ = {-1, -1};
}

// Returns the bytes for one frame, or an empty view when the terminal already shows it. The view
// points into out_, so it must be used before the next call. With compareAll, rows not marked as
// changed are compared too.
std::string_view FrameWriter::Frame(const TScreenBuffer& screen, TPoint size, bool compareAll,
                                    TPoint cursor, bool cursorVisible) {
    cellsDrawn_ = 0;
    out_.clear();
    size_ = size;
    if (caps_.synchronized) {
        out_ += synchronizedBegin;
    }
    // Taken after the synchronized-update opening, so that a frame holding nothing else is
    // recognised as empty at the end.
    const std::size_t start = out_.size();
    const bool full = !shownValid_ || !(shown_.size() == screen.size());
    if (full) {
        shown_ = TScreenBuffer(screen.size());
        // The pen goes back to the default before the clear, because many terminals fill cleared
        // cells with the current background colour.
        SetPen(Pen{});
        if (charset_ == OutputCharset::Ascii) {
            out_ += caps_.lineDrawingEnable;
        }
        out_ += caps_.clear;
        at_ = {-1, -1};
    }
    const int width = std::min(size.x, screen.size().x);
    const int height = std::min(size.y, screen.size().y);
    const std::size_t rowCells = static_cast<std::size_t>(screen.size().x);
    for (int y = 0; y < height; ++y) {
        if (!full && !compareAll && !screen.RowChanged(y)) {
            continue; // not written since the last frame, so still what was shown
        }
        const TScreenCell* now = screen.row(y);
        if (full || !SameCells(now, std::as_const(shown_).row(y), rowCells)) {
            DrawRow(screen, y, width, full);
            // Copied only after DrawRow, which still needs the old cells to compare with.
            std::memcpy(shown_.row(y), now, rowCells * sizeof(TScreenCell));
        }
    }
    shownValid_ = true;
    // Each frame ends with the line-drawing set off, so text written later by others is not shown
    // as line symbols.
    LineDrawing(false);
    PlaceCursor(cursor, cursorVisible);
    if (out_.size() == start) {
        out_.clear();
        return {};
    }
    if (caps_.synchronized) {
        out_ += synchronizedEnd;
    }
    return out_;
}

void FrameWriter::DrawRow(const TScreenBuffer& screen, int y, int width, bool full) {
    const int bufferWidth = screen.size().x;
    const TScreenCell* now = screen.row(y);
    const TScreenCell* before = std::as_const(shown_).row(y);
    int x = 0;
    while (x < width) {
        const TScreenCell& cell = now[x];
        // A wide character is compared together with its continuation and redrawn if either
        // changed: one at column 4 compares columns 4 and 5, and the loop goes on at 6. In the
        // buffer's last column there is no continuation to read, so it counts as one cell.
        const bool wide = cell.width == 2 && x + 1 < bufferWidth;
        if (full || !SameCells(&cell, &before[x], wide ? 2 : 1)) {
            DrawCell(x, y, cell, width - x);
            ++cellsDrawn_;
        }
        x += wide ? 2 : 1;
    }
}

void FrameWriter::DrawCell(int x, int y, const TScreenCell& cell, int room) {
    // With automatic margins but without the delayed wrap, the bottom right cell would scroll
    // the screen: it is written with the margins off, or not at all.
    const int columns = cell.width == 2 && room >= 2 ? 2 : 1;
    // On an 80 by 24 terminal this holds in row 23 for a narrow cell at column 79 or a wide one at
    // column 78.
    const bool scrolls =
        caps_.autoMargins && !caps_.marginGlitch && y == size_.y - 1 && x + columns >= size_.x;
    if (scrolls && caps_.marginsOff.empty()) {
        return;
    }
    MoveTo(x, y);
    SetPen(PenOf(cell));
    if (scrolls) {
        out_ += caps_.marginsOff;
    }
    if (charset_ == OutputCharset::Ascii) {
        PutAscii(cell, room);
    } else if (PlainAscii(cell)) {
        out_ += static_cast<char>(cell.ch);
        Advance(1);
    } else {
        PutUnicode(cell, room);
    }
    if (scrolls) {
        out_ += caps_.marginsOn;
        // Where the cursor stays after a write with the margins off is not relied on, so the next
        // MoveTo sends an address.
        at_ = {-1, -1};
    }
}

void FrameWriter::PutUnicode(const TScreenCell& cell, int room) {
    TScreenCell c = cell;
    if (c.width == 0) {
        c.ch = U' ', c.mark = 0, c.width = 1; // a continuation without its wide character
    }
    // Handles double width, marks and strike-through; the text may hold several code points while
    // taking one column, so the cursor advances by the glyph's width and not by the characters
    // written.
    const CellGlyph glyph = GlyphOf(c, room);
    for (const wchar_t* p = glyph.text; *p != 0; ++p) {
        AppendUtf8(out_, static_cast<char32_t>(*p));
    }
    Advance(glyph.width);
    if (c.width == 2 && glyph.width == 1 && room >= 2) {
        // The wide character was replaced by a narrow one: blank the column it would have used.
        out_ += ' ';
        Advance(1);
    }
}

void FrameWriter::PutAscii(const TScreenCell& cell, int room) {
    // A continuation cell met on its own is drawn as a default cell.
    const AsciiGlyph glyph = AsciiGlyphOf(cell.width == 0 ? TScreenCell{} : cell);
    const char symbol = lineDrawing_[static_cast<std::size_t>(glyph.symbol)];
    // Switching only on a change means a run of line symbols, such as a frame's top edge, sends
    // the switch once. Ordinary text needs the set off, or its letters would appear as line
    // symbols.
    LineDrawing(symbol != 0);
    if (symbol != 0) {
        out_ += symbol;
    } else {
        out_ +=
            glyph.symbol == LineSymbol::None ? glyph.ascii : SymbolFormOf(glyph.symbol).fallback;
    }
    Advance(1);
    if (cell.width == 2 && room >= 2) {
        out_ += ' '; // one '?' stands for the wide character; the column it would use is blank
        Advance(1);
    }
}

// Must come after all drawing, which leaves the cursor wherever the last cell ended. A cursor
// outside the terminal is treated as hidden, and a hidden one is not moved. The move precedes the
// visibility code, so the cursor appears at its new place.
void FrameWriter::PlaceCursor(TPoint cursor, bool visible) {
    const bool inside = cursor.x >= 0 && cursor.y >= 0 && cursor.x < size_.x && cursor.y < size_.y;
    const int state = visible && inside ? 1 : 0;
    if (state == 1) {
        MoveTo(cursor.x, cursor.y);
    }
    if (state != cursorState_) {
        out_ += state == 1 ? caps_.cursorNormal : caps_.cursorHidden;
        cursorState_ = state;
    }
}

// Takes columns and rows counted from 0, while the ANSI sequence has the row first and counts from
// 1: x = 4, y = 2 is sent as ESC [ 3 ; 5 H. Does nothing when the cursor is already there, as it
// is between neighbouring cells of a run.
void FrameWriter::MoveTo(int x, int y) {
    if (at_.x == x && at_.y == y) {
        return;
    }
    if (fastCursorAddress_) {
        out_ += "\x1b[";
        AppendNumber(out_, y + 1);
        out_ += ';';
        AppendNumber(out_, x + 1);
        out_ += 'H';
    } else if (!caps_.cursorAddress.empty()) {
        out_ += WithParameters(caps_.cursorAddress, y, x);
    }
    at_ = {x, y};
}

// Past the last column the cursor waits to wrap or has wrapped, depending on the terminal:
// where it is is taken as unknown.
void FrameWriter::Advance(int columns) {
    at_.x += columns;
    if (at_.x >= size_.x) {
        at_ = {-1, -1};
    }
}

// Works out the modes and colours a cell needs. The last unstyled attribute is remembered, since
// neighbouring cells often share it; styled cells neither use nor replace that memory, because
// their pen depends on more than the attribute.
FrameWriter::Pen FrameWriter::PenOf(const TScreenCell& cell) {
    const bool styled = cell.Styled();
    if (!styled && lastValid_ && cell.attr == lastAttr_) {
        return lastPen_;
    }
    const ColorPairs::Style style =
        styled ? colors_.StyleOf(cell.attr, cell.fg, cell.bg) : colors_.StyleOf(cell.attr);
    const std::uint8_t textStyle = styled ? cell.style : 0;
    Pen pen;
    // Reverse from the text and reverse for monochrome cancel out, as two swaps would.
    pen.modes = static_cast<std::uint8_t>(
        ((style.bold || (textStyle & csBold) != 0) ? mBold : 0) |
        ((style.reverse != ((textStyle & csReverse) != 0)) ? mReverse : 0) |
        ((textStyle & csItalic) != 0 ? mItalic : 0) |
        ((textStyle & csUnderline) != 0 ? mUnderline : 0));
    if (style.pair != 0 && static_cast<std::size_t>(style.pair) < pairColors_.size()) {
        pen.fg = pairColors_[static_cast<std::size_t>(style.pair)].first;
        pen.bg = pairColors_[static_cast<std::size_t>(style.pair)].second;
        // The terminal names the modes it cannot combine with colours, and those are dropped here:
        // a value of 34, which is 2 + 32, removes underline and bold. This applies only to pens
        // with a colour pair; pair 0 keeps its modes.
        const int ncv = caps_.noColorVideo;
        pen.modes &= static_cast<std::uint8_t>(
            ~(((ncv & ncvBold) ? mBold : 0) | ((ncv & ncvReverse) ? mReverse : 0) |
              ((ncv & ncvUnderline) ? mUnderline : 0) | ((ncv & ncvItalic) ? mItalic : 0)));
    }
    if (!styled) {
        lastAttr_ = cell.attr, lastPen_ = pen, lastValid_ = true;
    }
    return pen;
}

// Sends the fewest codes that lead from pen_ to the new pen. Modes have no codes of their own for
// turning off, so losing one means resetting them all and adding back those still wanted: going
// from bold underline to bold sends the reset and then bold.
void FrameWriter::SetPen(const Pen& pen) {
    if (penKnown_ && pen == pen_) {
        return;
    }
    const bool toDefault = (pen.fg < 0 && pen_.fg >= 0) || (pen.bg < 0 && pen_.bg >= 0);
    const bool modeOff = (pen_.modes & ~pen.modes) != 0;
    if (!penKnown_ || modeOff || (toDefault && caps_.originalColors.empty())) {
        LineDrawing(false); // an attribute reset may turn it off behind our back
        out_ += caps_.attributesOff;
        // The extra colour reset is left out only when the attribute reset is known to include it
        // and the previous pen was known.
        if (!offResetsColors_ || !penKnown_) {
            out_ += caps_.originalColors;
        }
        // Recording a bare pen makes the steps below send every mode and colour the new pen needs,
        // even those it shares with the old one.
        pen_ = Pen{};
    } else if (toDefault) {
        out_ += caps_.originalColors;
        pen_.fg = pen_.bg = -1;
    }
    // The two arrays go together by position, so their order must stay the same.
    static constexpr std::uint8_t modeBits[] = {mBold, mReverse, mUnderline, mItalic};
    const std::string* modeCodes[] = {&caps_.bold, &caps_.reverse, &caps_.underline, &caps_.italic};
    for (std::size_t i = 0; i < std::size(modeBits); ++i) {
        if ((pen.modes & modeBits[i]) != 0 && (pen_.modes & modeBits[i]) == 0) {
            out_ += *modeCodes[i];
        }
    }
    if (pen.fg >= 0 && pen.fg != pen_.fg) {
        out_ += ColorCode(fgCodes_, caps_.foreground, pen.fg);
    }
    if (pen.bg >= 0 && pen.bg != pen_.bg) {
        out_ += ColorCode(bgCodes_, caps_.background, pen.bg);
    }
    pen_ = pen;
    penKnown_ = true;
}

void FrameWriter::LineDrawing(bool on) {
    if (on != lineDrawingOn_) {
        out_ += on ? caps_.lineDrawingOn : caps_.lineDrawingOff;
        lineDrawingOn_ = on;
    }
}

// Expands the colour format once per colour and keeps the result, as the same few colours recur in
// every frame. The colour must not be negative; SetPen checks that first. The reference lasts only
// until the cache next grows, so it is appended at once. An empty format yields an empty string,
// which adds nothing to the output.
const std::string& FrameWriter::ColorCode(std::vector<std::string>& cache,
                                          const std::string& format, short color) {
    const auto index = static_cast<std::size_t>(color);
    if (cache.size() <= index) {
        cache.resize(index + 1);
    }
    if (cache[index].empty() && !format.empty()) {
        cache[index] = WithParameters(format, color);
    }
    return cache[index];
}

} // namespace tv
