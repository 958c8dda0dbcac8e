#include "windows/LineView.h"

#include "base/TextWidth.h"
#include "tv/DrawBuffer.h"
#include "tv/ScrollBar.h"

#include <algorithm>
#include <cstring>
#include <string>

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

// Where the visible part of a line starts once `skip` columns are scrolled off to the left: the
// byte offset, and one blank column when a wide character straddles the left edge.
struct VisibleStart {
    std::size_t offset = 0;
    int blankColumns = 0;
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
    return {pos, std::max(0, col - skip)};
}

} // namespace

TLineStore::TLineStore(int limit, int delta) : tv::TCollection(limit, delta) {}

// The collection's own destructor cannot reach this class's FreeItem any more, so the lines
// are released here.
TLineStore::~TLineStore() {
    FreeAll();
}

void* TLineStore::NewLine(std::string_view line, TLineKind kind) {
    if (line.empty())
        return nullptr;
    const std::size_t n = std::min(line.size(), maxLineLength);
    char* copy = new char[n + 2];
    copy[0] = static_cast<char>(kind);
    copy[1] = static_cast<char>(n);
    std::memcpy(copy + 2, line.data(), n);
    return copy;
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
        return note_;
    return TLineStore::LineText(ItemAt(i));
}

TLineKind TLineView::KindAt(int i) const {
    return TLineStore::KindOf(ItemAt(i));
}

bool TLineView::Following() const {
    return VScrollBar == nullptr || VScrollBar->Value == VScrollBar->Max;
}

// The oldest line goes; a marked row moves up with the rows after it, and a mark on the line
// that went is cleared.
void TLineView::DropOldest() {
    const int rowsBefore = NoteRows();
    Lines->FreeItem(Lines->At(Head));
    ++Dropped;
    note_ = "-- " + std::to_string(Dropped) + " earlier lines dropped (" +
            std::to_string(LineLimit) + " are kept)";
    if (marked_ >= 0) {
        const int kept = marked_ - rowsBefore - 1;
        marked_ = kept < 0 ? -1 : kept + NoteRows();
    }
}

void TLineView::AddLine(std::string_view s, TLineKind kind) {
    const bool follows = Following();
    void* copy = TLineStore::NewLine(s, kind);
    if (Lines->Count() == LineLimit) {
        DropOldest();
        Lines->AtPut(Head, copy);
        Head = (Head + 1) % LineLimit;
    } else if (!Lines->Insert(copy)) {
        Lines->FreeItem(copy);
        return;
    }
    const int width = base::TextWidth(TLineStore::LineText(copy));
    if (width > MaxWidth)
        MaxWidth = static_cast<std::int16_t>(width);

    // Drawn before the next flush: lines arriving within one frame cost one draw of this view.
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
    const VisibleStart start = SkipColumns(text, Delta.x);
    const int indent = std::min(start.blankColumns, Size.x);
    buffer.MoveStr(indent, text.substr(start.offset), attr, Size.x - indent);
}

void TLineView::Draw() {
    tv::TDrawBuffer buffer;
    for (int y = 0; y < Size.y; ++y) {
        DrawRow(buffer, y);
        WriteLine(0, y, Size.x, 1, buffer);
    }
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
