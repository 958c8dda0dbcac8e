#include "windows/LineView.h"

#include "tv/DrawBuffer.h"
#include "tv/ScrollBar.h"
#include "tv/TextWidth.h"

#include <algorithm>
#include <cstring>

namespace windows {

namespace {

constexpr std::size_t maxLineLength = 255;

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
        const tv::TDecodedChar c = tv::DecodeDisplayChar(text, pos);
        pos += static_cast<std::size_t>(c.bytes);
        col += c.width;
    }
    // Combining marks belong to the character before them, which has scrolled off.
    while (pos < text.size()) {
        const tv::TDecodedChar c = tv::DecodeDisplayChar(text, pos);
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

void* TLineStore::NewLine(std::string_view line) {
    if (line.empty())
        return nullptr;
    const std::size_t n = std::min(line.size(), maxLineLength);
    char* copy = new char[n + 1];
    copy[0] = static_cast<char>(n);
    std::memcpy(copy + 1, line.data(), n);
    return copy;
}

std::string_view TLineStore::LineText(const void* item) {
    if (item == nullptr)
        return {};
    const char* p = static_cast<const char*>(item);
    return {p + 1, static_cast<unsigned char>(p[0])};
}

void TLineStore::FreeItem(void* item) {
    delete[] static_cast<char*>(item);
}

TLineView::TLineView(const tv::TRect& bounds, tv::TScrollBar* hScrollBar,
                     tv::TScrollBar* vScrollBar, int lineLimit)
    : tv::TScroller(bounds, hScrollBar, vScrollBar), Lines(std::make_unique<TLineStore>(256, 256)),
      LineLimit(static_cast<std::int16_t>(std::clamp(lineLimit, 1, 0x7FFF))) {
    GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
}

int TLineView::LineCount() const {
    return Lines->Count();
}

std::string_view TLineView::LineAt(int i) const {
    if (i < 0 || i >= Lines->Count())
        return {};
    return TLineStore::LineText(Lines->At((Head + i) % LineLimit));
}

bool TLineView::Following() const {
    return VScrollBar == nullptr || VScrollBar->Value == VScrollBar->Max;
}

void TLineView::AddLine(std::string_view s) {
    const bool follows = Following();
    void* copy = TLineStore::NewLine(s);
    if (Lines->Count() == LineLimit) {
        Lines->FreeItem(Lines->At(Head));
        Lines->AtPut(Head, copy);
        Head = static_cast<std::int16_t>((Head + 1) % LineLimit);
    } else if (!Lines->Insert(copy)) {
        Lines->FreeItem(copy);
        return;
    }
    const int width = tv::TextWidth(TLineStore::LineText(copy));
    if (width > MaxWidth)
        MaxWidth = static_cast<std::int16_t>(width);

    // Drawn before the next flush: lines arriving within one frame cost one draw of this view.
    SetLimit(MaxWidth, Lines->Count());
    if (follows)
        ScrollTo(0, Lines->Count() - 1);
    DrawLater();
}

void TLineView::DrawRow(tv::TDrawBuffer& buffer, int y, tv::TColorAttr attr) const {
    buffer.MoveChar(0, U' ', attr, Size.x);
    const std::string_view text = LineAt(Delta.y + y);
    if (text.empty())
        return;
    const VisibleStart start = SkipColumns(text, Delta.x);
    const int indent = std::min(start.blankColumns, Size.x);
    buffer.MoveStr(indent, text.substr(start.offset), attr, Size.x - indent);
}

void TLineView::Draw() {
    tv::TDrawBuffer buffer;
    const auto attr = static_cast<tv::TColorAttr>(GetColor(1) & 0xFF);
    for (int y = 0; y < Size.y; ++y) {
        DrawRow(buffer, y, attr);
        WriteLine(0, y, Size.x, 1, buffer);
    }
}

void TLineView::ChangeBounds(const tv::TRect& bounds) {
    const bool follows = Following();
    tv::TScroller::ChangeBounds(bounds);
    if (follows)
        ScrollTo(HScrollBar != nullptr ? HScrollBar->Value : 0, Lines->Count() - 1);
}

void TLineView::SetState(std::uint16_t aState, bool enable) {
    tv::TView::SetState(aState, enable);
}

} // namespace windows
