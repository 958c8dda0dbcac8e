#include "tv/DrawBuffer.h"

#include "base/TextWidth.h"

#include <algorithm>
#include <memory>

namespace tv {

namespace {
// A single character put by MoveChar or PutChar obeys the same rule as text: controls show as
// pictures.
char32_t VisibleChar(char32_t c) {
    if (c < 0x20)
        return 0x2400 + c;
    if (c == 0x7F)
        return 0x2421;
    if ((c >= 0x80 && c <= 0x9F) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0xFFFD;
    return c;
}
// A colour given by attribute replaces any formatting the cell had.
void SetColor(TScreenCell& cell, TColorAttr attr) {
    cell.attr = attr;
    cell.style = 0;
    cell.styledAttr = 0;
    cell.fg = {};
    cell.bg = {};
}
} // namespace

// Leaves the cells unmade (Ready makes them); a defaulted constructor would be deleted, as the
// union's member has a constructor of its own.
TDrawBuffer::TDrawBuffer() {} // NOLINT(modernize-use-equals-default)

TDrawBuffer::TDrawBuffer(const TDrawBuffer& other) {
    *this = other;
}

TDrawBuffer& TDrawBuffer::operator=(const TDrawBuffer& other) {
    if (this != &other) {
        Ready(other.ready_);
        std::copy(other.cells_, other.cells_ + other.ready_, cells_);
    }
    return *this;
}

void TDrawBuffer::Ready(int end) const {
    if (end <= ready_) {
        return;
    }
    // A few cells more than asked for, so that text put a cell at a time is not made blank a
    // cell at a time.
    end = std::min(maxViewWidth, std::max(end, ready_ + 64));
    std::uninitialized_fill(cells_ + ready_, cells_ + end, TScreenCell{});
    ready_ = end;
}

void TDrawBuffer::MoveChar(int indent, char32_t c, TColorAttr attr, int count) {
    const int end = std::min(maxViewWidth, indent + count);
    Ready(end + 1);
    for (int i = std::max(0, indent); i < end; ++i) {
        TScreenCell& cell = cells_[static_cast<std::size_t>(i)];
        if (c != 0) {
            cell.ch = VisibleChar(c);
            cell.mark = 0;
            cell.width = 1;
        }
        if (attr != 0)
            SetColor(cell, attr);
    }
    if (c != 0)
        RepairEdges(std::max(0, indent), end);
}

int TDrawBuffer::MoveStr(int indent, std::string_view text, TColorAttr attr, int maxWidth) {
    TScreenCell look;
    look.attr = attr;
    return PutText(indent, text, look, attr == 0, maxWidth);
}

int TDrawBuffer::MoveStr(int indent, std::string_view text, const TCellAttr& attr, int maxWidth) {
    TScreenCell look;
    look.attr = attr.color;
    look.style = attr.style;
    look.fg = attr.fg;
    look.bg = attr.bg;
    look.styledAttr = attr.color;
    return PutText(indent, text, look, false, maxWidth);
}

int TDrawBuffer::PutText(int indent, std::string_view text, const TScreenCell& look, bool keepAttr,
                         int maxWidth) {
    const int limit = std::min(maxViewWidth, indent + std::max(0, maxWidth));
    int x = std::max(0, indent);
    std::size_t pos = 0;
    auto put = [&](TScreenCell& cell, char32_t ch, int width) {
        const TColorAttr attr = keepAttr ? cell.attr : look.attr;
        cell = look;
        cell.ch = ch;
        cell.attr = attr;
        cell.width = static_cast<std::uint8_t>(width);
    };
    Ready(x + 1);
    while (pos < text.size() && x < limit) {
        Ready(x + 3); // the cell, a wide character's right half, and the edge beyond
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x20 && byte < 0x7F) {
            // Printable ASCII, most of any text, needs no decoding.
            put(cells_[static_cast<std::size_t>(x)], byte, 1);
            ++pos;
            ++x;
            continue;
        }
        const base::TDecodedChar d = base::DecodeDisplayChar(text, pos);
        pos += static_cast<std::size_t>(d.bytes);
        if (d.width == 0) {
            PutMark(x, indent, d.ch);
            continue;
        }
        if (x + d.width > limit)
            break;
        TScreenCell& cell = cells_[static_cast<std::size_t>(x)];
        put(cell, d.ch, d.width);
        if (d.width == 2) {
            TScreenCell& right = cells_[static_cast<std::size_t>(x + 1)];
            right = cell;
            right.ch = U' ';
            right.width = 0;
        }
        x += d.width;
    }
    // Marks after the last character that fits still belong to it.
    while (x >= limit && pos < text.size()) {
        const base::TDecodedChar mark = base::DecodeDisplayChar(text, pos);
        if (mark.width != 0)
            break;
        PutMark(x, indent, mark.ch);
        pos += static_cast<std::size_t>(mark.bytes);
    }
    Ready(x + 1);
    RepairEdges(std::max(0, indent), x);
    return x - std::max(0, indent);
}

// Here x is the next free column. At the starting column this call has written nothing yet, so a
// leading mark is dropped rather than attached to a cell that was there before.
void TDrawBuffer::PutMark(int x, int indent, char32_t mark) {
    // A combining mark rides on the cell before it; a second one is dropped.
    if (x <= std::max(0, indent))
        return;
    // After a wide character in columns 4 and 5, x is 6; cell 5 has width 0, so the mark goes to
    // cell 4.
    int base = x - 1;
    if (cells_[static_cast<std::size_t>(base)].width == 0 && base > 0)
        --base;
    TScreenCell& cell = cells_[static_cast<std::size_t>(base)];
    if (cell.mark == 0)
        cell.mark = mark;
}

void TDrawBuffer::RepairEdges(int from, int to) {
    // Cells [from, to) were just written: a wide character beside them that lost its other
    // half becomes a blank, so no cell claims a neighbour it no longer has.
    if (from > 0 && from < maxViewWidth && cells_[static_cast<std::size_t>(from)].width != 0) {
        // Writing over column 6 of a pair in 5 and 6 blanks column 5, which keeps its attribute.
        TScreenCell& left = cells_[static_cast<std::size_t>(from - 1)];
        if (left.width == 2)
            left = TScreenCell{U' ', 0, left.attr, 1};
    }
    if (to >= 0 && to < maxViewWidth && cells_[static_cast<std::size_t>(to)].width == 0 &&
        (to == 0 || cells_[static_cast<std::size_t>(to - 1)].width != 2)) {
        // The opposite case: overwriting column 5 of that pair leaves column 6 with width 0 and no
        // wide cell before it, so it turns into a blank.
        TScreenCell& right = cells_[static_cast<std::size_t>(to)];
        right = TScreenCell{U' ', 0, right.attr, 1};
    }
}

int TDrawBuffer::MoveCStr(int indent, std::string_view text, std::uint16_t attrs) {
    const auto normal = static_cast<TColorAttr>(attrs & 0xFF);
    const auto high = static_cast<TColorAttr>(attrs >> 8);
    bool highlighted = false;
    int x = indent;
    std::size_t start = 0;
    while (start <= text.size()) {
        // "~F~ile" splits into an empty normal part, a highlighted "F" and a normal "ile", using 4
        // cells. After a closing "~", start equals the text size, which substr accepts and returns
        // as an empty part.
        const std::size_t tilde = text.find('~', start);
        const std::string_view part = text.substr(
            start, tilde == std::string_view::npos ? text.size() - start : tilde - start);
        x += MoveStr(x, part, highlighted ? high : normal);
        if (tilde == std::string_view::npos)
            break;
        highlighted = !highlighted;
        start = tilde + 1;
    }
    return x - indent;
}

void TDrawBuffer::MoveBuf(int indent, const TScreenCell* source, int count) {
    const int end = std::min(maxViewWidth, indent + count);
    Ready(end);
    for (int i = std::max(0, indent); i < end; ++i)
        cells_[static_cast<std::size_t>(i)] = source[i - indent];
}

void TDrawBuffer::PutAttribute(int indent, TColorAttr attr) {
    if (indent >= 0 && indent < maxViewWidth) {
        Ready(indent + 1);
        SetColor(cells_[static_cast<std::size_t>(indent)], attr);
    }
}

void TDrawBuffer::PutChar(int indent, char32_t c) {
    if (indent >= 0 && indent < maxViewWidth) {
        Ready(indent + 2);
        TScreenCell& cell = cells_[static_cast<std::size_t>(indent)];
        cell.ch = VisibleChar(c);
        cell.mark = 0;
        cell.width = 1;
        RepairEdges(indent, indent + 1);
    }
}

} // namespace tv
