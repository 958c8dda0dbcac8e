#include "windows/LineView.h"

#include "base/FormatCodes.h"
#include "base/FormatColors.h"
#include "base/TextWidth.h"
#include "irc/ClientConfig.h"
#include "tv/DrawBuffer.h"
#include "tv/ScrollBar.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace windows {

namespace {

constexpr std::size_t maxLineLength = 255;
constexpr int maxLineLimit = 100000;

std::string LowerAscii(std::string_view s) {
    std::string lower(s);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Where the visible part of a text starts once `skip` columns are scrolled off to the left:
// the byte offset, one blank column when a wide character straddles the left edge, and the
// columns passed over (less than `skip` only when the text ran out first).
struct VisibleStart {
    std::size_t offset = 0;
    int blankColumns = 0;
    int columns = 0;
};

VisibleStart SkipColumns(std::string_view text, int skip) {
    std::size_t pos = 0;
    int col = 0;
    while (pos < text.size() && col < skip) {
        const base::TDecodedChar c = base::DecodeDisplayChar(text, pos);
        pos += static_cast<std::size_t>(c.bytes);
        col += c.width;
    }
    // Combining marks belong to the character before them, which has scrolled off.
    while (pos < text.size()) {
        const base::TDecodedChar c = base::DecodeDisplayChar(text, pos);
        if (c.width != 0)
            break;
        pos += static_cast<std::size_t>(c.bytes);
    }
    return {pos, std::max(0, col - skip), col};
}

std::uint8_t CellStyleOf(std::uint8_t flags) {
    constexpr std::pair<std::uint8_t, std::uint8_t> styles[] = {
        {base::fmtBold, tv::csBold},           {base::fmtItalic, tv::csItalic},
        {base::fmtUnderline, tv::csUnderline}, {base::fmtStrike, tv::csStrike},
        {base::fmtMonospace, tv::csMonospace}, {base::fmtReverse, tv::csReverse},
    };
    std::uint8_t style = 0;
    for (const auto& [flag, cellStyle] : styles)
        if (flags & flag)
            style |= cellStyle;
    return style;
}

tv::TCellColor CellColorOf(const base::FormatColor& c) {
    if (c.kind == base::FormatColor::Rgb)
        return tv::TCellColor::Rgb(c.value);
    const int index = c.kind == base::FormatColor::Number ? base::FormatColorIndex(c.value) : -1;
    return index < 0 ? tv::TCellColor{} : tv::TCellColor::Indexed(static_cast<std::uint8_t>(index));
}

// How text under `state` is drawn over the view's own colour.
tv::TCellAttr CellAttrOf(const base::FormatState& state, tv::TColorAttr color) {
    return tv::TCellAttr{color, CellStyleOf(state.flags), CellColorOf(state.fg),
                         CellColorOf(state.bg)};
}

// Columns a line takes: its formatting codes take none.
int LineWidth(std::string_view text) {
    if (!base::HasFormatCodes(text))
        return base::TextWidth(text);
    base::FormatRuns runs(text);
    std::string_view run;
    base::FormatState state;
    int width = 0;
    while (runs.Next(run, state))
        width += base::TextWidth(run);
    return width;
}

} // namespace

TLineStore::TLineStore(int limit, int delta) : tv::TCollection(limit, delta) {}

// The collection's own destructor cannot reach this class's FreeItem any more, so the lines
// are released here.
TLineStore::~TLineStore() {
    FreeAll();
}

namespace {

// The bytes a copy of an n-byte line is given: rounded up to the sizes a common allocator hands
// out in any case (8 short of a multiple of 16), so the rounding costs no memory, and a copy
// knows its room from its own length.
std::size_t RoomFor(std::size_t n) {
    return std::max<std::size_t>(24, (n + 2 + 7) / 16 * 16 + 8);
}

void Fill(char* copy, std::string_view line, TLineKind kind) {
    copy[0] = static_cast<char>(kind);
    copy[1] = static_cast<char>(line.size());
    std::memcpy(copy + 2, line.data(), line.size());
}

} // namespace

void* TLineStore::NewLine(std::string_view line, TLineKind kind) {
    if (line.empty())
        return nullptr;
    line = line.substr(0, maxLineLength);
    char* copy = new char[RoomFor(line.size())];
    Fill(copy, line, kind);
    return copy;
}

void* TLineStore::ReuseLine(void* old, std::string_view line, TLineKind kind) {
    line = line.substr(0, maxLineLength);
    if (old == nullptr || line.empty() || RoomFor(LineText(old).size()) < RoomFor(line.size())) {
        delete[] static_cast<char*>(old);
        return NewLine(line, kind);
    }
    Fill(static_cast<char*>(old), line, kind);
    return old;
}

std::string_view TLineStore::LineText(const void* item) {
    if (item == nullptr)
        return {};
    const char* p = static_cast<const char*>(item);
    return {p + 2, static_cast<unsigned char>(p[1])};
}

TLineKind TLineStore::KindOf(const void* item) {
    return item == nullptr ? TLineKind::Plain
                           : static_cast<TLineKind>(static_cast<const char*>(item)[0]);
}

void TLineStore::FreeItem(void* item) {
    delete[] static_cast<char*>(item);
}

TLineView::TLineView(const tv::TRect& bounds, tv::TScrollBar* hScrollBar,
                     tv::TScrollBar* vScrollBar, int lineLimit)
    : tv::TScroller(bounds, hScrollBar, vScrollBar), Lines(std::make_unique<TLineStore>(256, 256)),
      LineLimit(std::clamp(lineLimit, 1, maxLineLimit)) {
    GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
}

int TLineView::LineCount() const {
    return Lines->Count() + NoteRows();
}

const void* TLineView::ItemAt(int i) const {
    const int kept = i - NoteRows();
    if (kept < 0 || kept >= Lines->Count())
        return nullptr;
    return Lines->At((Head + kept) % LineLimit);
}

std::string_view TLineView::LineAt(int i) const {
    if (i == 0 && NoteRows() == 1)
        return DroppedNote();
    return TLineStore::LineText(ItemAt(i));
}

// Put into words only when the row is read: a full ring drops a line with every line added.
std::string_view TLineView::DroppedNote() const {
    if (noteCount_ != Dropped) {
        note_ = "-- " + std::to_string(Dropped) + " earlier lines dropped (" +
                std::to_string(LineLimit) + " are kept)";
        noteCount_ = Dropped;
    }
    return note_;
}

TLineKind TLineView::KindAt(int i) const {
    return TLineStore::KindOf(ItemAt(i));
}

bool TLineView::Following() const {
    return VScrollBar == nullptr || VScrollBar->Value == VScrollBar->Max;
}

// The oldest line goes and the new one takes its slot, in the oldest's bytes when they have
// room; a marked row moves up with the rows after it, and a mark on the line that went is
// cleared.
void* TLineView::ReplaceOldest(std::string_view s, TLineKind kind) {
    const int rowsBefore = NoteRows();
    void* copy = TLineStore::ReuseLine(Lines->At(Head), s, kind);
    Lines->AtPut(Head, copy);
    Head = (Head + 1) % LineLimit;
    ++Dropped;
    if (marked_ >= 0) {
        const int kept = marked_ - rowsBefore - 1;
        marked_ = kept < 0 ? -1 : kept + NoteRows();
    }
    return copy;
}

void TLineView::AddLine(std::string_view s, TLineKind kind) {
    const bool follows = Following();
    void* copy = nullptr;
    if (Lines->Count() == LineLimit) {
        copy = ReplaceOldest(s, kind);
    } else if (copy = TLineStore::NewLine(s, kind); !Lines->Insert(copy)) {
        Lines->FreeItem(copy);
        return;
    }
    // No character takes more columns than it has bytes, so only a line of more bytes than the
    // widest has columns can be wider.
    const std::string_view stored = TLineStore::LineText(copy);
    if (std::cmp_greater(stored.size(), MaxWidth))
        MaxWidth = static_cast<std::int16_t>(std::max<int>(MaxWidth, LineWidth(stored)));

    // Drawn before the next flush: lines arriving within one frame cost one draw of this view.
    // A full ring's limits stay as they are, and a resize sets them afresh.
    if (Limit.x != MaxWidth || Limit.y != LineCount())
        SetLimit(MaxWidth, LineCount());
    if (follows)
        ScrollTo(0, LineCount() - 1);
    DrawLater();
}

int TLineView::FindBefore(std::string_view text, int before) const {
    const int count = LineCount();
    if (text.empty() || count == 0)
        return -1;
    const std::string wanted = LowerAscii(text);
    const int start = std::clamp(before, 0, count);
    for (int step = 1; step <= count; ++step) {
        const int row = ((start - step) % count + count) % count;
        if (LowerAscii(LineAt(row)).find(wanted) != std::string::npos)
            return row;
    }
    return -1;
}

void TLineView::MarkRow(int i) {
    marked_ = i >= 0 && i < LineCount() ? i : -1;
    if (marked_ >= 0)
        ScrollTo(Delta.x, std::max(0, marked_ - Size.y / 2));
    DrawView();
}

// Colours (line-view palette): 1 text, 2 unused, 3 a mention, 4 the row found.
void TLineView::DrawRow(tv::TDrawBuffer& buffer, int y) const {
    const int row = Delta.y + y;
    int color = KindAt(row) == TLineKind::Mention ? 3 : 1;
    if (row == marked_)
        color = 4;
    const auto attr =
        static_cast<tv::TColorAttr>(GetColor(static_cast<std::uint16_t>(color)) & 0xFF);
    buffer.MoveChar(0, U' ', attr, Size.x);
    const std::string_view text = LineAt(row);
    if (text.empty())
        return;
    if (base::HasFormatCodes(text)) {
        DrawFormatted(buffer, text, attr);
        return;
    }
    const VisibleStart start = SkipColumns(text, Delta.x);
    const int indent = std::min(start.blankColumns, Size.x);
    buffer.MoveStr(indent, text.substr(start.offset), attr, Size.x - indent);
}

void TLineView::DrawFormatted(tv::TDrawBuffer& buffer, std::string_view text,
                              tv::TColorAttr attr) const {
    // Read at every draw, so a change of the setting shows at the next repaint.
    const bool show = irc::Config.showFormatting;
    base::FormatRuns runs(text);
    std::string_view run;
    base::FormatState state;
    int skip = Delta.x;
    int x = 0;
    while (x < Size.x && runs.Next(run, state)) {
        if (skip > 0) {
            const VisibleStart start = SkipColumns(run, skip);
            if (start.columns < skip) {
                skip -= start.columns;
                continue;
            }
            skip = 0;
            x += std::min(start.blankColumns, Size.x - x);
            run.remove_prefix(start.offset);
        }
        x += show ? buffer.MoveStr(x, run, CellAttrOf(state, attr), Size.x - x)
                  : buffer.MoveStr(x, run, attr, Size.x - x);
    }
}

void TLineView::Draw() {
    tv::TDrawBuffer buffer;
    for (int y = 0; y < Size.y; ++y) {
        DrawRow(buffer, y);
        WriteLine(0, y, Size.x, 1, buffer);
    }
}

void TLineView::ChangeBounds(const tv::TRect& bounds) {
    const bool follows = Following();
    tv::TScroller::ChangeBounds(bounds);
    if (follows)
        ScrollTo(HScrollBar != nullptr ? HScrollBar->Value : 0, LineCount() - 1);
}

// The scroller's two colours, then a dialog's cluster text (highlighted) and input-line
// selection, which stand out on the grey.
const tv::TPalette& TLineView::GetPalette() const {
    static const tv::TPalette palette("\x06\x07\x1C\x14");
    return palette;
}

void TLineView::SetState(std::uint16_t aState, bool enable) {
    tv::TView::SetState(aState, enable); // NOLINT(bugprone-parent-virtual-call): see the header
}

} // namespace windows
